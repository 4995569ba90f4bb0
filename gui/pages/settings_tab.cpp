#include "gui/pages/settings_tab.h"

namespace orvane {

SettingsTab::SettingsTab(PluginManager& registry, AppSettings& settings,
                         OrvaneEncryptorSuite* window, QWidget* parent)
    : BaseTab(registry, settings, window, parent) {}

void SettingsTab::update_default_encryption_algo_options() {}

}  // namespace orvane
