#include "gui/pages/decrypt_tab.h"

namespace orvane {

DecryptTab::DecryptTab(PluginManager& registry, AppSettings& settings, PageHost* window,
                       QWidget* parent)
    : CryptoTab(registry, settings, window, false, parent) {
    retranslate_ui();
}

}  // namespace orvane
