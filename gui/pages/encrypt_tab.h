#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <vector>

#include "gui/pages/crypto_page.h"

namespace orvane {

class PasswordStrengthMeter;

// The Encrypt page: the shared rows, with the password's strength and its confirmation under it,
// and the options only encryption has (compression, the integrity check, deleting the original).
class EncryptTab : public CryptoPage {
    Q_OBJECT

public:
    EncryptTab(PluginManager& registry, AppSettings& settings, PageHost* window,
               QWidget* parent = nullptr);

    void retranslate_ui() override;
    void toggle_shredding_options(int state);
    // The check box is remembered in the settings file as `file_format`.
    void remember_file_format(bool format_2);
    // Asks for a key file (through the dialog seam) and adds it to the recipients.
    void browse_recipient();
    // Adds the key file to the recipients unless it or its key is there already; remembered.
    void add_recipient(const QString& path);
    // Removes the selected recipient; remembered.
    void remove_selected_recipient();
    // The recipients' key files, in the order shown.
    std::vector<std::string> recipient_paths() const;

    // Seals format 2 pairs for the listed keys instead of a password or key file.
    QRadioButton* recipients_radio_button = nullptr;
    QLabel* recipients_label = nullptr;
    // One line per key, "{file name}  {first 16 hex digits of its id}"; the item's data is the
    // path, and a key that cannot be used is struck out with the reason as its tooltip.
    QListWidget* recipients_list = nullptr;
    QPushButton* add_recipient_button = nullptr;
    QPushButton* remove_recipient_button = nullptr;

    PasswordStrengthMeter* password_strength_meter = nullptr;
    QLabel* confirm_password_label = nullptr;
    QLineEdit* confirm_password_entry = nullptr;
    QLabel* compression_algo_label = nullptr;
    // Each entry's data is the compression it stands for, which is what the job is given.
    QComboBox* compression_algo_dropdown = nullptr;
    QLabel* compression_level_label = nullptr;
    QLineEdit* compression_level_entry = nullptr;
    QCheckBox* checksum_checkbox = nullptr;
    QCheckBox* delete_original_checkbox = nullptr;
    // Format 2: any file size, metadata sealed under the key.
    QCheckBox* format_2_checkbox = nullptr;
    QLabel* secure_shredding_passes_label = nullptr;
    QLineEdit* secure_shredding_passes_entry = nullptr;

protected:
    void add_key_choices(QHBoxLayout& choice) override;
    void on_key_choice(QAbstractButton* button) override;
    KeyChoice read_key_choice() const override;
    void build_password_rows(int& row) override;
    void build_option_rows(int& row) override;
    void set_password_rows_visible(bool visible) override;
    void read_options(BatchParams& params) const override;
    std::optional<QString> refusal() const override;
    std::unique_ptr<Worker> make_worker(const BatchParams& params) const override;
    QString job_name() const override;

private:
    void build_recipient_rows(int& row);
    void set_recipient_rows_visible(bool visible);
    // Reads the key through the core and shows it, or why it cannot be used.
    void append_recipient_item(const QString& path);
    void remember_recipients();

    // The format 2 box as the user left it, while recipients force it on.
    bool format_2_before_recipients_ = false;
    bool recipients_chosen_ = false;
};

}  // namespace orvane
