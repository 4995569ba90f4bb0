#pragma once

#include "gui/base_tab.h"

namespace orvane {

class PluginsTab : public BaseTab {
    Q_OBJECT

public:
    PluginsTab(PluginManager& registry, AppSettings& settings, OrvaneEncryptorSuite* window,
               QWidget* parent = nullptr);
};

}  // namespace orvane
