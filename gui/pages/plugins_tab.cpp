/*
 * Shows the registry's plugins as checkable items and passes each tick or untick back to it.
 * load_plugin_list rebuilds the items with the list's signals blocked, so that only later changes
 * reach on_plugin_status_changed. Switching a plugin and reloading from disk both tell the window
 * through plugins_changed, after the registry has been updated. The window may be null, and then
 * only the registry, the list and the log are served.
 */
#include "gui/pages/plugins_tab.h"

#include <QSignalBlocker>

#include "gui/labelled_field.h"
#include "gui/qt_text.h"
#include "gui/ui_text.h"
#include "plugin_host/plugin_manager.h"

namespace orvane {

PluginsTab::PluginsTab(PluginManager& registry, AppSettings& settings, PageHost* window,
                       QWidget* parent)
    : BaseTab(registry, settings, window, parent),
      plugin_list_widget(new QListWidget(this)),
      plugins_label(label_for_text(plugin_list_widget, tr("Available Encryption Plugins:"))),
      reload_button(new QPushButton(tr("Reload Plugins from Disk"), this)) {
    layout->addWidget(plugins_label, 0, 0);
    layout->addWidget(plugin_list_widget, 1, 0);
    layout->addWidget(reload_button, 2, 0);
    connect(plugin_list_widget, &QListWidget::itemChanged, this,
            &PluginsTab::on_plugin_status_changed);
    connect(reload_button, &QPushButton::clicked, this, &PluginsTab::reload_plugins);

    retranslate_ui();
    load_plugin_list();
}

void PluginsTab::retranslate_ui() {
    plugins_label->setText(tr("Available Encryption Plugins:"));
    plugin_list_widget->setAccessibleName(accessible_name_of(plugins_label->text()));
    plugin_list_widget->setToolTip(ui_text("plugins_enable_disable"));
    reload_button->setText(tr("Reload Plugins from Disk"));
}

void PluginsTab::load_plugin_list() {
    // Keeps itemChanged from reaching on_plugin_status_changed while the list is filled, so a
    // refill is never taken for the user's choice. The block ends with the function.
    const QSignalBlocker quiet(plugin_list_widget);
    plugin_list_widget->clear();

    for (const auto& [name, is_enabled] : plugin_manager.get_plugin_states()) {
        auto* item = new QListWidgetItem(qt_text(name));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(is_enabled ? Qt::Checked : Qt::Unchecked);
        plugin_list_widget->addItem(item);
    }
}

void PluginsTab::on_plugin_status_changed(QListWidgetItem* item) {
    const bool is_enabled = item->checkState() == Qt::Checked;
    // The item's text doubles as the plugin's key in the registry, so it must stay the bare name,
    // without decoration or translation.
    const QString name = item->text();
    plugin_manager.set_plugin_status(std_text(name), is_enabled);
    log(is_enabled ? tr("Plugin '%1' enabled.").arg(name) : tr("Plugin '%1' disabled.").arg(name));
    if (!main_window) return;
    main_window->plugins_changed();
    // A failed save does not undo the switch made above; it only adds an error to the log.
    if (!main_window->save_settings()) {
        log(tr("Could not write %1 to the settings file; the application log says why.")
                .arg(QStringLiteral("enabled_plugins")),
            "error");
    }
}

void PluginsTab::reload_plugins() {
    // The registry must reload before the list is rebuilt from its states, and the window is told
    // last, when both are up to date.
    plugin_manager.load_plugins();
    load_plugin_list();
    log(tr("Plugins reloaded from disk."));
    if (!main_window) return;
    main_window->plugins_changed();
    main_window->show_status_message(ui_text("plugins_reloaded"), 3000);
}

}  // namespace orvane
