#pragma once

#include "gui/base_tab.h"

namespace orvane {

class AboutTab : public BaseTab {
    Q_OBJECT

public:
    AboutTab(PluginManager& registry, AppSettings& settings, OrvaneEncryptorSuite* window,
             QWidget* parent = nullptr);
};

}  // namespace orvane
