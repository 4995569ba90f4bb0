#pragma once

#include "gui/pages/crypto_tab.h"

namespace orvane {

class EncryptTab : public CryptoTab {
    Q_OBJECT

public:
    EncryptTab(PluginManager& registry, AppSettings& settings, PageHost* window,
               QWidget* parent = nullptr);
};

}  // namespace orvane
