#include "gui/pages/encrypt_tab.h"

namespace orvane {

EncryptTab::EncryptTab(PluginManager& registry, AppSettings& settings, PageHost* window,
                       QWidget* parent)
    : CryptoTab(registry, settings, window, true, parent) {
    retranslate_ui();
}

}  // namespace orvane
