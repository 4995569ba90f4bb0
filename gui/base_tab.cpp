#include "gui/base_tab.h"

#include "gui/main_window.h"

namespace orvane {

BaseTab::BaseTab(PluginManager& registry, AppSettings& settings, OrvaneEncryptorSuite* window,
                 QWidget* parent)
    : QWidget(parent),
      plugin_manager(registry),
      app_settings(settings),
      main_window(window),
      layout(new QGridLayout(this)) {}

void BaseTab::log(const QString& message, const QString& level) {
    if (main_window) emit main_window->log_signal(message, level);
}

}  // namespace orvane
