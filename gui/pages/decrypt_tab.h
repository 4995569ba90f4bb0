#pragma once

#include "gui/pages/crypto_tab.h"

namespace orvane {

class DecryptTab : public CryptoTab {
    Q_OBJECT

public:
    DecryptTab(PluginManager& registry, AppSettings& settings, PageHost* window,
               QWidget* parent = nullptr);
};

}  // namespace orvane
