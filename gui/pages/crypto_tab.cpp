/*
 * Builds the form that encrypts or decrypts files, runs its job through the page's runner and
 * shows how the job is getting on. One class serves both directions: the mode given to the
 * constructor decides which rows are built or shown and which batch function is run. The fields
 * are turned into a parameter set, checked, and handed to a worker whose signals are connected
 * before it starts. Running reports are held as pending values and painted together by a timer,
 * while failures and the end of the run first flush what is pending. Every outcome passes through
 * one routine that makes the page idle again. Message boxes go through a queue shared by the
 * pages, because an open box keeps handling events.
 */
#include "gui/pages/crypto_tab.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <climits>
#include <deque>
#include <exception>

#include "foundation/preferences.h"
#include "engine/file_metadata.h"
#include "gui/dialogs.h"
#include "gui/labelled_field.h"
#include "gui/password_strength_meter.h"
#include "gui/qt_text.h"
#include "gui/secret_text.h"
#include "gui/ui_text.h"
#include "gui/worker.h"
#include "plugin_host/plugin_manager.h"

namespace orvane {

namespace {

const QString INPUT_ERROR_TITLE = QStringLiteral("Input Error");
const QString OPERATION_CANCELLED = QStringLiteral("Operation cancelled.");

// The last component of a path, also when it ends in a separator.
QString last_component(const QString& path) { return QFileInfo(QDir::cleanPath(path)).fileName(); }

// A field holding only the digits 0 to 9 gives its value (very long ones are capped); anything
// else, "-1" and "+3" included, gives `otherwise`.
int digits_value(const QString& text, int otherwise) {
    // Without this check an empty field would pass the digit loop, fail the conversion and come
    // out as INT_MAX.
    if (text.isEmpty()) return otherwise;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return otherwise;
    }
    // Only digits are left here, so the conversion can fail only by overflow: "007" gives 7, while
    // "99999999999" does not fit an int and gives INT_MAX.
    bool fits = false;
    const int value = text.toInt(&fits);
    return fits ? value : INT_MAX;
}

// The pages' message boxes, one at a time across both pages. A box is modal with an event loop of
// its own, so a job's reports keep arriving while it is up: a box asked for meanwhile waits until
// the open one has been closed, or is left out when the status bar and the log panel carry it.
struct PendingBox {
    // Becomes null by itself when the page is destroyed, which open_box tests before it uses the
    // page as the box's parent.
    QPointer<CryptoTab> page;
    DialogKind kind;
    QString title;
    QString text;
};

// `open` stays true from the first box until the queue behind it is empty, not just while one box
// is up. Boxes asked for in between therefore line up in order of arrival.
struct PageBoxes {
    bool open = false;
    std::deque<PendingBox> waiting;
};

// A function-local static, so both pages get the same queue. It has no lock and relies on being
// used from the GUI thread alone.
PageBoxes& page_boxes() {
    static PageBoxes boxes;
    return boxes;
}

void open_box(const PendingBox& box) {
    if (!box.page) return;  // the page went away while its box waited
    switch (box.kind) {
        case DialogKind::Information:
            return Dialogs::information(box.page, box.title, box.text);
        case DialogKind::Warning:
            return Dialogs::warning(box.page, box.title, box.text);
        // Takes Critical and any kind without a case of its own.
        default:
            return Dialogs::critical(box.page, box.title, box.text);
    }
}

}  // namespace

// ---- DragDropLineEdit -------------------------------------------------------------------------

DragDropLineEdit::DragDropLineEdit(QWidget* parent) : QLineEdit(parent) { setAcceptDrops(true); }

// Accepts anything that carries URLs; whether it is a file or a folder is decided only at the
// drop.
void DragDropLineEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// The line edit's own handler only takes plain text into an editable field; a read-only key-file
// field must take a dropped file too.
void DragDropLineEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void DragDropLineEdit::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    // Of several items dropped together only the first is used.
    const QString path = urls.first().toLocalFile();
    // The text is set before either signal goes out, so a connected slot already finds the path in
    // the field. One drop gives one signal, for a folder or for a file.
    setText(path);
    event->acceptProposedAction();
    if (QFileInfo(path).isDir()) {
        emit folderDropped(path);
    } else {
        emit fileDropped(path);
    }
}

// ---- CryptoTab --------------------------------------------------------------------------------

CryptoTab::CryptoTab(PluginManager& registry, AppSettings& settings, PageHost* window,
                     bool encrypt_mode, QWidget* parent)
    : BaseTab(registry, settings, window, parent), is_encrypt_mode(encrypt_mode) {
    // The order matters: setup_ui creates the widgets that connect_signals connects and
    // update_plugin_options fills.
    setup_ui();
    connect_signals();
    // Single-shot: the first report of a burst arms the timer, later ones only overwrite the
    // pending values, and show_pending_reports paints the latest of each when it fires.
    report_timer_.setSingleShot(true);
    report_timer_.setInterval(REPORT_INTERVAL_MS);
    connect(&report_timer_, &QTimer::timeout, this, &CryptoTab::show_pending_reports);
    update_plugin_options();
    update_expert_mode_ui();
}

// `row` is the next free grid row. Each builder places its widgets from there and leaves it just
// past its last row, so a builder that adds nothing on one page leaves no gap.
void CryptoTab::setup_ui() {
    int row = 0;
    build_input_row(row);
    build_output_row(row);
    build_algorithm_row(row);
    build_key_input_choice(row);
    build_password_rows(row);
    build_key_file_row(row);
    build_encrypt_options(row);
    build_action_rows(row);
    // `row` is now one past the status line: 15 on the Encrypt page, 10 on the Decrypt page.
    // Stretching that empty row gives it the spare height and keeps the form at the top.
    layout->setRowStretch(row, 1);

    // Only the newly checked button counts; the one it replaced reports its unchecking too.
    connect(key_input_group, &QButtonGroup::buttonToggled, this,
            [this](QAbstractButton* button, bool checked) {
                if (checked) toggle_key_input_method(button == password_radio_button);
            });
    // The password button was checked before the group's signal was connected, so nothing has set
    // the rows' visibility yet; without this call both sets of rows would show.
    toggle_key_input_method(password_radio_button->isChecked());
}

// A path field over two columns between its label and its Browse button, named after the field.
QPushButton* CryptoTab::add_path_row(int& row, DragDropLineEdit* field, const char* key,
                                     QLabel*& label) {
    // `row` is not advanced here because the Browse button still goes on the same row, in column 3
    // after the field's two columns.
    label = add_labelled_row(layout, row, field, key, 2);
    const QString browse = ui_text("browse");
    auto* button = new QPushButton(browse, this);
    button->setAccessibleName(browse + " " + field->accessibleName());
    layout->addWidget(button, row++, 3);
    return button;
}

void CryptoTab::build_input_row(int& row) {
    input_path_entry = new DragDropLineEdit(this);
    browse_input_button = add_path_row(row, input_path_entry, "input_file_folder", input_label);
}

void CryptoTab::build_output_row(int& row) {
    output_path_entry = new DragDropLineEdit(this);
    browse_output_button = add_path_row(row, output_path_entry, "output_folder", output_label);
}

void CryptoTab::build_algorithm_row(int& row) {
    algo_dropdown = new QComboBox(this);
    algo_label =
        add_labelled_row(layout, row++, algo_dropdown,
                         is_encrypt_mode ? "encryption_algorithm" : "decryption_algorithm", 3);
}

void CryptoTab::build_key_input_choice(int& row) {
    key_input_type_label = new QLabel(ui_text("password_input_type"), this);
    password_radio_button = new QRadioButton(ui_text("use_password"), this);
    password_radio_button->setChecked(true);
    key_file_radio_button = new QRadioButton(ui_text("use_key_file"), this);
    key_input_group = new QButtonGroup(this);
    key_input_group->setExclusive(true);
    key_input_group->addButton(password_radio_button);
    key_input_group->addButton(key_file_radio_button);

    auto* choice = new QHBoxLayout();
    choice->addWidget(key_input_type_label);
    choice->addWidget(password_radio_button);
    choice->addWidget(key_file_radio_button);
    choice->addStretch();
    layout->addLayout(choice, row++, 0, 1, 4);
}

// The password; on the Encrypt page also its strength meter right under it and the confirmation.
void CryptoTab::build_password_rows(int& row) {
    password_entry = new QLineEdit(this);
    password_entry->setEchoMode(QLineEdit::Password);
    password_label = add_labelled_row(layout, row++, password_entry, "password", 3);
    // On the Decrypt page the confirmation field is not created. toggle_key_input_method and
    // start_operation test that pointer instead of the mode, so the meter, the confirmation and
    // its label must be created together.
    if (!is_encrypt_mode) return;

    password_strength_meter = new PasswordStrengthMeter(password_entry, this);
    confirm_password_entry = new QLineEdit(this);
    confirm_password_entry->setEchoMode(QLineEdit::Password);
    layout->addWidget(password_strength_meter, row++, 1, 1, 3);
    confirm_password_label =
        add_labelled_row(layout, row++, confirm_password_entry, "confirm_password", 3);
}

void CryptoTab::build_key_file_row(int& row) {
    key_file_path_entry = new DragDropLineEdit(this);
    // Nothing can be typed here: the path comes from the Browse button, a drop or the sidecar read
    // in on_file_dropped.
    key_file_path_entry->setReadOnly(true);
    browse_key_file_button =
        add_path_row(row, key_file_path_entry, "key_file_path", key_file_label);

    connect(browse_key_file_button, &QPushButton::clicked, this, &CryptoTab::browse_key_file);
    connect(key_file_path_entry, &DragDropLineEdit::fileDropped, this,
            &CryptoTab::on_key_file_dropped);
}

// Compression, the integrity check, deleting the original and its shredding. Both pages build
// them; only the Encrypt page shows them.
void CryptoTab::build_encrypt_options(int& row) {
    // The entries carry no data, only their catalogue text, and read_fields passes that text on as
    // the compression name. On the Decrypt page it sends the text of "no_compression" in the same
    // form.
    compression_algo_dropdown = new QComboBox(this);
    for (const char* key : {"no_compression", "gzip", "bzip2", "lzma"}) {
        compression_algo_dropdown->addItem(ui_text(key));
    }
    compression_algo_label = label_for(compression_algo_dropdown, "compression_algorithm");
    // The field's start text is not a digit string, so digits_value does not parse it; read_fields
    // gets -1 because that is the fallback it passes.
    compression_level_entry = new QLineEdit(QStringLiteral("-1"), this);
    compression_level_label = label_for(compression_level_entry, "compression_level");
    checksum_checkbox = new QCheckBox(ui_text("file_integrity_check"), this);
    delete_original_checkbox = new QCheckBox(ui_text("delete_original_after_encrypt"), this);
    secure_shredding_passes_entry = new QLineEdit(QStringLiteral("0"), this);
    secure_shredding_passes_label =
        label_for(secure_shredding_passes_entry, "secure_shredding_passes");
    // Disabled until the original is to be deleted; toggle_shredding_options keeps both in step
    // with the checkbox.
    secure_shredding_passes_label->setEnabled(false);
    secure_shredding_passes_entry->setEnabled(false);

    // The widgets exist on both pages so that code such as connect_signals can use them without
    // testing the mode. Here they are in no layout, and unless hidden they would be drawn over the
    // form's top left corner.
    if (!is_encrypt_mode) {
        for (QWidget* unused : std::initializer_list<QWidget*>{
                 compression_algo_label, compression_algo_dropdown, compression_level_label,
                 compression_level_entry, checksum_checkbox, delete_original_checkbox,
                 secure_shredding_passes_label, secure_shredding_passes_entry}) {
            unused->hide();
        }
        return;
    }
    layout->addWidget(compression_algo_label, row, 0);
    layout->addWidget(compression_algo_dropdown, row, 1);
    layout->addWidget(compression_level_label, row, 2);
    layout->addWidget(compression_level_entry, row++, 3);
    layout->addWidget(checksum_checkbox, row, 0, 1, 2);
    layout->addWidget(delete_original_checkbox, row++, 2, 1, 2);
    layout->addWidget(secure_shredding_passes_label, row, 0);
    layout->addWidget(secure_shredding_passes_entry, row++, 1);
}

// The action and Cancel buttons, the two progress bars and the status line.
void CryptoTab::build_action_rows(int& row) {
    // Created without text; retranslate_ui gives it the wording for the page's mode.
    action_button = new QPushButton(this);
    cancel_button = new QPushButton(ui_text("cancel_operation"), this);
    // Enabled only while a job can still be asked to stop: start_operation turns it on, and
    // cancel_operation or end_run turns it off.
    cancel_button->setEnabled(false);
    progress_bar = new QProgressBar(this);
    progress_bar->setValue(0);
    progress_bar->setAccessibleName(QStringLiteral("Overall progress"));
    // Thin and without text: it only shows that a large file is moving.
    file_progress_bar = new QProgressBar(this);
    file_progress_bar->setObjectName("FileProgressBar");
    file_progress_bar->setValue(0);
    file_progress_bar->setTextVisible(false);
    file_progress_bar->setFixedHeight(6);
    file_progress_bar->setAccessibleName(QStringLiteral("Current file progress"));
    file_status_label = new QLabel(ui_text("waiting_for_op"), this);
    file_status_label->setAlignment(Qt::AlignCenter);

    layout->addWidget(action_button, row, 0, 1, 3);
    layout->addWidget(cancel_button, row++, 3);
    layout->addWidget(progress_bar, row++, 0, 1, 4);
    layout->addWidget(file_progress_bar, row++, 0, 1, 4);
    layout->addWidget(file_status_label, row++, 0, 1, 4);
}

void CryptoTab::connect_signals() {
    connect(input_path_entry, &DragDropLineEdit::fileDropped, this, &CryptoTab::on_file_dropped);
    connect(input_path_entry, &DragDropLineEdit::folderDropped, this,
            &CryptoTab::on_folder_dropped);
    connect(browse_input_button, &QPushButton::clicked, this, &CryptoTab::browse_input);
    connect(browse_output_button, &QPushButton::clicked, this, &CryptoTab::browse_output);
    connect(action_button, &QPushButton::clicked, this, &CryptoTab::start_operation);
    connect(cancel_button, &QPushButton::clicked, this, &CryptoTab::cancel_operation);
    connect(&job_runner, &JobRunner::ended, this, &CryptoTab::on_job_ended);
    connect(delete_original_checkbox, &QCheckBox::stateChanged, this,
            &CryptoTab::toggle_shredding_options);
    // The signal comes only on a change, so the starting state is applied by hand once.
    toggle_shredding_options(delete_original_checkbox->checkState());
}

void CryptoTab::retranslate_ui() {
    action_button->setText(ui_text(is_encrypt_mode ? "encrypt_files" : "decrypt_files"));
    input_path_entry->setToolTip(ui_text("tooltip_input_file"));
    output_path_entry->setToolTip(ui_text("tooltip_output_folder"));
    algo_dropdown->setToolTip(ui_text("tooltip_algorithm"));
    password_entry->setToolTip(ui_text("tooltip_password"));
    if (is_encrypt_mode) delete_original_checkbox->setToolTip(ui_text("tooltip_delete_original"));
}

// Opens the box now or, when one is already up, queues it if `wait_if_busy` is set and drops it
// otherwise. The call that found no box open stays here until the queue is empty; calls made from
// the open box's event loop return at once. With A open, B queued and then C queued, the call that
// opened A also shows B and then C.
void CryptoTab::show_box(DialogKind kind, const QString& title, const QString& text,
                         bool wait_if_busy) {
    PageBoxes& boxes = page_boxes();
    if (boxes.open) {
        if (wait_if_busy) boxes.waiting.push_back({this, kind, title, text});
        return;
    }
    boxes.open = true;
    open_box({this, kind, title, text});
    // A page may be destroyed while its box is up, so from here on only the shared queue is
    // touched and no member of the page.
    while (!boxes.waiting.empty()) {
        // Copied and removed before it opens, since further boxes can be queued while this one is
        // up.
        const PendingBox next = boxes.waiting.front();
        boxes.waiting.pop_front();
        open_box(next);
    }
    boxes.open = false;
}

void CryptoTab::show_status(const QString& message, int timeout) {
    // Without a host window the message is simply not shown.
    if (main_window) main_window->show_status_message(message, timeout);
}

// Only visibility and enabling change. Text typed in the hidden rows stays and comes back with
// them, and read_fields takes the key from the checked choice alone.
void CryptoTab::toggle_key_input_method(bool use_password) {
    password_label->setVisible(use_password);
    password_entry->setVisible(use_password);
    if (confirm_password_entry) {
        password_strength_meter->setVisible(use_password);
        confirm_password_label->setVisible(use_password);
        confirm_password_entry->setVisible(use_password);
    }
    key_file_label->setVisible(!use_password);
    key_file_path_entry->setVisible(!use_password);
    browse_key_file_button->setVisible(!use_password);
    key_file_path_entry->setEnabled(!use_password);
    browse_key_file_button->setEnabled(!use_password);
}

// Only a full check enables the passes. Their text is kept when the box is cleared, but
// read_fields then sends 0 whatever it says.
void CryptoTab::toggle_shredding_options(int state) {
    const bool enabled = state == Qt::Checked;
    secure_shredding_passes_label->setEnabled(enabled);
    secure_shredding_passes_entry->setEnabled(enabled);
}

void CryptoTab::browse_input() {
    const QString path =
        Dialogs::open_file_or_folder(this, QStringLiteral("All Files (*.*)"),
                                     ui_text("select_folder"), QStringLiteral("Select Folder"));
    // An empty path means nothing was chosen, and the page stays as it was.
    if (path.isEmpty()) return;
    // Takes the same route as a drop, so a browsed file on the Decrypt page also has its sidecar
    // read.
    if (QFileInfo(path).isDir()) {
        on_folder_dropped(path);
    } else {
        on_file_dropped(path);
    }
}

void CryptoTab::browse_output() {
    const QString folder = Dialogs::existing_folder(this, ui_text("select_output_folder"));
    if (!folder.isEmpty()) output_path_entry->setText(folder);
}

void CryptoTab::browse_key_file() {
    const QString path = Dialogs::open_file(
        this, ui_text("select_key_file"), QDir::currentPath(),
        QStringLiteral("Key Files (*.pem *.key);;PEM Files (*.pem);;Symmetric Key Files "
                       "(*.key);;All Files (*.*)"));
    if (!path.isEmpty()) key_file_path_entry->setText(path);
}

void CryptoTab::on_key_file_dropped(const QString& path) { key_file_path_entry->setText(path); }

// Fills the input field and, on the Decrypt page, presets the algorithm and key choice from the
// file's sidecar. These are only presets: the user can change them before starting, and
// start_operation reads the fields afresh.
void CryptoTab::on_file_dropped(const QString& path) {
    input_path_entry->setText(path);
    show_status(ui_text("status_file_selected", {{"path", std_text(last_component(path))}}), 3000);
    // The comparison is case-sensitive, so "a.ENC" gets no sidecar lookup.
    if (is_encrypt_mode || !path.endsWith(QStringLiteral(".enc"))) return;

    // The suffix is added to the whole name: "report.pdf.enc" is looked up as
    // "report.pdf.enc.meta".
    const std::filesystem::path sidecar_path = std_text(path + QStringLiteral(".meta"));
    // With an error code the check does not throw, which matters because it stands outside the try
    // block. A lookup that fails is treated like a missing sidecar.
    std::error_code missing;
    if (!std::filesystem::exists(sidecar_path, missing)) {
        show_status(ui_text("metadata_not_found"), 5000);
        return;
    }
    try {
        // Read before any choice is changed, so a sidecar that makes this throw leaves the
        // algorithm and key choice as they were and only puts a message in the status bar.
        const SidecarJson sidecar = read_sidecar(sidecar_path);
        // An absent entry and one that is not a string both give an empty string, so the tests
        // below need only one check.
        const auto sidecar_text = [&sidecar](const char* name) -> std::string {
            const auto it = sidecar.find(name);
            return it != sidecar.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        const std::string algorithm = sidecar_text("algorithm");
        const auto available = plugin_manager.get_available_plugins();
        // An algorithm that no available plugin offers is passed over, and the list keeps its
        // current choice.
        if (!algorithm.empty() &&
            std::find(available.begin(), available.end(), algorithm) != available.end()) {
            algo_dropdown->setCurrentText(qt_text(algorithm));
            show_status(ui_text("status_metadata_found", {{"algo", algorithm}}), 5000);
        }
        const std::string key_path = sidecar_text("key_path");
        // The key file is chosen only when the sidecar names both that source and a path; any
        // other combination falls back to the password. Checking a button that was not checked
        // fires the group's signal, which swaps the visible rows.
        if (sidecar_text("key_source") == "file" && !key_path.empty()) {
            key_file_radio_button->setChecked(true);
            key_file_path_entry->setText(qt_text(key_path));
        } else {
            password_radio_button->setChecked(true);
        }
    } catch (const std::exception& e) {
        show_status(ui_text("status_metadata_error", {{"e", std::string(e.what())}}), 5000);
    }
}

void CryptoTab::on_folder_dropped(const QString& path) {
    input_path_entry->setText(path);
    show_status(ui_text("status_file_selected", {{"path", std_text(last_component(path))}}), 3000);
}

void CryptoTab::set_output_folder(const QString& folder) { output_path_entry->setText(folder); }

void CryptoTab::update_plugin_options() {
    // Read before the list is cleared, because clearing it also loses the current text.
    const QString remembered = algo_dropdown->currentText();
    algo_dropdown->clear();
    const auto names = plugin_manager.get_available_plugins();
    if (names.empty()) return;
    for (const auto& name : names) algo_dropdown->addItem(qt_text(name));

    QString preferred;
    const auto stored = PreferencesView(app_settings).default_encryption_algorithm();
    if (algo_dropdown->findText(remembered) >= 0) {
        preferred = remembered;
    } else if (stored) {
        preferred = qt_text(*stored);
    }
    // A stored default that is no longer offered is not found and gives -1, which falls back to
    // the first entry. The list is known not to be empty here.
    const int index = algo_dropdown->findText(preferred);
    algo_dropdown->setCurrentIndex(index >= 0 ? index : 0);
}

// Takes a snapshot of the fields without judging them; start_operation has it checked. On the
// Decrypt page the checksum, deletion and shredding values stay as BatchParams sets them.
BatchParams CryptoTab::read_fields() const {
    BatchParams params;
    params.input_path = std_text(input_path_entry->text());
    params.output_path = std_text(output_path_entry->text());
    params.algo_name = std_text(algo_dropdown->currentText());
    if (is_encrypt_mode) {
        params.compression_algo = std_text(compression_algo_dropdown->currentText());
        // "9" gives 9, while "-1", "abc" and an empty field all give -1.
        params.compression_level = digits_value(compression_level_entry->text(), -1);
        params.perform_checksum = checksum_checkbox->isChecked();
        params.delete_original = delete_original_checkbox->isChecked();
        // The passes count only together with deletion: "3" with the checkbox cleared still gives
        // 0.
        params.secure_shredding_passes =
            params.delete_original ? digits_value(secure_shredding_passes_entry->text(), 0) : 0;
    } else {
        params.compression_algo = std_text(ui_text("no_compression"));
    }
    const bool use_password = password_radio_button->isChecked();
    params.key_source = use_password ? "password" : "file";
    params.password_or_key_file =
        to_secret((use_password ? password_entry : key_file_path_entry)->text());
    return params;
}

// Everything that can refuse the job comes before the worker is made, so a refused start leaves
// the buttons, the bars and the failure count untouched.
void CryptoTab::start_operation() {
    // One job a page; the runner would refuse a second one too.
    if (is_running()) return;
    const BatchParams params = read_fields();
    const auto refuse = [this](const QString& text) {
        Dialogs::warning(this, INPUT_ERROR_TITLE, text);
    };
    if (const auto problem = check_batch_params(params)) {
        return refuse(qt_text(*problem));
    }
    // A mistyped password, with the original deleted afterwards, would lock the files away.
    if (params.key_source == "password" && confirm_password_entry) {
        QString confirmation = confirm_password_entry->text();
        QString password = password_entry->text();
        // The result is kept apart so that both copies of the text can be wiped before either way
        // out.
        const bool differ = confirmation != password;
        wipe(confirmation);
        wipe(password);
        if (differ) return refuse(ui_text("passwords_do_not_match"));
    }

    // Encryption already has the signature BatchJob needs; decryption takes a third argument,
    // which the lambda supplies.
    BatchJob job = is_encrypt_mode ? BatchJob(run_batch_encryption)
                                   : BatchJob([](const BatchParams& p, BatchReporter& reporter) {
                                         return run_batch_decryption(
                                             p, reporter, UnusableKeyFile::RefuseBeforeStart);
                                     });
    auto worker = std::make_unique<Worker>(
        std::move(job), params, is_encrypt_mode ? JobKind::Encryption : JobKind::Decryption);
    // All connections are made before the worker is handed over: once it is moved into the runner
    // this function no longer holds it, and its reports may start at once.
    connect(worker.get(), &Worker::file_error, this, &CryptoTab::on_file_error);
    connect(worker.get(), &Worker::progress, this, &CryptoTab::on_progress);
    connect(worker.get(), &Worker::file_progress, this, &CryptoTab::update_file_progress_label);
    connect(worker.get(), &Worker::current_file_status, this, &CryptoTab::on_file_status);
    connect(worker.get(), &Worker::file_bytes, this, &CryptoTab::on_file_bytes);
    // A file that does not match its fingerprint may be corrupted: it counts as failed.
    connect(worker.get(), &Worker::checksum_mismatch, this, &CryptoTab::on_file_error);

    action_button->setEnabled(false);
    cancel_button->setEnabled(true);
    // Flushed before the bars are reset. A value still pending from earlier would otherwise be
    // painted by the timer over the new job's zeros.
    show_pending_reports();
    progress_bar->setValue(0);
    file_progress_bar->setValue(0);
    file_status_label->setText(ui_text("waiting_for_op"));
    // Counted up by on_file_error during the run and read by on_operation_complete to choose the
    // closing box.
    failed_files_ = 0;
    // Told before the job's thread starts, so the log panel has the start before anything else.
    log(QString(is_encrypt_mode ? "Encryption" : "Decryption") +
        " started: " + input_path_entry->text());
    job_runner.start(std::move(worker));
}

// This only passes on the request. The action button stays disabled until the runner reports the
// end and end_run enables it, so no second job can start while the first is winding down.
void CryptoTab::cancel_operation() {
    if (!is_running()) return;
    job_runner.cancel();
    cancel_button->setEnabled(false);
}

void CryptoTab::update_file_progress_label(int current_file_index, int total_files,
                                           const QString& filename) {
    pending_status_ =
        ui_text("file_processing_status_batch", {{"current_file_index", current_file_index},
                                                 {"total_files", total_files},
                                                 {"filename", std_text(last_component(filename))}});
    pending_progress_ = progress_percent(current_file_index, total_files);
    pending_file_percent_ = 0;
    time_left_.start_file();
    // An empty text is not the same as no pending value: it tells show_pending_reports to remove
    // the previous file's readout, whereas an unset one would leave it on the line.
    pending_readout_ = QString();
    schedule_reports();
}

void CryptoTab::on_progress(int percent) {
    pending_progress_ = percent;
    schedule_reports();
}

void CryptoTab::on_file_status(const QString& text) {
    pending_status_ = text;
    schedule_reports();
}

// A timer already running is left alone. Restarting it for each report would keep putting it off,
// and a steady stream of reports could hold back the display indefinitely.
void CryptoTab::schedule_reports() {
    if (!report_timer_.isActive()) report_timer_.start();
}

// Paints whatever is pending and forgets it; values not reported since the last time stay as
// shown. Besides the timer, handlers call it directly when the display must catch up before they
// go on.
void CryptoTab::show_pending_reports() {
    report_timer_.stop();
    if (pending_progress_) progress_bar->setValue(*pending_progress_);
    if (pending_file_percent_) file_progress_bar->setValue(*pending_file_percent_);
    if (pending_status_) status_text_ = *pending_status_;
    if (pending_readout_) readout_ = *pending_readout_;
    if (pending_status_ || pending_readout_) {
        file_status_label->setText(readout_.isEmpty()
                                       ? status_text_
                                       : status_text_ + QStringLiteral(" \u2014 ") + readout_);
    }
    pending_progress_.reset();
    pending_file_percent_.reset();
    pending_status_.reset();
    pending_readout_.reset();
}

// Handles a failed file as well as a checksum mismatch, and does not end the run. The box comes
// last because it may block here until it is closed, and the count, status bar and log must not
// wait for that.
void CryptoTab::on_file_error(const QString& text) {
    show_pending_reports();
    ++failed_files_;
    show_status("Error: " + text, 8000);
    log(text, QStringLiteral("error"));
    // Failures that arrive while a box is open (a whole folder opened with the wrong password)
    // stay in the status bar and the log panel.
    show_box(DialogKind::Critical, QStringLiteral("Error"), text, false);
}

void CryptoTab::on_file_bytes(qint64 done, qint64 total) {
    pending_file_percent_ = file_bytes_percent(done, total);
    // Negative counts are raised to 0 before the cast, since -1 would become 18446744073709551615
    // as an unsigned value. When the update returns false the readout already shown stays.
    if (time_left_.update(static_cast<std::uint64_t>(std::max<qint64>(done, 0)),
                          static_cast<std::uint64_t>(std::max<qint64>(total, 0)), clock_())) {
        pending_readout_ = qt_text(time_left_.text());
    }
    schedule_reports();
}

// The runner's single end signal is split here by outcome; each of the three handlers calls
// end_run exactly once.
void CryptoTab::on_job_ended(const JobOutcome& outcome) {
    switch (outcome.kind) {
        case JobOutcome::Kind::Finished:
            return on_operation_complete(outcome.text);
        case JobOutcome::Kind::Failed:
            return on_operation_error(outcome.text);
        case JobOutcome::Kind::Cancelled:
            return on_operation_cancelled();
    }
}

void CryptoTab::on_operation_complete(const QString& result) {
    show_pending_reports();
    // Set after the flush, so that a lower pending percentage cannot replace the 100.
    progress_bar->setValue(100);
    file_progress_bar->setValue(100);
    show_status(result, 5000);
    log(result);
    // The page is made idle before the box opens, as the box may hold this function up until it is
    // closed; listeners to operation_ended do not have to wait for the user.
    end_run();
    // With two failures the box is a warning that adds a count of 2 to the result text; with none
    // it reports success.
    if (failed_files_ > 0) {
        show_box(DialogKind::Warning, QStringLiteral("Completed with errors"),
                 result + "\n" + ui_text("files_not_processed", {{"count", failed_files_}}), true);
    } else {
        show_box(DialogKind::Information, QStringLiteral("Success"), result, true);
    }
}

// The run as a whole failed. Unlike a completed run, the bars are left where the last reports put
// them.
void CryptoTab::on_operation_error(const QString& message) {
    show_pending_reports();
    show_status("Error: " + message, 8000);
    log(message, QStringLiteral("error"));
    end_run();
    show_box(DialogKind::Critical, QStringLiteral("Error"), message, true);
}

// No box here: the status bar and the log carry the news, and end_run does the flush that the
// other two handlers do at their start.
void CryptoTab::on_operation_cancelled() {
    show_status(OPERATION_CANCELLED, 5000);
    log(OPERATION_CANCELLED, QStringLiteral("warning"));
    end_run();
}

void CryptoTab::end_run() {
    // Where the job had got to stays on the bars; the status line goes back to waiting.
    show_pending_reports();
    // Drops the timing and readout of the last file so that they do not turn up beside the next
    // job's first status.
    time_left_.start_file();
    readout_.clear();
    action_button->setEnabled(true);
    cancel_button->setEnabled(false);
    file_status_label->setText(ui_text("waiting_for_op"));
    // Sent last, so listeners find the buttons and the status line already idle.
    emit operation_ended();
}

}  // namespace orvane
