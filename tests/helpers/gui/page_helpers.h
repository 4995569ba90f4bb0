#pragma once

#include <QComboBox>
#include <QStatusBar>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/log_viewer.h"
#include "gui/main_window.h"

namespace orvane::testing {

// A shown window over the given plugin folders (none unless a test asks for them), on the page
// of `slot` (`&MainWindow::plugins_tab`).
template <class Page>
std::unique_ptr<MainWindow> open_window_on(PageSlot<Page> MainWindow::*slot,
                                           std::vector<std::filesystem::path> plugin_dirs = {}) {
    auto window = std::make_unique<MainWindow>(std::move(plugin_dirs));
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->show_page((*window).*slot);
    return window;
}

inline std::vector<std::string> items_of(const QComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
    return items;
}

// The log panel's entries as "LEVEL message".
inline std::vector<std::string> panel_entries(const MainWindow& window) {
    std::vector<std::string> entries;
    for (const auto& entry : window.log_viewer->log_entries) {
        entries.push_back((entry.level + " " + entry.message).toStdString());
    }
    return entries;
}

inline std::string status_of(const MainWindow& window) {
    return window.statusBar()->currentMessage().toStdString();
}

// The permission bits of a file.
inline unsigned mode_of(const std::filesystem::path& path) {
    return static_cast<unsigned>(std::filesystem::status(path).permissions() &
                                 std::filesystem::perms::mask);
}

}  // namespace orvane::testing
