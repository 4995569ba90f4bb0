/*
 * Builds the page that gathers what an encryption job needs and hands it over as a Worker. The
 * overrides add a strength meter, a confirmation field, a recipients choice and the option rows to
 * what CryptoPage supplies; read_key_choice and read_options later turn the widgets into plain
 * values, and refusal gives the text that stops a job. The recipients list is the shared state:
 * each item carries its path, plus either a key id or a problem, and other methods read that item
 * data rather than the shown text. Changes to the recipients or to the format box go into the
 * settings and schedule a save.
 */
#include "gui/pages/encrypt_tab.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <climits>
#include <utility>

#include "engine/key_reader.h"
#include "format/codecs.h"
#include "foundation/preferences.h"
#include "gui/core_text.h"
#include "gui/dialogs.h"
#include "gui/labelled_field.h"
#include "gui/password_strength_meter.h"
#include "gui/qt_text.h"
#include "gui/retranslated.h"
#include "gui/secret_text.h"
#include "gui/ui_text.h"
#include "gui/worker.h"

namespace orvane {

namespace {

// The compression box's entries in order: the catalogue key of the shown name, and the
// compression it stands for.
constexpr std::pair<const char*, Compression> COMPRESSIONS[] = {
    {"no_compression", Compression::None},
    {"gzip", Compression::Gzip},
    {"bzip2", Compression::Bzip2},
    {"lzma", Compression::Lzma},
};

// The item data of a recipient line beyond its path: why its key cannot be used, empty when it can.
constexpr int PROBLEM_ROLE = Qt::UserRole + 1;
// The full key id of a usable recipient line.
constexpr int KEY_ID_ROLE = Qt::UserRole + 2;
// How much of the key id a line shows.
constexpr int SHOWN_KEY_ID_DIGITS = 16;

// A free function has no tr(), so the translation context is named by hand. Both the list's
// tooltip and refusal use this text, which keeps the two worded alike.
QString unreadable_recipient(const QString& path) {
    return QCoreApplication::translate("EncryptTab", "Recipient key %1 cannot be read.").arg(path);
}

// A field holding only the digits 0 to 9 gives its value (very long ones are capped); anything
// else, "-1" and "+3" included, gives `otherwise`.
int digits_value(const QString& text, int otherwise) {
    // Needs its own test: the loop below would pass an empty text, toInt would then fail, and the
    // result would be INT_MAX instead of `otherwise`.
    if (text.isEmpty()) return otherwise;
    for (const QChar c : text) {
        // Compared with '0' and '9' directly because QChar::isDigit also accepts the digits of
        // other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return otherwise;
    }
    // Only digits are left here, so a failed conversion can only mean overflow: "2147483647" still
    // fits, while "2147483648" fails and is capped at INT_MAX.
    bool fits = false;
    const int value = text.toInt(&fits);
    return fits ? value : INT_MAX;
}

}  // namespace

EncryptTab::EncryptTab(PluginManager& registry, AppSettings& settings, PageHost* window,
                       QWidget* parent)
    : CryptoPage(registry, settings, window, "encryption_algorithm", "encrypt_files", parent) {
    // Called from this constructor's body, where the object is already an EncryptTab, so virtual
    // calls made while building reach the overrides below. During the base constructor they would
    // stop at CryptoPage's own versions.
    build_page();
}

// The strength meter right under the password, then the confirmation.
void EncryptTab::build_password_rows(int& row) {
    // The base rows go in first, so the meter and the confirmation land below them. `row` is
    // shared by reference: each row++ uses the current grid line and leaves the next one for
    // whoever adds rows afterwards.
    CryptoPage::build_password_rows(row);
    password_strength_meter = new PasswordStrengthMeter(password_entry, this);
    confirm_password_entry = new QLineEdit(this);
    confirm_password_entry->setEchoMode(QLineEdit::Password);
    layout->addWidget(password_strength_meter, row++, 1, 1, 3);
    confirm_password_label =
        add_labelled_row(layout, row++, confirm_password_entry, "confirm_password", 3);
}

void EncryptTab::add_key_choices(QHBoxLayout& choice) {
    recipients_radio_button = new QRadioButton(this);
    // Joins the group the base page's key choices use; on_key_choice later recognises this button
    // by its pointer.
    key_input_group->addButton(recipients_radio_button);
    choice.addWidget(recipients_radio_button);
}

// The recipients' list in the key file's place, with its two buttons under it.
void EncryptTab::build_recipient_rows(int& row) {
    recipients_list = new QListWidget(this);
    recipients_list->setSelectionMode(QAbstractItemView::SingleSelection);
    recipients_list->setMaximumHeight(110);
    recipients_label = add_labelled_row(layout, row++, recipients_list, "recipients", 3);
    recipients_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    add_recipient_button = new QPushButton(this);
    remove_recipient_button = new QPushButton(this);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(add_recipient_button);
    buttons->addWidget(remove_recipient_button);
    buttons->addStretch();
    layout->addLayout(buttons, row++, 1, 1, 3);

    // Restored straight through append_recipient_item, not add_recipient, so opening the page
    // schedules no save and changes no selection. A remembered key that can no longer be read
    // still gets its line, struck out.
    for (const std::string& path : PreferencesView(app_settings).recipients()) {
        append_recipient_item(qt_text(path));
    }
    connect(add_recipient_button, &QPushButton::clicked, this, &EncryptTab::browse_recipient);
    connect(remove_recipient_button, &QPushButton::clicked, this,
            &EncryptTab::remove_selected_recipient);
}

void EncryptTab::append_recipient_item(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // Giving the list to the constructor appends the item at once. The line therefore exists, with
    // its path set, before the key is read, and a failed read only changes how it looks.
    auto* item = new QListWidgetItem(recipients_list);
    item->setData(Qt::UserRole, path);
    try {
        // A successful read sets KEY_ID_ROLE and a failed one sets PROBLEM_ROLE, so the presence
        // of one or the other tells the two states apart. The line shows 16 digits of the id, but
        // the full id is stored, because add_recipient compares whole ids.
        const RecipientKey key = read_recipient_key(std_text(path));
        item->setText(name + QStringLiteral("  ") +
                      qt_text(key.key_id.substr(0, SHOWN_KEY_ID_DIGITS)));
        item->setToolTip(path);
        item->setData(KEY_ID_ROLE, qt_text(key.key_id));
    } catch (const std::exception& e) {
        // The reason alone, without the prefix the job puts before a key file's failure.
        const auto* key_error = dynamic_cast<const KeyFileError*>(&e);
        const QString reason = core_text(key_error ? key_error->detail() : std::string(e.what()));
        // The file is looked at again to choose the wording: a missing or unreadable file gets the
        // sentence naming its path ahead of the reason, while a readable file with unusable
        // content gets the reason alone.
        const QFileInfo file(path);
        const QString problem = file.isFile() && file.isReadable()
                                    ? reason
                                    : unreadable_recipient(path) + "\n" + reason;
        item->setText(name);
        QFont struck = item->font();
        struck.setStrikeOut(true);
        item->setFont(struck);
        item->setToolTip(problem);
        item->setData(PROBLEM_ROLE, problem);
    }
}

void EncryptTab::browse_recipient() {
    const QString path = Dialogs::open_file(this, ui_text("select_public_key"), QDir::currentPath(),
                                            tr("Key Files (*.pem);;All Files (*.*)"));
    if (!path.isEmpty()) add_recipient(path);
}

void EncryptTab::add_recipient(const QString& path) {
    // The count before appending is also the index the new line will get, which is why `before`
    // serves below as both the loop's limit and the new line's row.
    const int before = recipients_list->count();
    for (int i = 0; i < before; ++i) {
        // Paths are compared as text before anything is read, so adding a listed path again leaves
        // the list and the settings untouched.
        if (recipients_list->item(i)->data(Qt::UserRole).toString() == path) return;
    }
    append_recipient_item(path);
    // The same key under another name would be sealed for once anyway: it is listed once.
    const QVariant key_id = recipients_list->item(before)->data(KEY_ID_ROLE);
    // An unusable key has no id, so its variant is invalid and the loop is skipped. Example: a.pem
    // is listed at row 0 and b.pem holds the same key; b.pem enters at row 1, matches row 0, is
    // deleted again, and row 0 is selected without saving.
    for (int i = 0; key_id.isValid() && i < before; ++i) {
        if (recipients_list->item(i)->data(KEY_ID_ROLE) == key_id) {
            delete recipients_list->takeItem(before);
            recipients_list->setCurrentRow(i);
            return;
        }
    }
    recipients_list->setCurrentRow(before);
    remember_recipients();
}

void EncryptTab::remove_selected_recipient() {
    const int row = recipients_list->currentRow();
    // currentRow is -1 when no line is current, as in an empty list.
    if (row < 0) return;
    // takeItem only detaches the item and passes ownership to the caller, so it has to be deleted
    // here.
    delete recipients_list->takeItem(row);
    remember_recipients();
}

std::vector<std::string> EncryptTab::recipient_paths() const {
    std::vector<std::string> paths;
    for (int i = 0; i < recipients_list->count(); ++i) {
        // Struck out lines are included, so they stay in the settings too; it is refusal that
        // keeps them from a job.
        paths.push_back(std_text(recipients_list->item(i)->data(Qt::UserRole).toString()));
    }
    return paths;
}

void EncryptTab::remember_recipients() {
    // The whole list is rewritten from the widget each time, so call this after the list has
    // changed. Without a window the preference is still set, but no save is scheduled.
    Preferences(app_settings).set_recipients(recipient_paths());
    if (main_window) main_window->schedule_settings_save(QStringLiteral("recipients"));
}

void EncryptTab::set_recipient_rows_visible(bool visible) {
    recipients_label->setVisible(visible);
    recipients_list->setVisible(visible);
    add_recipient_button->setVisible(visible);
    remove_recipient_button->setVisible(visible);
}

// Recipients pairs are format 2 only: the box is held checked (without storing that as the
// user's choice) and given back as it was when another key choice is made.
void EncryptTab::on_key_choice(QAbstractButton* button) {
    const bool recipients = button == recipients_radio_button;
    CryptoPage::on_key_choice(button);
    if (recipients) {
        // Must follow the base call, so that whatever visibility it gives the key file row is
        // overridden while recipients are chosen.
        key_file_label->setVisible(false);
        key_file_path_entry->setVisible(false);
        browse_key_file_button->setVisible(false);
    }
    set_recipient_rows_visible(recipients);
    // Keeps a repeated call from recording the forced state as the user's. With the box unchecked,
    // choosing recipients stores false and checks it; a second pass would store true, and leaving
    // recipients would then bring back a checked box.
    if (recipients == recipients_chosen_) return;
    recipients_chosen_ = recipients;
    // setChecked would otherwise emit toggled and run remember_file_format, writing the forced
    // value to the settings.
    const QSignalBlocker quiet(format_2_checkbox);
    if (recipients) {
        format_2_before_recipients_ = format_2_checkbox->isChecked();
        format_2_checkbox->setChecked(true);
    } else {
        format_2_checkbox->setChecked(format_2_before_recipients_);
    }
    format_2_checkbox->setEnabled(!recipients);
}

KeyChoice EncryptTab::read_key_choice() const {
    if (recipients_radio_button->isChecked()) return Recipients{recipient_paths()};
    return CryptoPage::read_key_choice();
}

// Compression, the integrity check, deleting the original and its shredding.
void EncryptTab::build_option_rows(int& row) {
    build_recipient_rows(row);
    compression_algo_dropdown = new QComboBox(this);
    // The enum value travels as an int in the item data and read_options casts it back. Entries
    // follow the table's order, which retranslate_ui relies on when it looks names up by index.
    for (const auto& [key, compression] : COMPRESSIONS) {
        compression_algo_dropdown->addItem(ui_text(key), static_cast<int>(compression));
    }
    compression_algo_label = label_for(compression_algo_dropdown, "compression_algorithm");
    compression_level_entry = new QLineEdit(QStringLiteral("-1"), this);
    compression_level_label = label_for(compression_level_entry, "compression_level");
    checksum_checkbox = new QCheckBox(ui_text("file_integrity_check"), this);
    delete_original_checkbox = new QCheckBox(ui_text("delete_original_after_encrypt"), this);
    format_2_checkbox = new QCheckBox(ui_text("use_format_2"), this);
    // Set before toggled is connected further down, so loading the stored format does not count as
    // a change and schedules no save.
    format_2_checkbox->setChecked(PreferencesView(app_settings).file_format() == 2);
    secure_shredding_passes_entry = new QLineEdit(QStringLiteral("0"), this);
    secure_shredding_passes_label =
        label_for(secure_shredding_passes_entry, "secure_shredding_passes");
    // Matches the delete box, which starts unchecked: toggle_shredding_options runs only when that
    // box changes, so the first state has to be set here.
    secure_shredding_passes_label->setEnabled(false);
    secure_shredding_passes_entry->setEnabled(false);

    layout->addWidget(compression_algo_label, row, 0);
    layout->addWidget(compression_algo_dropdown, row, 1);
    layout->addWidget(compression_level_label, row, 2);
    layout->addWidget(compression_level_entry, row++, 3);
    layout->addWidget(checksum_checkbox, row, 0, 1, 2);
    layout->addWidget(delete_original_checkbox, row++, 2, 1, 2);
    layout->addWidget(format_2_checkbox, row++, 0, 1, 2);
    layout->addWidget(secure_shredding_passes_label, row, 0);
    layout->addWidget(secure_shredding_passes_entry, row++, 1);

    connect(delete_original_checkbox, &QCheckBox::stateChanged, this,
            &EncryptTab::toggle_shredding_options);
    connect(format_2_checkbox, &QCheckBox::toggled, this, &EncryptTab::remember_file_format);
}

void EncryptTab::remember_file_format(bool format_2) {
    Preferences(app_settings).set_file_format(format_2 ? 2 : 1);
    if (main_window) main_window->schedule_settings_save(QStringLiteral("file_format"));
}

void EncryptTab::retranslate_ui() {
    CryptoPage::retranslate_ui();
    for (int i = 0; i < compression_algo_dropdown->count(); ++i) {
        // Only the text is replaced; the selection and the item data stay, so a language change
        // cannot alter the chosen compression.
        compression_algo_dropdown->setItemText(i, ui_text(COMPRESSIONS[i].first));
    }
    fit_to_items(compression_algo_dropdown);
    checksum_checkbox->setText(ui_text("file_integrity_check"));
    delete_original_checkbox->setText(ui_text("delete_original_after_encrypt"));
    format_2_checkbox->setText(ui_text("use_format_2"));
    delete_original_checkbox->setToolTip(ui_text("tooltip_delete_original"));
    recipients_radio_button->setText(ui_text("use_recipients"));
    recipients_radio_button->setAccessibleName(ui_text("use_recipients"));
    add_recipient_button->setText(ui_text("add_public_key"));
    remove_recipient_button->setText(ui_text("remove_recipient"));
}

void EncryptTab::set_password_rows_visible(bool visible) {
    CryptoPage::set_password_rows_visible(visible);
    password_strength_meter->setVisible(visible);
    confirm_password_label->setVisible(visible);
    confirm_password_entry->setVisible(visible);
}

void EncryptTab::toggle_shredding_options(int state) {
    const bool enabled = state == Qt::Checked;
    secure_shredding_passes_label->setEnabled(enabled);
    secure_shredding_passes_entry->setEnabled(enabled);
}

void EncryptTab::read_options(BatchParams& params) const {
    params.compression = static_cast<Compression>(compression_algo_dropdown->currentData().toInt());
    // "9" gives 9, while an empty field, "abc" and the initial "-1" all end up as -1 through the
    // fallback.
    params.compression_level = digits_value(compression_level_entry->text(), -1);
    params.perform_checksum = checksum_checkbox->isChecked();
    params.file_format = format_2_checkbox->isChecked() ? 2 : 1;
    params.delete_original = delete_original_checkbox->isChecked();
    // The passes field keeps its text while disabled, so the box decides: "3" counts as 3 with
    // deletion checked and as 0 without it.
    params.secure_shredding_passes =
        params.delete_original ? digits_value(secure_shredding_passes_entry->text(), 0) : 0;
}

// A mistyped password, with the original deleted afterwards, would lock the files away.
// A key struck out in the recipients' list stops the job until it is removed.
std::optional<QString> EncryptTab::refusal() const {
    if (recipients_radio_button->isChecked()) {
        for (int i = 0; i < recipients_list->count(); ++i) {
            const QListWidgetItem* item = recipients_list->item(i);
            if (!item->data(PROBLEM_ROLE).isValid()) continue;
            const QString path = item->data(Qt::UserRole).toString();
            // The problem was stored when the line was added, so the file is checked afresh: one
            // that has vanished since is reported as unreadable rather than with the older reason.
            const QFileInfo file(path);
            if (!file.isFile() || !file.isReadable()) return unreadable_recipient(path);
            return item->data(PROBLEM_ROLE).toString();
        }
        // Recipients need no password, so the confirmation below is not compared.
        return std::nullopt;
    }
    if (!password_radio_button->isChecked()) return std::nullopt;
    QString confirmation = confirm_password_entry->text();
    QString password = password_entry->text();
    // The result is kept in a bool so that both strings can be wiped before either return.
    const bool differ = confirmation != password;
    wipe(confirmation);
    wipe(password);
    if (differ) return ui_text("passwords_do_not_match");
    return std::nullopt;
}

std::unique_ptr<Worker> EncryptTab::make_worker(const BatchParams& params) const {
    // The worker is given the batch function and the parameters, and the caller becomes its owner.
    return std::make_unique<Worker>(run_batch_encryption, params, JobKind::Encryption);
}

QString EncryptTab::job_name() const { return tr("Encryption"); }

}  // namespace orvane
