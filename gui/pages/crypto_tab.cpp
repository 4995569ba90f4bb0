#include "gui/pages/crypto_tab.h"

#include "gui/ui_text.h"
#include "plugin_host/plugin_manager.h"

namespace orvane {

CryptoTab::CryptoTab(PluginManager& registry, AppSettings& settings, OrvaneEncryptorSuite* window,
                     bool encrypt_mode, QWidget* parent)
    : BaseTab(registry, settings, window, parent),
      is_encrypt_mode(encrypt_mode),
      output_label(new QLabel(ui_text("output_folder"), this)),
      output_path_entry(new QLineEdit(this)),
      algo_label(new QLabel(ui_text(encrypt_mode ? "encryption_algorithm" : "decryption_algorithm"),
                            this)),
      algo_dropdown(new QComboBox(this)) {
    output_path_entry->setAccessibleName(accessible_name_of(output_label->text()));
    algo_dropdown->setAccessibleName(accessible_name_of(algo_label->text()));
    layout->addWidget(output_label, 1, 0);
    layout->addWidget(output_path_entry, 1, 1, 1, 2);
    layout->addWidget(algo_label, 2, 0);
    layout->addWidget(algo_dropdown, 2, 1, 1, 3);
    layout->setRowStretch(3, 1);
    update_plugin_options();
}

void CryptoTab::update_plugin_options() {
    const QString remembered = algo_dropdown->currentText();
    algo_dropdown->clear();
    const auto names = plugin_manager.get_available_plugins();
    if (names.empty()) return;
    for (const auto& name : names) algo_dropdown->addItem(QString::fromStdString(name));

    QString preferred;
    const auto stored = app_settings.find("default_encryption_algorithm");
    if (algo_dropdown->findText(remembered) >= 0) {
        preferred = remembered;
    } else if (stored != app_settings.end() && stored->is_string()) {
        preferred = QString::fromStdString(stored->get<std::string>());
    }
    const int index = algo_dropdown->findText(preferred);
    algo_dropdown->setCurrentIndex(index >= 0 ? index : 0);
}

}  // namespace orvane
