#include "gui/pages/encrypt_tab.h"

#include <climits>
#include <utility>

#include "format/codecs.h"
#include "foundation/preferences.h"
#include "gui/labelled_field.h"
#include "gui/password_strength_meter.h"
#include "gui/qt_text.h"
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

// A field holding only the digits 0 to 9 gives its value (very long ones are capped); anything
// else, "-1" and "+3" included, gives `otherwise`.
int digits_value(const QString& text, int otherwise) {
    if (text.isEmpty()) return otherwise;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return otherwise;
    }
    bool fits = false;
    const int value = text.toInt(&fits);
    return fits ? value : INT_MAX;
}

}  // namespace

EncryptTab::EncryptTab(PluginManager& registry, AppSettings& settings, PageHost* window,
                       QWidget* parent)
    : CryptoPage(registry, settings, window, "encryption_algorithm", "encrypt_files", parent) {
    build_page();
}

// The strength meter right under the password, then the confirmation.
void EncryptTab::build_password_rows(int& row) {
    CryptoPage::build_password_rows(row);
    password_strength_meter = new PasswordStrengthMeter(password_entry, this);
    confirm_password_entry = new QLineEdit(this);
    confirm_password_entry->setEchoMode(QLineEdit::Password);
    layout->addWidget(password_strength_meter, row++, 1, 1, 3);
    confirm_password_label =
        add_labelled_row(layout, row++, confirm_password_entry, "confirm_password", 3);
}

// Compression, the integrity check, deleting the original and its shredding.
void EncryptTab::build_option_rows(int& row) {
    compression_algo_dropdown = new QComboBox(this);
    for (const auto& [key, compression] : COMPRESSIONS) {
        compression_algo_dropdown->addItem(ui_text(key), static_cast<int>(compression));
    }
    compression_algo_label = label_for(compression_algo_dropdown, "compression_algorithm");
    compression_level_entry = new QLineEdit(QStringLiteral("-1"), this);
    compression_level_label = label_for(compression_level_entry, "compression_level");
    checksum_checkbox = new QCheckBox(ui_text("file_integrity_check"), this);
    delete_original_checkbox = new QCheckBox(ui_text("delete_original_after_encrypt"), this);
    format_2_checkbox = new QCheckBox(ui_text("use_format_2"), this);
    format_2_checkbox->setChecked(PreferencesView(app_settings).file_format() == 2);
    secure_shredding_passes_entry = new QLineEdit(QStringLiteral("0"), this);
    secure_shredding_passes_label =
        label_for(secure_shredding_passes_entry, "secure_shredding_passes");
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
    delete_original_checkbox->setToolTip(ui_text("tooltip_delete_original"));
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
    params.compression_level = digits_value(compression_level_entry->text(), -1);
    params.perform_checksum = checksum_checkbox->isChecked();
    params.file_format = format_2_checkbox->isChecked() ? 2 : 1;
    params.delete_original = delete_original_checkbox->isChecked();
    params.secure_shredding_passes =
        params.delete_original ? digits_value(secure_shredding_passes_entry->text(), 0) : 0;
}

// A mistyped password, with the original deleted afterwards, would lock the files away.
std::optional<QString> EncryptTab::refusal() const {
    if (!password_radio_button->isChecked()) return std::nullopt;
    QString confirmation = confirm_password_entry->text();
    QString password = password_entry->text();
    const bool differ = confirmation != password;
    wipe(confirmation);
    wipe(password);
    if (differ) return ui_text("passwords_do_not_match");
    return std::nullopt;
}

std::unique_ptr<Worker> EncryptTab::make_worker(const BatchParams& params) const {
    return std::make_unique<Worker>(run_batch_encryption, params, JobKind::Encryption);
}

QString EncryptTab::job_name() const { return tr("Encryption"); }

}  // namespace orvane
