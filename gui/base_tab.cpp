#include "gui/base_tab.h"

namespace orvane {

BaseTab::BaseTab(PluginManager& registry, AppSettings& settings, PageHost* window, QWidget* parent)
    : QWidget(parent),
      plugin_manager(registry),
      app_settings(settings),
      main_window(window),
      layout(new QGridLayout(this)) {}

void BaseTab::log(const QString& message, const QString& level) {
    if (main_window) main_window->log(message, level);
}

}  // namespace orvane
