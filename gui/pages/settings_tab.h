#pragma once

#include "gui/base_tab.h"

namespace orvane {

class SettingsTab : public BaseTab {
    Q_OBJECT

public:
    SettingsTab(PluginManager& registry, AppSettings& settings, OrvaneEncryptorSuite* window,
                QWidget* parent = nullptr);

    // Refills the default-algorithm list; the window calls it after every plugin change.
    void update_default_encryption_algo_options();
};

}  // namespace orvane
