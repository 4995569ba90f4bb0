#pragma once

#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "gui/base_tab.h"

namespace orvane {

// The logo, the product's name, version and developer, and two contact buttons.
class AboutTab : public BaseTab {
    Q_OBJECT

public:
    AboutTab(PluginManager& registry, AppSettings& settings, PageHost* window,
             QWidget* parent = nullptr);

    // Sets the page's texts in the language shown: while it is built, and at every change.
    void retranslate_ui() override;

    // Shows the image scaled to 128 pixels high; a missing or unreadable file leaves no picture.
    void load_logo(const std::filesystem::path& path);

    QLabel* logo_label;
    QLabel* app_name_label;
    QLabel* version_label;
    QLabel* developer_label;
    QPushButton* github_button;
    QPushButton* email_button;
};

}  // namespace orvane
