#include "gui/pages/plugins_tab.h"

namespace orvane {

PluginsTab::PluginsTab(PluginManager& registry, AppSettings& settings, OrvaneEncryptorSuite* window,
                       QWidget* parent)
    : BaseTab(registry, settings, window, parent) {}

}  // namespace orvane
