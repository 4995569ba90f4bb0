#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "support/secret.h"

class QWidget;

namespace orvane {

enum class DialogKind {
    Information,
    Warning,
    Critical,
    Question,
    OpenFile,
    OpenFileOrFolder,
    SaveFile,
    ExistingFolder,
    Password,
};

// One dialog as it was asked for.
struct ShownDialog {
    DialogKind kind;
    QString title;
    QString text;       // the message; empty for choosers
    QString directory;  // choosers: the starting folder or proposed file
    QString filter;     // file choosers: the name filter

    bool operator==(const ShownDialog&) const = default;
};

// Every modal box and file chooser of the window goes through here. Normally the real Qt dialogs
// are shown, message boxes with their texts as plain text; while a DialogScript lives, nothing is
// shown: each dialog is recorded and answered from the script's queues.
class Dialogs {
public:
    static void information(QWidget* parent, const QString& title, const QString& text);
    static void warning(QWidget* parent, const QString& title, const QString& text);
    static void critical(QWidget* parent, const QString& title, const QString& text);
    // A question with the buttons Yes and No; answers the button pressed (NoButton when the box
    // was closed otherwise). `default_button` is the one Enter presses; NoButton leaves the choice
    // to the toolkit (Yes).
    static QMessageBox::StandardButton question(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButton default_button = QMessageBox::NoButton);

    // The choosers answer the chosen path, or an empty text when the user cancelled.
    static QString open_file(QWidget* parent, const QString& title, const QString& directory,
                             const QString& filter);
    // The toolkit's own file dialog (several files may be picked; the first counts) with an extra
    // button labelled `select_folder_label` that switches to a folder chooser titled
    // `folder_title`. Answers the first file picked or the folder chosen.
    static QString open_file_or_folder(QWidget* parent, const QString& filter,
                                       const QString& select_folder_label,
                                       const QString& folder_title);
    static QString save_file(QWidget* parent, const QString& title, const QString& proposed,
                             const QString& filter);
    static QString existing_folder(QWidget* parent, const QString& title,
                                   const QString& directory = {});
    // A secret typed without echo (a key file's password) under `label`, with OK and Cancel;
    // nothing when the user cancelled.
    static std::optional<SecretString> password(QWidget* parent, const QString& title,
                                                const QString& label);

private:
    friend class DialogScript;
    static class DialogScript* script_;
};

// Scripts the dialogs for a test: while it lives, every dialog is recorded instead of shown.
// Questions take their answers from queue_answer in order (No when none is left); choosers take
// theirs from queue_path (cancelled when none is left), password boxes from queue_password
// (cancelled when none is left). One script at a time.
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void queue_answer(QMessageBox::StandardButton answer) { answers_.push_back(answer); }
    // An empty path stands for a cancelled chooser.
    void queue_path(const QString& path) { paths_.push_back(path); }
    void queue_password(const QString& password) { passwords_.push_back(password); }
    // Runs while each message box is up, after it was recorded and before it answers, like a
    // user who leaves the box open for a while: what arrives meanwhile is handled inside it.
    void while_open(std::function<void(const ShownDialog&)> hook) { while_open_ = std::move(hook); }

    const std::vector<ShownDialog>& shown() const { return shown_; }
    // The default button each question was asked with, in the order they were asked.
    const std::vector<QMessageBox::StandardButton>& question_defaults() const {
        return question_defaults_;
    }
    // Answers, paths and passwords queued but not asked for.
    std::size_t pending() const { return answers_.size() + paths_.size() + passwords_.size(); }

private:
    friend class Dialogs;
    QMessageBox::StandardButton next_answer();
    // Records a chooser and answers the next queued path.
    QString answer_chooser(ShownDialog dialog);
    void record_box(ShownDialog dialog);

    std::function<void(const ShownDialog&)> while_open_;
    std::deque<QMessageBox::StandardButton> answers_;
    std::deque<QString> paths_;
    std::deque<QString> passwords_;
    std::vector<ShownDialog> shown_;
    std::vector<QMessageBox::StandardButton> question_defaults_;
};

}  // namespace orvane
