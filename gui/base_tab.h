#pragma once

#include <QGridLayout>
#include <QString>
#include <QWidget>

#include "foundation/app_settings.h"
#include "gui/page_host.h"

namespace orvane {

class PluginManager;

// The base of every page: the shared registry and settings, the host's services, and a grid
// that the page fills.
class BaseTab : public QWidget {
    Q_OBJECT

public:
    BaseTab(PluginManager& registry, AppSettings& settings, PageHost* window,
            QWidget* parent = nullptr);

    // Posts an entry to the window's log panel.
    void log(const QString& message, const QString& level = QStringLiteral("info"));

    // Sets the page's texts; every page has its own.
    virtual void retranslate_ui() = 0;
    virtual void update_plugin_options() {}

    PluginManager& plugin_manager;
    AppSettings& app_settings;
    PageHost* main_window;  // may be null for a page built on its own
    QGridLayout* layout;
};

}  // namespace orvane
