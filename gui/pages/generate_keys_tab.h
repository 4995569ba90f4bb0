#pragma once

#include "gui/base_tab.h"

namespace orvane {

class KeyManager;

class GenerateKeysTab : public BaseTab {
    Q_OBJECT

public:
    GenerateKeysTab(KeyManager& keys, PluginManager& registry, AppSettings& settings,
                    OrvaneEncryptorSuite* window, QWidget* parent = nullptr);

    KeyManager& key_manager;
};

}  // namespace orvane
