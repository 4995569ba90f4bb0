/*
 * Drives the plugins page of a main window and checks that its list, the algorithm boxes of other
 * pages, the settings in memory and the settings file stay in step. Each test opens a window on
 * chosen plugin folders, toggles rows or presses reload, and compares the widgets with
 * `app_settings` and the file. Settings text has to be written before `open`, since the stored
 * states must show once the window is up. Memory and file are checked apart, because opening and
 * reloading may add to the first but must leave the second alone.
 */
#include "gui/pages/plugins_tab.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "gui/pages/decrypt_tab.h"
#include "gui/pages/encrypt_tab.h"
#include "gui/pages/generate_keys_tab.h"
#include "gui/pages/settings_tab.h"
#include "gui_fixture.h"
#include "page_helpers.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::items_of;
using testing::open_window_on;
using testing::panel_entries;
using testing::read_file;
using testing::status_of;
using testing::TempDir;

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class Plugins : public testing::GuiTest {
protected:
    // The window comes first, since `page` is borrowed from it and lives no longer than it does.
    void open(std::vector<fs::path> plugin_dirs = {ORVANE_PLUGIN_BUILD_DIR}) {
        window = open_window_on(&MainWindow::plugins_tab, std::move(plugin_dirs));
        page = window->plugins_tab;
    }

    // Names and check states of the list, as "name=1" or "name=0".
    std::vector<std::string> listed() const {
        std::vector<std::string> items;
        for (int i = 0; i < page->plugin_list_widget->count(); ++i) {
            const QListWidgetItem* item = page->plugin_list_widget->item(i);
            items.push_back(item->text().toStdString() +
                            (item->checkState() == Qt::Checked ? "=1" : "=0"));
        }
        return items;
    }

    // An exact match, so a name that is only part of another finds nothing. The result is null
    // when no row has the name; callers look the row up again after a reload instead of keeping a
    // pointer that a refill may invalidate.
    QListWidgetItem* item_named(const QString& name) const {
        const auto found = page->plugin_list_widget->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }

    std::unique_ptr<MainWindow> window;
    PluginsTab* page = nullptr;
};

TEST_F(Plugins, EveryLoadedPluginIsListedWithItsStoredStateWithoutWritingAnything) {
    // "Fernet" is loaded but off, "Gone" has no loaded plugin, and the other three plugins have no
    // entry. The list must therefore show one "=0", three "=1" and no row for "Gone".
    const std::string stored = R"({"enabled_plugins": {"Fernet": false, "Gone": true}})";
    write_settings_text(stored);
    open();
    EXPECT_EQ(page->plugin_list_widget->toolTip(),
              "Enable or disable encryption plugins. Changes are saved automatically.");
    std::vector<std::string> expected;
    for (const auto& [name, plugin] : window->plugin_manager.get_all_plugins()) {
        // Built in the plugin manager's own order, so the comparison below also requires the rows
        // to keep that order.
        expected.push_back(name + (name == "Fernet" ? "=0" : "=1"));
    }
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(listed(), expected);
    for (int i = 0; i < page->plugin_list_widget->count(); ++i) {
        EXPECT_TRUE(page->plugin_list_widget->item(i)->flags() & Qt::ItemIsUserCheckable);
    }

    // Names missing from the map are recorded in memory only; an entry of a plugin no longer
    // loaded stays.
    const AppSettings& enabled = window->app_settings["enabled_plugins"];
    EXPECT_EQ(enabled["Fernet"], false);
    EXPECT_EQ(enabled["Gone"], true);
    EXPECT_EQ(enabled["RSA"], true);
    // Compared as text, so even a rewrite with equal values but other spacing would fail here.
    EXPECT_EQ(read_file(settings_file()), stored);
    // Filling again runs no toggle handler.
    page->load_plugin_list();
    EXPECT_EQ(read_file(settings_file()), stored);
    EXPECT_TRUE(panel_entries(*window).empty());
}

TEST_F(Plugins, UncheckingRemovesTheNameFromEveryListButKeyGenerationAndSavesAtOnce) {
    open();
    // Reads the boxes afresh at each call, as a toggle changes their entries. The encrypt page
    // comes first, which `lists()[0]` below relies on.
    const auto lists = [this] {
        return std::vector<std::vector<std::string>>{
            items_of(window->encrypt_tab->algo_dropdown),
            items_of(window->decrypt_tab->algo_dropdown),
            items_of(window->settings_tab->default_encryption_algo_dropdown)};
    };
    const auto key_generation = items_of(window->generate_keys_tab->algo_dropdown);

    item_named("ChaCha20-Poly1305")->setCheckState(Qt::Unchecked);
    for (const auto& list : lists()) EXPECT_FALSE(contains(list, "ChaCha20-Poly1305"));
    // Another plugin must still be there, which rules out boxes that were merely emptied.
    EXPECT_TRUE(contains(lists()[0], "AES-256-CBC"));
    EXPECT_EQ(items_of(window->generate_keys_tab->algo_dropdown), key_generation);
    // Read straight after the toggle with no event loop in between, so the save has to be complete
    // when `setCheckState` returns.
    EXPECT_EQ(
        AppSettings::parse(read_file(settings_file()))["enabled_plugins"]["ChaCha20-Poly1305"],
        false);

    item_named("ChaCha20-Poly1305")->setCheckState(Qt::Checked);
    for (const auto& list : lists()) EXPECT_TRUE(contains(list, "ChaCha20-Poly1305"));
    EXPECT_EQ(
        AppSettings::parse(read_file(settings_file()))["enabled_plugins"]["ChaCha20-Poly1305"],
        true);
    EXPECT_EQ(panel_entries(*window),
              (std::vector<std::string>{"INFO Plugin 'ChaCha20-Poly1305' disabled.",
                                        "INFO Plugin 'ChaCha20-Poly1305' enabled."}));
}

TEST_F(Plugins, ReloadFollowsTheModulesOnDisk) {
    TempDir modules;
    // Of the four modules, Fernet is held back, so the window starts with three. Removing one and
    // adding one before the reload leaves three again.
    for (const auto& entry : fs::directory_iterator(ORVANE_PLUGIN_BUILD_DIR)) {
        if (entry.path().extension() == ".so" && entry.path().filename() != "fernet_plugin.so") {
            fs::copy_file(entry.path(), modules / entry.path().filename());
        }
    }
    open({modules.path()});
    ASSERT_NE(item_named("AES-256-CBC"), nullptr);
    ASSERT_EQ(item_named("Fernet"), nullptr);

    fs::remove(modules / "aes_plugin.so");
    // The copy gets another file name, yet the row is still looked up as "Fernet": the listed name
    // does not come from the file.
    fs::copy_file(fs::path(ORVANE_PLUGIN_BUILD_DIR) / "fernet_plugin.so", modules / "fernet.so");
    QTest::mouseClick(page->reload_button, Qt::LeftButton);
    EXPECT_EQ(item_named("AES-256-CBC"), nullptr);
    ASSERT_NE(item_named("Fernet"), nullptr);
    // No stored entry exists for this plugin, so it comes up enabled.
    EXPECT_EQ(item_named("Fernet")->checkState(), Qt::Checked);
    EXPECT_EQ(page->plugin_list_widget->count(), 3);
    for (const auto* box :
         {window->encrypt_tab->algo_dropdown, window->generate_keys_tab->algo_dropdown}) {
        EXPECT_FALSE(contains(items_of(box), "AES-256-CBC"));
        EXPECT_TRUE(contains(items_of(box), "Fernet"));
    }
    // The entry of the module that went stays.
    EXPECT_EQ(window->app_settings["enabled_plugins"]["AES-256-CBC"], true);
    EXPECT_EQ(window->app_settings["enabled_plugins"]["Fernet"], true);
    EXPECT_EQ(status_of(*window), "Plugins Reloaded");
    EXPECT_EQ(panel_entries(*window), std::vector<std::string>{"INFO Plugins reloaded from disk."});
    // Reloading writes nothing.
    EXPECT_FALSE(fs::exists(settings_file()));
}

TEST_F(Plugins, WithoutPluginsTheListIsEmptyAndReloadStillWorks) {
    // An explicit empty list replaces the default argument, which would load the build folder.
    open({});
    EXPECT_EQ(page->plugin_list_widget->count(), 0);
    page->reload_button->click();
    EXPECT_EQ(page->plugin_list_widget->count(), 0);
    EXPECT_EQ(status_of(*window), "Plugins Reloaded");
}

}  // namespace
}  // namespace orvane
