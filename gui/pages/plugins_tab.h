#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "gui/base_tab.h"

namespace orvane {

// Lists every loaded plugin with a check box that enables or disables it, and reloads the
// plugins from disk. Every change is written to the settings file at once.
class PluginsTab : public BaseTab {
    Q_OBJECT

public:
    PluginsTab(PluginManager& registry, AppSettings& settings, PageHost* window,
               QWidget* parent = nullptr);

    void retranslate_ui() override;

    // Fills the list from the registry. A plugin without an entry in "enabled_plugins" is
    // recorded there as enabled, in memory only.
    void load_plugin_list();
    void on_plugin_status_changed(QListWidgetItem* item);
    void reload_plugins();

    QListWidget* plugin_list_widget;
    QLabel* plugins_label;
    QPushButton* reload_button;
};

}  // namespace orvane
