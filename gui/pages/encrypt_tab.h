#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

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
    void build_password_rows(int& row) override;
    void build_option_rows(int& row) override;
    void set_password_rows_visible(bool visible) override;
    void read_options(BatchParams& params) const override;
    std::optional<QString> refusal() const override;
    std::unique_ptr<Worker> make_worker(const BatchParams& params) const override;
    QString job_name() const override;
};

}  // namespace orvane
