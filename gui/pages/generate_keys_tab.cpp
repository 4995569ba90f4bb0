#include "gui/pages/generate_keys_tab.h"

namespace orvane {

GenerateKeysTab::GenerateKeysTab(KeyManager& keys, PluginManager& registry, AppSettings& settings,
                                 OrvaneEncryptorSuite* window, QWidget* parent)
    : BaseTab(registry, settings, window, parent), key_manager(keys) {}

}  // namespace orvane
