#pragma once

#include "gui/base_tab.h"

namespace orvane {

class WhatsNewTab : public BaseTab {
    Q_OBJECT

public:
    WhatsNewTab(PluginManager& registry, AppSettings& settings, OrvaneEncryptorSuite* window,
                QWidget* parent = nullptr);
};

}  // namespace orvane
