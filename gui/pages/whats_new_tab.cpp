#include "gui/pages/whats_new_tab.h"

namespace orvane {

WhatsNewTab::WhatsNewTab(PluginManager& registry, AppSettings& settings,
                         OrvaneEncryptorSuite* window, QWidget* parent)
    : BaseTab(registry, settings, window, parent) {}

}  // namespace orvane
