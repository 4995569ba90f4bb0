/*
 * Gives the program one place to open its modal dialogs, with a switch that replaces them by a
 * script. While a DialogScript object exists, each Dialogs call records what it would have shown
 * and takes its reply from the script's queues; otherwise it runs a real Qt dialog and blocks
 * until that closes. Both routes give the same kind of result: an empty path or an empty optional
 * stands for a cancelled dialog. Message boxes and questions share one helper for the real case,
 * and one recording step for the scripted case.
 */
#include "gui/dialogs.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLayout>
#include <QPushButton>
#include <stdexcept>

#include "gui/secret_text.h"

namespace orvane {

// Points to the active script without owning it; null means that real dialogs are opened.
DialogScript* Dialogs::script_ = nullptr;

// Registers itself for its own lifetime, so no more than one script can be alive at a time. When a
// second one is refused, its constructor throws before touching the pointer; the destructor of
// that half-built object does not run, and the first script stays active.
DialogScript::DialogScript() {
    if (Dialogs::script_) throw std::logic_error("a dialog script is already active");
    Dialogs::script_ = this;
}

DialogScript::~DialogScript() { Dialogs::script_ = nullptr; }

// Answers are used up in the order they were queued. With none left the reply is No, so an
// unplanned question is refused instead of confirmed.
QMessageBox::StandardButton DialogScript::next_answer() {
    if (answers_.empty()) return QMessageBox::No;
    const auto answer = answers_.front();
    answers_.pop_front();
    return answer;
}

// Serves the file and folder choosers. A missing path gives an empty string, the same result as a
// chooser the user cancels. Unlike record_box(), this does not run the `while_open_` callback.
QString DialogScript::answer_chooser(ShownDialog dialog) {
    shown_.push_back(std::move(dialog));
    if (paths_.empty()) return {};
    QString path = paths_.front();
    paths_.pop_front();
    return path;
}

// The callback stands in for the event loop of a real box: it runs after the box is recorded and
// before the call returns, so it can do what would happen while the box is up, including a nested
// request through show_box_in_turn().
void DialogScript::record_box(ShownDialog dialog) {
    shown_.push_back(std::move(dialog));
    if (while_open_) while_open_(shown_.back());
}

namespace {

// The texts carry names the user or a file chose (a key called "<b>x</b><!--"): they are shown
// as typed, never read as markup that could hide the rest of the message.
QMessageBox::StandardButton show_box(
    QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton default_button = QMessageBox::NoButton) {
    // The box lives on the stack and exec() blocks, so the clicked button has to be read before
    // the function returns.
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // NoButton means the caller has no preference, and the choice of default is left to Qt.
    if (default_button != QMessageBox::NoButton) box.setDefaultButton(default_button);
    box.exec();
    // With no clicked button on record the result is NoButton, so callers should test for the
    // answer they need, such as Yes, and treat the others as a refusal.
    return box.clickedButton() ? box.standardButton(box.clickedButton()) : QMessageBox::NoButton;
}

}  // namespace

// With a script active no widget is created and `parent` goes unused; the call returns once the
// box is recorded and the callback, if set, has run. warning() and critical() work the same way.
void Dialogs::information(QWidget* parent, const QString& title, const QString& text) {
    if (script_) return script_->record_box({DialogKind::Information, title, text, {}, {}});
    show_box(parent, QMessageBox::Information, title, text, QMessageBox::Ok);
}

void Dialogs::warning(QWidget* parent, const QString& title, const QString& text) {
    if (script_) return script_->record_box({DialogKind::Warning, title, text, {}, {}});
    show_box(parent, QMessageBox::Warning, title, text, QMessageBox::Ok);
}

void Dialogs::critical(QWidget* parent, const QString& title, const QString& text) {
    if (script_) return script_->record_box({DialogKind::Critical, title, text, {}, {}});
    show_box(parent, QMessageBox::Critical, title, text, QMessageBox::Ok);
}

// `default_button` is the one preselected for the Enter key, and a script keeps it in a list of
// its own because the recorded dialog has no field for it.
QMessageBox::StandardButton Dialogs::question(QWidget* parent, const QString& title,
                                              const QString& text,
                                              QMessageBox::StandardButton default_button) {
    if (script_) {
        script_->question_defaults_.push_back(default_button);
        // Recording comes before the answer is taken, so a question asked from within the callback
        // takes its answer first. With Yes and No queued, that inner question gets Yes and this
        // one gets No.
        script_->record_box({DialogKind::Question, title, text, {}, {}});
        return script_->next_answer();
    }
    return show_box(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    default_button);
}

QString Dialogs::open_file(QWidget* parent, const QString& title, const QString& directory,
                           const QString& filter) {
    if (script_)
        return script_->answer_chooser({DialogKind::OpenFile, title, {}, directory, filter});
    return QFileDialog::getOpenFileName(parent, title, directory, filter);
}

// Qt's file dialog picks either files or folders, so this one opens for files and gains an extra
// button that leads to a folder chooser. The result is one path of either sort, or an empty string
// when the user cancels; the caller has to find out which sort it is.
QString Dialogs::open_file_or_folder(QWidget* parent, const QString& filter,
                                     const QString& select_folder_label,
                                     const QString& folder_title) {
    if (script_) return script_->answer_chooser({DialogKind::OpenFileOrFolder, {}, {}, {}, filter});
    QFileDialog dialog(parent);
    // A native dialog has no Qt layout to which the extra button could be added.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ShowDirsOnly, false);
    // This mode lets the user mark several files, but just the first of them is returned below.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilter(filter);

    QString chosen_folder;
    auto* select_folder = new QPushButton(select_folder_label, &dialog);
    // Looks up the button row by the object name Qt gives it inside its own dialog. That name is
    // an internal detail, hence the null test and the fallback that puts the button in a new grid
    // row across the full width.
    auto* button_box = dialog.findChild<QDialogButtonBox*>("buttonBox");
    if (button_box && button_box->layout()) {
        button_box->layout()->addWidget(select_folder);
    } else if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addWidget(select_folder, grid->rowCount(), 0, 1, -1);
    }
    // The references captured here stay valid because exec() below returns before the locals go
    // away. reject() closes the file dialog even when the folder chooser was cancelled; in that
    // case `chosen_folder` is empty and the whole call counts as cancelled.
    QObject::connect(select_folder, &QPushButton::clicked, &dialog, [&] {
        chosen_folder = existing_folder(&dialog, folder_title);
        dialog.reject();
    });

    // A chosen folder ends in reject(), so it skips this branch and is returned by the last line.
    // A plain Cancel takes the same way with an empty string.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        return dialog.selectedFiles().first();
    }
    return chosen_folder;
}

// `proposed` may hold a folder together with a suggested file name. A script records it in the
// field that the other choosers use for their starting directory.
QString Dialogs::save_file(QWidget* parent, const QString& title, const QString& proposed,
                           const QString& filter) {
    if (script_)
        return script_->answer_chooser({DialogKind::SaveFile, title, {}, proposed, filter});
    return QFileDialog::getSaveFileName(parent, title, proposed, filter);
}

QString Dialogs::existing_folder(QWidget* parent, const QString& title, const QString& directory) {
    if (script_)
        return script_->answer_chooser({DialogKind::ExistingFolder, title, {}, directory, {}});
    return QFileDialog::getExistingDirectory(parent, title, directory);
}

// An empty optional means cancelled, while an empty password confirmed with OK comes back as a
// value, so callers must tell the two apart. A script records the title and label but not the
// password it supplies, and an exhausted password queue counts as a cancel.
std::optional<SecretString> Dialogs::password(QWidget* parent, const QString& title,
                                              const QString& label) {
    if (script_) {
        script_->record_box({DialogKind::Password, title, label, {}, {}});
        if (script_->passwords_.empty()) return std::nullopt;
        QString typed = script_->passwords_.front();
        script_->passwords_.pop_front();
        return to_secret(std::move(typed));
    }
    bool accepted = false;
    QString typed =
        QInputDialog::getText(parent, title, label, QLineEdit::Password, QString(), &accepted);
    // `accepted` decides here, not the text, because an empty string can come from either button.
    if (!accepted) {
        wipe(typed);
        return std::nullopt;
    }
    return to_secret(std::move(typed));
}

}  // namespace orvane
