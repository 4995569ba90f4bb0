#include "gui/pages/about_tab.h"

namespace orvane {

AboutTab::AboutTab(PluginManager& registry, AppSettings& settings, OrvaneEncryptorSuite* window,
                   QWidget* parent)
    : BaseTab(registry, settings, window, parent) {}

}  // namespace orvane
