/*
 * Lays out the form of a file job and carries the job from its fields to its end. build_page puts
 * up the widgets row by row; start_job checks the fields, asks for a protected key file's password
 * and has a worker made. Unless the job only verifies, a background look for files it would
 * replace comes next, with the worker held in pending_job_ meanwhile. launch then connects the
 * worker's signals to the page and hands it to job_runner. Finished, failed, cancelled or declined
 * at the replace question, a run goes through end_run, which frees the buttons and emits
 * operation_ended.
 */
#include "gui/pages/crypto_page.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>

#include "engine/job_paths.h"
#include "engine/key_reader.h"
#include "foundation/preferences.h"
#include "gui/box_queue.h"
#include "gui/core_text.h"
#include "gui/dialogs.h"
#include "gui/labelled_field.h"
#include "gui/qt_text.h"
#include "gui/retranslated.h"
#include "gui/secret_text.h"
#include "gui/ui_text.h"
#include "gui/worker.h"
#include "plugin_host/plugin_manager.h"

namespace orvane {

namespace {

// The last component of a path, also when it ends in a separator.
QString last_component(const QString& path) { return QFileInfo(QDir::cleanPath(path)).fileName(); }

// The question before a job replaces files: how many, and the first few by their place in the
// output folder.
QString replace_question(const std::vector<std::filesystem::path>& existing,
                         const std::string& output_folder) {
    // The count in the question is the full number, while the list stops here: seven existing
    // files give five names and an ellipsis line, exactly five give five names and no ellipsis.
    constexpr std::size_t SHOWN = 5;
    QString text = ui_text("replace_files_question", {{"count", existing.size()}});
    const QDir folder(qt_text(output_folder));
    for (std::size_t i = 0; i < existing.size() && i < SHOWN; ++i) {
        text += "\n" + folder.relativeFilePath(qt_text(existing[i].string()));
    }
    if (existing.size() > SHOWN) text += QStringLiteral("\n\u2026");
    return text;
}

}  // namespace

// Creates no widgets: build_page has to be called once the object is complete, because it calls
// the virtual retranslate_ui, and from this constructor that call would stop at this class's
// version.
CryptoPage::CryptoPage(PluginManager& registry, AppSettings& settings, PageHost* window,
                       const char* algorithm_label_key, const char* action_key, QWidget* parent)
    : BaseTab(registry, settings, window, parent),
      algorithm_label_key_(algorithm_label_key),
      action_key_(action_key) {}

// Each builder takes `row` by reference and moves it past what it added, so the order of these
// calls is the order on screen. After the last one, `row` is the first free row, and its stretch
// pushes the form to the top.
void CryptoPage::build_page() {
    int row = 0;
    build_input_row(row);
    build_output_row(row);
    build_algorithm_row(row);
    build_key_input_choice(row);
    build_password_rows(row);
    build_key_file_row(row);
    build_option_rows(row);
    build_action_rows(row);
    layout->setRowStretch(row, 1);

    // Only the newly checked button counts; the one it replaced reports its unchecking too.
    connect(key_input_group, &QButtonGroup::buttonToggled, this,
            [this](QAbstractButton* button, bool checked) {
                if (checked) on_key_choice(button);
            });
    // The password button was checked before the connection above existed, so no signal reports
    // the first choice; this call shows and hides the rows to match it.
    on_key_choice(key_input_group->checkedButton());
    connect_signals();
    update_plugin_options();
    retranslate_ui();
}

// A path field over two columns between its label and its Browse button, named after the field.
QPushButton* CryptoPage::add_path_row(int& row, DragDropLineEdit* field, const char* key,
                                      QLabel*& label) {
    // The label goes out through the reference parameter. `row` moves on only when the button is
    // added below, which keeps label, field and button on one line.
    label = add_labelled_row(layout, row, field, key, 2);
    auto* button = new QPushButton(this);
    // After the label's own, so the field already has its name in the language shown.
    retranslated(button, [button, field] {
        const QString browse = ui_text("browse");
        button->setText(browse);
        button->setAccessibleName(browse + " " + field->accessibleName());
    });
    layout->addWidget(button, row++, 3);
    return button;
}

void CryptoPage::build_input_row(int& row) {
    input_path_entry = new DragDropLineEdit(this);
    browse_input_button = add_path_row(row, input_path_entry, "input_file_folder", input_label);
}

void CryptoPage::build_output_row(int& row) {
    output_path_entry = new DragDropLineEdit(this);
    browse_output_button = add_path_row(row, output_path_entry, "output_folder", output_label);
}

void CryptoPage::build_algorithm_row(int& row) {
    algo_dropdown = new QComboBox(this);
    algo_label = add_labelled_row(layout, row++, algo_dropdown, algorithm_label_key_, 3);
}

// Puts the choices on one line across all four columns. What add_key_choices adds comes before the
// stretch, so it stays beside the other two buttons; it has to join key_input_group itself to be
// exclusive with them and reach on_key_choice.
void CryptoPage::build_key_input_choice(int& row) {
    key_input_type_label = new QLabel(this);
    password_radio_button = new QRadioButton(this);
    password_radio_button->setChecked(true);
    key_file_radio_button = new QRadioButton(this);
    key_input_group = new QButtonGroup(this);
    key_input_group->setExclusive(true);
    key_input_group->addButton(password_radio_button);
    key_input_group->addButton(key_file_radio_button);

    auto* choice = new QHBoxLayout();
    choice->addWidget(key_input_type_label);
    choice->addWidget(password_radio_button);
    choice->addWidget(key_file_radio_button);
    add_key_choices(*choice);
    choice->addStretch();
    layout->addLayout(choice, row++, 0, 1, 4);
}

void CryptoPage::add_key_choices(QHBoxLayout&) {}

// Every button other than the password one counts as the key file here, so a further choice with
// rows of its own needs its own handling.
void CryptoPage::on_key_choice(QAbstractButton* button) {
    toggle_key_input_method(button == password_radio_button);
}

void CryptoPage::build_password_rows(int& row) {
    password_entry = new QLineEdit(this);
    password_entry->setEchoMode(QLineEdit::Password);
    password_label = add_labelled_row(layout, row++, password_entry, "password", 3);
}

void CryptoPage::build_key_file_row(int& row) {
    key_file_path_entry = new DragDropLineEdit(this);
    // Read-only stops typing, but setText still works, so the Browse button and a dropped file
    // fill the field.
    key_file_path_entry->setReadOnly(true);
    browse_key_file_button =
        add_path_row(row, key_file_path_entry, "key_file_path", key_file_label);

    connect(browse_key_file_button, &QPushButton::clicked, this, &CryptoPage::browse_key_file);
    connect(key_file_path_entry, &DragDropLineEdit::fileDropped, this,
            &CryptoPage::on_key_file_dropped);
}

void CryptoPage::build_option_rows(int&) {}

// The action and Cancel buttons, the two progress bars and the status line.
void CryptoPage::build_action_rows(int& row) {
    action_button = new QPushButton(this);
    cancel_button = new QPushButton(this);
    // Cancel and the action buttons are enabled in opposition: start_job and launch switch to
    // Cancel, and end_run switches back.
    cancel_button->setEnabled(false);
    progress_bar = new QProgressBar(this);
    progress_bar->setValue(0);
    // Thin and without text: it only shows that a large file is moving.
    file_progress_bar = new QProgressBar(this);
    file_progress_bar->setObjectName("FileProgressBar");
    file_progress_bar->setValue(0);
    file_progress_bar->setTextVisible(false);
    file_progress_bar->setFixedHeight(6);
    file_status_label = new QLabel(ui_text("waiting_for_op"), this);
    file_status_label->setAlignment(Qt::AlignCenter);
    // The view is given the two bars and the status label, so all three must have been created by
    // now.
    progress_view_ =
        std::make_unique<JobProgressView>(progress_bar, file_progress_bar, file_status_label);

    // Null means the page has no second button. The action button then spans columns 0 to 2;
    // otherwise it takes 0 and 1 and the second one column 2. Cancel is in column 3 either way.
    second_action_button_ = make_second_action_button();
    layout->addWidget(action_button, row, 0, 1, second_action_button_ ? 2 : 3);
    if (second_action_button_) layout->addWidget(second_action_button_, row, 2);
    layout->addWidget(cancel_button, row++, 3);
    layout->addWidget(progress_bar, row++, 0, 1, 4);
    layout->addWidget(file_progress_bar, row++, 0, 1, 4);
    layout->addWidget(file_status_label, row++, 0, 1, 4);
}

void CryptoPage::connect_signals() {
    connect(input_path_entry, &DragDropLineEdit::fileDropped, this, &CryptoPage::on_file_dropped);
    connect(input_path_entry, &DragDropLineEdit::folderDropped, this,
            &CryptoPage::on_folder_dropped);
    connect(browse_input_button, &QPushButton::clicked, this, &CryptoPage::browse_input);
    connect(browse_output_button, &QPushButton::clicked, this, &CryptoPage::browse_output);
    connect(action_button, &QPushButton::clicked, this, &CryptoPage::start_operation);
    connect(cancel_button, &QPushButton::clicked, this, &CryptoPage::cancel_operation);
    // The end of a launched job arrives here. A job dropped while still pending never reaches the
    // runner, so cancel_operation ends that one itself.
    connect(&job_runner, &JobRunner::ended, this, &CryptoPage::on_job_ended);
}

void CryptoPage::retranslate_ui() {
    key_input_type_label->setText(ui_text("password_input_type"));
    password_radio_button->setText(ui_text("use_password"));
    key_file_radio_button->setText(ui_text("use_key_file"));
    action_button->setText(ui_text(action_key_));
    cancel_button->setText(ui_text("cancel_operation"));
    progress_bar->setAccessibleName(tr("Overall progress"));
    file_progress_bar->setAccessibleName(tr("Current file progress"));
    // The status line between jobs; during one it shows the job's own progress.
    if (!is_running()) file_status_label->setText(ui_text("waiting_for_op"));
    input_path_entry->setToolTip(ui_text("tooltip_input_file"));
    output_path_entry->setToolTip(ui_text("tooltip_output_folder"));
    algo_dropdown->setToolTip(ui_text("tooltip_algorithm"));
    password_entry->setToolTip(ui_text("tooltip_password"));
}

// A page built without a host has a null main_window; the message is then dropped.
void CryptoPage::show_status(const QString& message, int timeout) {
    if (main_window) main_window->show_status_message(message, timeout);
}

// Hides the rows of the other choice without clearing them, so switching back finds the text still
// there. read_key_choice looks at the checked button, not at which fields hold text.
void CryptoPage::toggle_key_input_method(bool use_password) {
    set_password_rows_visible(use_password);
    key_file_label->setVisible(!use_password);
    key_file_path_entry->setVisible(!use_password);
    browse_key_file_button->setVisible(!use_password);
    key_file_path_entry->setEnabled(!use_password);
    browse_key_file_button->setEnabled(!use_password);
}

void CryptoPage::set_password_rows_visible(bool visible) {
    password_label->setVisible(visible);
    password_entry->setVisible(visible);
}

// Passes the chosen path to the drop handlers, so browsing and dropping have the same effect, the
// status message included. An empty path leaves the field as it was.
void CryptoPage::browse_input() {
    const QString path = Dialogs::open_file_or_folder(
        this, tr("All Files (*.*)"), ui_text("select_folder"), tr("Select Folder"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).isDir()) {
        on_folder_dropped(path);
    } else {
        on_file_dropped(path);
    }
}

void CryptoPage::browse_output() {
    const QString folder = Dialogs::existing_folder(this, ui_text("select_output_folder"));
    if (!folder.isEmpty()) output_path_entry->setText(folder);
}

void CryptoPage::browse_key_file() {
    const QString path =
        Dialogs::open_file(this, ui_text("select_key_file"), QDir::currentPath(),
                           tr("Key Files (*.pem *.key);;PEM Files (*.pem);;Symmetric Key Files "
                              "(*.key);;All Files (*.*)"));
    if (!path.isEmpty()) key_file_path_entry->setText(path);
}

void CryptoPage::on_key_file_dropped(const QString& path) { key_file_path_entry->setText(path); }

// The field gets the whole path and the status bar only its last part: "/data/photos/a.txt" is
// announced as "a.txt".
void CryptoPage::on_file_dropped(const QString& path) {
    input_path_entry->setText(path);
    show_status(ui_text("status_file_selected", {{"path", std_text(last_component(path))}}), 3000);
}

void CryptoPage::on_folder_dropped(const QString& path) {
    input_path_entry->setText(path);
    show_status(ui_text("status_file_selected", {{"path", std_text(last_component(path))}}), 3000);
}

void CryptoPage::set_output_folder(const QString& folder) { output_path_entry->setText(folder); }

void CryptoPage::update_plugin_options() {
    // Read before clear(), which would lose it. The selection then falls back in steps: the
    // earlier choice if still offered, else the stored default, else the first entry.
    const QVariant remembered = algo_dropdown->currentData();
    algo_dropdown->clear();
    const auto names = plugin_manager.get_available_plugins();
    // With no plugins the list stays empty, and read_fields then yields an empty algorithm name.
    if (names.empty()) return;
    for (const auto& name : names) algo_dropdown->addItem(qt_text(name), qt_text(name));

    int index = algo_dropdown->findData(remembered);
    if (index < 0) {
        if (const auto stored = PreferencesView(app_settings).default_encryption_algorithm()) {
            index = algo_dropdown->findData(qt_text(*stored));
        }
    }
    algo_dropdown->setCurrentIndex(index >= 0 ? index : 0);
}

// Takes a snapshot of the form, so edits made after the start do not reach the job. The algorithm
// comes from the entry's data rather than its visible text.
BatchParams CryptoPage::read_fields() const {
    BatchParams params;
    params.input_path = std_text(input_path_entry->text());
    params.output_path = std_text(output_path_entry->text());
    params.algo_name = std_text(algo_dropdown->currentData().toString());
    read_options(params);
    params.key_choice = read_key_choice();
    return params;
}

// Only the checked choice is taken along: a password left in the hidden field is not passed on
// with a key file. For a key file this holds just the path; nothing is read from the file here.
KeyChoice CryptoPage::read_key_choice() const {
    if (password_radio_button->isChecked()) return Password{to_secret(password_entry->text())};
    return KeyFile{std_text(key_file_path_entry->text())};
}

void CryptoPage::read_options(BatchParams&) const {}

// No value means no objection. start_job asks this only when the shared checks found no problem,
// so an override can rely on those having passed.
std::optional<QString> CryptoPage::refusal() const { return std::nullopt; }

void CryptoPage::start_operation() { start_job(read_fields(), job_name()); }

// Everything up to the making of the worker happens before any button or pending state changes, so
// the early returns have nothing to restore. From the pending state on, each way out must go
// through end_run.
void CryptoPage::start_job(const BatchParams& params, const QString& name) {
    // One job a page; the runner would refuse a second one too.
    if (is_running()) return;
    std::optional<QString> problem;
    if (const auto shared = check_batch_params(params)) {
        problem = core_text(*shared);
    } else {
        problem = refusal();
    }
    if (problem) return Dialogs::warning(this, tr("Input Error"), *problem);

    // A protected key's password is asked for each job and goes only to its worker, which wipes
    // it; opening the key with it (slow on purpose) is the job's first step, off this thread.
    BatchParams job = params;
    if (const auto* chosen = std::get_if<KeyFile>(&job.key_choice)) {
        const std::string key_file = chosen->path;
        if (key_file_is_protected(key_file)) {
            std::optional<SecretString> typed =
                Dialogs::password(this, tr("Key File Password"),
                                  tr("Password for %1:").arg(last_component(qt_text(key_file))));
            if (!typed) return;
            job.key_password = std::move(*typed);
        }
    }
    // Made from `job`, not `params`: only the copy carries the key file's password.
    std::unique_ptr<Worker> worker = make_worker(job);
    // A verifying job skips the look for files to replace and the question about them, and starts
    // at once.
    if (params.verify_only) return launch(std::move(worker), true, name);

    // Busy from here on: the look at the outputs can take a while in a large tree, and Cancel
    // drops the job before it starts. Only the paths travel to the pool, not the key.
    pending_job_ = std::move(worker);
    // The name and output folder are kept because the look ends after this method has returned;
    // on_replace_check_finished needs them for its question and for launch.
    pending_name_ = name;
    pending_output_ = params.output_path;
    action_button->setEnabled(false);
    if (second_action_button_) second_action_button_->setEnabled(false);
    cancel_button->setEnabled(true);
    BatchParams paths;
    paths.input_path = params.input_path;
    paths.output_path = params.output_path;
    // Read now and copied into the background task, which therefore never touches pending_job_;
    // Cancel may destroy that worker while the look is still running.
    const JobKind kind = pending_job_->kind();
    replace_check_.start(
        [paths = std::move(paths), kind] {
            // A failed look gives an empty list, which on_replace_check_finished treats as nothing
            // to replace, so the job starts without a question.
            try {
                return existing_outputs(paths, kind);
            } catch (const std::exception&) {
                // An input that cannot be listed is the job's to report, file by file.
                return std::vector<std::filesystem::path>();
            }
        },
        [this](const std::vector<std::filesystem::path>& existing) {
            on_replace_check_finished(existing);
        });
}

void CryptoPage::on_replace_check_finished(const std::vector<std::filesystem::path>& existing) {
    // Moving the worker out empties pending_job_, so the job no longer counts as pending. If the
    // answer is anything but Yes, the local pointer destroys the worker unstarted when this method
    // returns.
    std::unique_ptr<Worker> worker = std::move(pending_job_);
    if (!existing.empty() &&
        Dialogs::question(this, tr("Replace Files?"), replace_question(existing, pending_output_),
                          QMessageBox::No) != QMessageBox::Yes) {
        // The buttons were switched when the look began, so a declined job has to be ended like
        // any other, though it never ran.
        return end_run();
    }
    launch(std::move(worker), false, pending_name_);
}

// Connects everything before the runner takes the worker, so no early signal is lost. Ownership
// passes to job_runner in the last line, and the page keeps no pointer to the worker.
void CryptoPage::launch(std::unique_ptr<Worker> worker, bool verifying, const QString& name) {
    connect(worker.get(), &Worker::file_error, this, &CryptoPage::on_file_error);
    connect(worker.get(), &Worker::progress, this, &CryptoPage::on_progress);
    connect(worker.get(), &Worker::file_progress, this, &CryptoPage::update_file_progress_label);
    connect(worker.get(), &Worker::current_file_status, this, &CryptoPage::on_file_status);
    connect(worker.get(), &Worker::file_bytes, this, &CryptoPage::on_file_bytes);
    // A file that does not match its fingerprint may be corrupted: it counts as failed.
    connect(worker.get(), &Worker::checksum_mismatch, this, &CryptoPage::on_file_error);

    // Set here as well as in start_job, because a verifying job arrives without having passed
    // through the pending state.
    action_button->setEnabled(false);
    if (second_action_button_) second_action_button_->setEnabled(false);
    cancel_button->setEnabled(true);
    progress_view_->show_pending();
    progress_bar->setValue(0);
    file_progress_bar->setValue(0);
    file_status_label->setText(ui_text("waiting_for_op"));
    // Counted anew for each job by on_file_error and read by on_operation_complete, together with
    // verifying_, to choose the closing box and its text.
    failed_files_ = 0;
    verifying_ = verifying;
    // Told before the job's thread starts, so the log panel has the start before anything else.
    log(tr("%1 started: %2").arg(name, input_path_entry->text()));
    job_runner.start(std::move(worker));
}

// A pending job is dropped and ended on the spot. A running one is only asked to stop: its end
// comes later through on_job_ended, and until then the page stays busy.
void CryptoPage::cancel_operation() {
    if (!is_running()) return;
    if (pending_job_) {
        // The look at the outputs runs on; what it finds is dropped.
        replace_check_.cancel();
        // The worker was never started, so destroying it is enough; no ended signal will follow,
        // hence the direct call below.
        pending_job_.reset();
        return on_operation_cancelled();
    }
    job_runner.cancel();
    // Disabled at once so that a second press cannot repeat the request; end_run leaves it
    // disabled.
    cancel_button->setEnabled(false);
}

void CryptoPage::update_file_progress_label(int current_file_index, int total_files,
                                            const QString& filename) {
    progress_view_->file_started(
        ui_text("file_processing_status_batch", {{"current_file_index", current_file_index},
                                                 {"total_files", total_files},
                                                 {"filename", std_text(last_component(filename))}}),
        progress_percent(current_file_index, total_files));
}

void CryptoPage::on_progress(int percent) { progress_view_->progress(percent); }

void CryptoPage::on_file_status(const QString& text) { progress_view_->status(text); }

void CryptoPage::on_file_bytes(qint64 done, qint64 total) {
    progress_view_->file_bytes(done, total);
}

// Hears both file errors and checksum mismatches. It ends nothing: the job goes on, and each call
// adds one to the count shown at the end.
void CryptoPage::on_file_error(const QString& text) {
    progress_view_->show_pending();
    ++failed_files_;
    show_status(tr("Error: %1").arg(text), 8000);
    log(text, QStringLiteral("error"));
    // Failures that arrive while a box is open (a whole folder opened with the wrong password)
    // stay in the status bar and the log panel.
    show_box_in_turn(this, DialogKind::Critical, tr("Error"), text, WhenBusy::Skip);
}

// Each of the three handlers calls end_run once, so operation_ended is emitted once for each job
// that ends here.
void CryptoPage::on_job_ended(const JobOutcome& outcome) {
    switch (outcome.kind) {
        case JobOutcome::Kind::Finished:
            return on_operation_complete(outcome.text);
        case JobOutcome::Kind::Failed:
            return on_operation_error(outcome.text);
        case JobOutcome::Kind::Cancelled:
            return on_operation_cancelled();
    }
}

void CryptoPage::on_operation_complete(const QString& result) {
    progress_view_->show_pending();
    // Both bars are filled even when files failed; the failures show in the box below instead.
    progress_bar->setValue(100);
    file_progress_bar->setValue(100);
    show_status(result, 5000);
    log(result);
    // Comes before the box, so the buttons are free and operation_ended has been heard without
    // waiting for the user to answer it.
    end_run();
    if (failed_files_ > 0) {
        // With two failed files, an encrypting or decrypting job adds a line with the count 2 to
        // its result, while a verifying job shows its result alone.
        const QString text =
            verifying_ ? result
                       : result + "\n" + ui_text("files_not_processed", {{"count", failed_files_}});
        show_box_in_turn(this, DialogKind::Warning, tr("Completed with errors"), text,
                         WhenBusy::Wait);
    } else {
        show_box_in_turn(this, DialogKind::Information, tr("Success"), result, WhenBusy::Wait);
    }
}

// For a job that failed as a whole. The bars are not filled, and unlike the box for a single file,
// this one waits its turn instead of being skipped.
void CryptoPage::on_operation_error(const QString& message) {
    progress_view_->show_pending();
    show_status(tr("Error: %1").arg(message), 8000);
    log(message, QStringLiteral("error"));
    end_run();
    show_box_in_turn(this, DialogKind::Critical, tr("Error"), message, WhenBusy::Wait);
}

// Serves both a job dropped while pending and one stopped while running. It opens no box: the
// status bar and the log tell the user.
void CryptoPage::on_operation_cancelled() {
    const QString cancelled = tr("Operation cancelled.");
    show_status(cancelled, 5000);
    log(cancelled, QStringLiteral("warning"));
    end_run();
}

void CryptoPage::end_run() {
    // Where the job had got to stays on the bars; the status line goes back to waiting.
    progress_view_->end_run();
    action_button->setEnabled(true);
    if (second_action_button_) second_action_button_->setEnabled(true);
    cancel_button->setEnabled(false);
    file_status_label->setText(ui_text("waiting_for_op"));
    // Emitted last, so a listener finds the buttons and the status line already back in their idle
    // state.
    emit operation_ended();
}

}  // namespace orvane
