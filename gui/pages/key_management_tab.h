#pragma once

#include "gui/base_tab.h"

namespace orvane {

class KeyManager;

class KeyManagementTab : public BaseTab {
    Q_OBJECT

public:
    KeyManagementTab(KeyManager& keys, PluginManager& registry, AppSettings& settings,
                     OrvaneEncryptorSuite* window, QWidget* parent = nullptr);

    // Reloads the list of stored keys; the Generate Keys page calls it after saving a key.
    void load_keys();

    KeyManager& key_manager;
};

}  // namespace orvane
