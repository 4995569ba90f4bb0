#include "gui/pages/key_management_tab.h"

namespace orvane {

KeyManagementTab::KeyManagementTab(KeyManager& keys, PluginManager& registry, AppSettings& settings,
                                   OrvaneEncryptorSuite* window, QWidget* parent)
    : BaseTab(registry, settings, window, parent), key_manager(keys) {}

void KeyManagementTab::load_keys() {}

}  // namespace orvane
