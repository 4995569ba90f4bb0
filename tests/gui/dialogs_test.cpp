/*
 * Checks the message boxes and file choosers of Dialogs in two modes. While a DialogScript is
 * alive, calls take their answers from its queues and are recorded for comparison. Without one,
 * the real modal dialogs come up and hold their caller, so those tests first arm when_modal, whose
 * timer fires inside the dialog's own event loop, inspects the dialog and closes it. Values read
 * there are copied to locals and compared once the call has returned.
 */
#include "gui/dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "test_support.h"

namespace orvane {
namespace {

using testing::TempDir;

// Calls `act` with the next modal dialog that is not `previous`, once it is up.
void when_modal(std::function<void(QWidget*)> act, QWidget* previous = nullptr) {
    // The timer has no parent and deletes itself after its one use. It has to be armed before the
    // call that opens the dialog, since that call does not return until the dialog is closed.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, previous, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == previous || !modal->isVisible()) return;
        // Stopped before `act` runs, because `act` may open a further modal dialog whose nested
        // event loop would fire this timer again. The deferred delete waits until control is back
        // in the loop running now, so the captured `act` outlives its own call.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start(10);
}

TEST(Dialogs, ScriptAnswersInOrderAndRecordsWhatWasAsked) {
    DialogScript script;
    // The warning asked first uses up no answer, so this Yes is still there for the first
    // question.
    script.queue_answer(QMessageBox::Yes);
    script.queue_path("/tmp/chosen.key");
    script.queue_path("");

    Dialogs::warning(nullptr, "Input Error", "All fields must be filled.");
    EXPECT_EQ(Dialogs::question(nullptr, "Confirm Exit", "Sure?"), QMessageBox::Yes);
    // No answer is left in the queue, so the question falls back to No.
    EXPECT_EQ(Dialogs::question(nullptr, "Confirm Exit", "Again?"), QMessageBox::No);
    EXPECT_EQ(Dialogs::open_file(nullptr, "Select Key File", ".", "Key Files (*.pem *.key)"),
              "/tmp/chosen.key");
    // Takes the queued empty path; the folder chooser after it finds the queue used up and gives
    // the same empty result.
    EXPECT_EQ(Dialogs::save_file(nullptr, "Export Logs", "application_logs.txt", "*.txt"), "");
    EXPECT_EQ(Dialogs::existing_folder(nullptr, "Select output folder"), "");

    // Message boxes fill the title and text, file choosers the title, start path and filter;
    // fields a kind does not use stay empty.
    const std::vector<ShownDialog> expected = {
        {DialogKind::Warning, "Input Error", "All fields must be filled.", {}, {}},
        {DialogKind::Question, "Confirm Exit", "Sure?", {}, {}},
        {DialogKind::Question, "Confirm Exit", "Again?", {}, {}},
        {DialogKind::OpenFile, "Select Key File", {}, ".", "Key Files (*.pem *.key)"},
        {DialogKind::SaveFile, "Export Logs", {}, "application_logs.txt", "*.txt"},
        {DialogKind::ExistingFolder, "Select output folder", {}, {}, {}},
    };
    EXPECT_EQ(script.shown(), expected);
    EXPECT_EQ(script.pending(), 0u);
}

// Without a script the real boxes come up; the test answers them as a user would.
TEST(Dialogs, WithoutAScriptTheQuestionBoxOffersYesAndNo) {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    when_modal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        // The click ends the box's event loop, which lets question() return.
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(Dialogs::question(nullptr, "Confirm Exit", "Are you sure you want to exit?"),
              QMessageBox::No);
    EXPECT_EQ(title, "Confirm Exit");
    EXPECT_EQ(text, "Are you sure you want to exit?");
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);

    // A question whose Yes loses something has No under Enter.
    bool no_is_default = false;
    when_modal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        no_is_default = box->defaultButton() == box->button(QMessageBox::No);
        // Return presses the default button, so the No returned below confirms what
        // defaultButton() reports.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(Dialogs::question(nullptr, "Replace Files?", "1 file(s) ...", QMessageBox::No),
              QMessageBox::No);
    EXPECT_TRUE(no_is_default);
}

// A name in a message is shown as typed: markup in it cannot hide what follows, in any box.
TEST(Dialogs, RealBoxesShowTheirTextAsTyped) {
    // Read as rich text, the unclosed comment in the name would swallow the path on the second
    // line.
    const QString text = "Are you sure you want to delete key '<b>x</b><!--'?\n/keys/x.pem";
    const std::function<void()> boxes[] = {
        [&] { Dialogs::information(nullptr, "View Key", text); },
        [&] { Dialogs::warning(nullptr, "Key Error", text); },
        [&] { Dialogs::critical(nullptr, "Key Error", text); },
        [&] { Dialogs::question(nullptr, "Confirm Delete", text); },
    };
    for (const auto& show : boxes) {
        // Starts as a value the check below rejects, so a callback that never read the format
        // cannot pass.
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        when_modal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            format = box->textFormat();
            shown = box->text();
            box->buttons().first()->click();
        });
        show();
        EXPECT_EQ(format, Qt::PlainText) << shown.toStdString();
        EXPECT_EQ(shown, text);
    }
}

TEST(Dialogs, TheInputChooserCanSwitchToAFolder) {
    TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    when_modal([&](QWidget* files) {
        auto* dialog = qobject_cast<QFileDialog*>(files);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        // Qt's own dialog is needed here: a native one would not show the extra push button
        // searched for below.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QPushButton* select_folder = nullptr;
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == "Select Folder") select_folder = button;
        }
        ASSERT_NE(select_folder, nullptr);
        ASSERT_TRUE(select_folder->isVisible());
        // Armed before the click, which opens the second chooser. Passing `dialog` as the previous
        // one keeps the timer from taking the file dialog, itself still modal, for the new
        // chooser.
        when_modal(
            [&](QWidget* folders) {
                auto* chooser = qobject_cast<QFileDialog*>(folders);
                ASSERT_NE(chooser, nullptr);
                EXPECT_EQ(chooser->windowTitle(), "Select Folder");
                chooser->setDirectory(folder);
                chooser->selectFile(folder);
                // accept() is protected in QFileDialog, but as a slot it can be invoked by name.
                QMetaObject::invokeMethod(chooser, "accept");
            },
            dialog);
        select_folder->click();
    });
    // The folder accepted in the second chooser becomes the result of this outer call.
    EXPECT_EQ(
        Dialogs::open_file_or_folder(nullptr, "All Files (*.*)", "Select Folder", "Select Folder"),
        folder);
}

}  // namespace
}  // namespace orvane
