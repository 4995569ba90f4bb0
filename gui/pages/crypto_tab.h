#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "gui/base_tab.h"

namespace orvane {

// The Encrypt and Decrypt pages: one class in two modes.
class CryptoTab : public BaseTab {
    Q_OBJECT

public:
    CryptoTab(PluginManager& registry, AppSettings& settings, OrvaneEncryptorSuite* window,
              bool is_encrypt_mode, QWidget* parent = nullptr);

    // Refills the algorithm list with the enabled plugins, keeping the shown name when it is still
    // offered, else the stored default algorithm, else the first.
    void update_plugin_options() override;

    const bool is_encrypt_mode;
    QLabel* output_label;
    QLineEdit* output_path_entry;
    QLabel* algo_label;
    QComboBox* algo_dropdown;
};

}  // namespace orvane
