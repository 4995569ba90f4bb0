/*
 * Fills temporary folders with prebuilt test modules, opens a PluginManager on them and checks
 * which plugins it lists, what it logs and what it writes to "enabled_plugins". The manager works
 * on the settings object it is given, so tests read its changes straight from their own variable.
 * Modules are loaded in the constructor and again by load_plugins(), so a LogCapture comes before
 * the manager. The order in which a folder lists its files is not fixed; tests with several
 * modules in one folder therefore derive the expected order from what was loaded instead of
 * writing it down.
 */
#include "plugin_host/plugin_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "foundation/settings_file.h"
#include "test_support.h"

namespace orvane {
namespace {

using testing::LogCapture;
using testing::TempDir;
using testing::write_file;

using Names = std::vector<std::string>;

// Returns the names in list order and checks on the way that the name an entry is filed under is
// the plugin's own. The check does not abort, so the full list still comes back.
Names names_of(const PluginList& plugins) {
    Names names;
    for (const auto& [name, plugin] : plugins) {
        EXPECT_EQ(plugin->name, name);
        names.push_back(name);
    }
    return names;
}

// Each case gets its own plugins folder holding copies of the wanted test modules.
class PluginRegistry : public ::testing::Test {
protected:
    // Copies a test module into the folder, under another file name if one is given. The folder is
    // created here and not by the fixture, so a test that installs nothing has none.
    void install(const std::string& module, const std::string& as = "") {
        std::filesystem::create_directories(plugins);
        std::filesystem::copy_file(
            std::filesystem::path(ORVANE_TEST_MODULES_DIR) / (module + ".so"),
            plugins / (as.empty() ? module + ".so" : as),
            std::filesystem::copy_options::overwrite_existing);
    }

    TempDir dir;
    // Uses dir, so it must remain declared after it.
    std::filesystem::path plugins = dir / "plugins";
    AppSettings settings = default_settings();
};

TEST_F(PluginRegistry, MissingFolderYieldsNothingAndIsNotCreated) {
    LogCapture log;
    PluginManager manager(settings, {plugins});
    EXPECT_FALSE(std::filesystem::exists(plugins));
    EXPECT_TRUE(manager.get_all_plugins().empty());
    EXPECT_TRUE(manager.get_available_plugins().empty());
    // The entry is an empty object, not null, even with no plugin to record.
    EXPECT_EQ(settings["enabled_plugins"], AppSettings::object());
    EXPECT_TRUE(log.records().empty());
}

TEST_F(PluginRegistry, LoadsGoodModulesAndPassesOverTheRestQuietly) {
    // Besides two good modules the folder holds one without a factory, one whose file name rules
    // it out, one whose extension is ".disabled" rather than ".so", a folder and a text file. None
    // of the last five may leave a message.
    install("good_alpha");
    install("good_beta");
    install("no_factory");
    install("__hidden");
    install("good_alpha", "alpha.so.disabled");
    std::filesystem::create_directory(plugins / "notes");
    write_file(plugins / "readme.txt", "not a module");

    LogCapture log;
    PluginManager manager(settings, {plugins});
    const Names loaded = names_of(manager.get_all_plugins());
    EXPECT_EQ(loaded.size(), 2u);
    // Compared without regard to order, as either module may be loaded first.
    EXPECT_TRUE(std::is_permutation(loaded.begin(), loaded.end(), Names{"Alpha", "Beta"}.begin()));
    // One record per plugin, in loading order.
    Names expected_records;
    // Built from the order actually loaded, so the exact comparison below also shows that the
    // other entries logged nothing.
    for (const auto& name : loaded) expected_records.push_back("INFO - Loaded plugin: " + name);
    EXPECT_EQ(log.records(), expected_records);

    const auto& alpha =
        *std::find_if(manager.get_all_plugins().begin(), manager.get_all_plugins().end(),
                      [](const auto& entry) { return entry.first == "Alpha"; });
    // Reading an attribute and calling a method shows that the object is usable, not just listed.
    EXPECT_EQ(std::get<long long>(alpha.second->key_length), 256);
    EXPECT_EQ(std::get<std::string>(alpha.second->generate_key()), "none");
}

TEST_F(PluginRegistry, FailingModuleIsLoggedAndTheOthersStillLoad) {
    struct Case {
        std::string module;
        std::string reason;  // the whole reason, or a part of the loader's text when quoted
        // The system's loader puts its own words around the symbol name, so for such a case a part
        // of the message is looked for instead of the whole.
        bool loader_text;
    };
    const std::vector<Case> cases = {
        {"fails_loading", "undefined symbol: orvane_missing_symbol", true},
        {"throws_in_factory", "boom", false},
        {"null_factory", "the module created no plugin object", false},
        {"nameless", "the plugin has no name", false},
    };
    for (const auto& c : cases) {
        // Clears the module of the previous row, whose error would otherwise be counted again.
        std::filesystem::remove_all(plugins);
        install("good_beta");
        install(c.module);
        LogCapture log;
        PluginManager manager(settings, {plugins});
        EXPECT_EQ(names_of(manager.get_all_plugins()), Names{"Beta"}) << c.module;

        const auto records = log.records();
        // rfind with position 0 can match at the very start only, which makes it a test for a
        // prefix.
        const auto errors = std::count_if(records.begin(), records.end(), [](const auto& r) {
            return r.rfind("ERROR - ", 0) == 0;
        });
        EXPECT_EQ(errors, 1) << c.module;
        // One error for the bad module and one line for "Beta"; a third record would mean that
        // something was reported twice.
        EXPECT_EQ(records.size(), 2u) << c.module;
        const std::string error = *std::find_if(records.begin(), records.end(), [](const auto& r) {
            return r.rfind("ERROR - ", 0) == 0;
        });
        const std::string prefix = "ERROR - Failed to load plugin '" + c.module + ".so': ";
        if (c.loader_text) {
            EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, prefix + c.reason);
        }
        EXPECT_NE(std::find(records.begin(), records.end(), "INFO - Loaded plugin: Beta"),
                  records.end());
    }
}

// Code anyone but the user or root could have changed never runs in our process: the module or
// the folder it really lies in owned by someone else or open to writing by group or others.
TEST_F(PluginRegistry, ModulesOthersCouldChangeAreSkippedWithAWarning) {
    namespace fs = std::filesystem;
    const fs::path module = plugins / "good_alpha.so";
    const fs::path open_folder = dir / "open";
    // A trusted folder searched after the one under test, to show the registry goes on.
    const fs::path trusted = dir / "trusted";
    fs::create_directories(trusted);
    fs::copy_file(fs::path(ORVANE_TEST_MODULES_DIR) / "good_beta.so", trusted / "good_beta.so");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string why;
        // Giving a file to another user takes root rights, so that row is passed over for anyone
        // else.
        bool only_as_root = false;
    };
    // The modes differ in the bit under test: 0775 lets the group write, 0757 lets others write.
    // For the link, the blame falls on the folder that holds the real file, not on the one that
    // holds the link. The actions run later, after the module has been installed afresh.
    const Case cases[] = {
        {"group-writable module", [&] { fs::permissions(module, fs::perms(0775)); },
         "group or others may change it"},
        {"world-writable module", [&] { fs::permissions(module, fs::perms(0757)); },
         "group or others may change it"},
        {"world-writable folder", [&] { fs::permissions(plugins, fs::perms(0777)); },
         "group or others may change its folder " + plugins.string()},
        {"link into an open folder",
         [&] {
             fs::create_directories(open_folder);
             fs::rename(module, open_folder / "good_alpha.so");
             fs::permissions(open_folder, fs::perms(0775));
             // The link takes over the module's old path, so the warning names that path while its
             // reason names the open folder.
             fs::create_symlink(open_folder / "good_alpha.so", module);
         },
         "group or others may change its folder " + open_folder.string()},
        {"module of another user",
         [&] {
             if (::chown(module.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown";
         },
         "it belongs to another user (uid 65534)", true},
    };
    for (const Case& c : cases) {
        if (c.only_as_root && ::geteuid() != 0) continue;
        // Earlier rows leave changed modes, a moved file or a link behind, so both folders are
        // made anew.
        fs::remove_all(plugins);
        fs::remove_all(open_folder);
        install("good_alpha");
        c.arrange();
        LogCapture log;
        PluginManager manager(settings, {plugins, trusted});
        EXPECT_EQ(names_of(manager.get_all_plugins()), Names{"Beta"}) << c.what;
        // The full order can be written down here: the tested folder comes first and yields the
        // warning, then the second folder yields "Beta".
        EXPECT_EQ(log.records(),
                  (Names{"WARNING - Skipped plugin " + module.string() + ": " + c.why + ".",
                         "INFO - Loaded plugin: Beta"}))
            << c.what;
    }
}

TEST_F(PluginRegistry, LaterPluginWithATakenNameReplacesTheEarlierInItsPlace) {
    install("good_alpha");
    install("duplicate_alpha");
    install("good_beta");
    LogCapture log;
    PluginManager manager(settings, {plugins});

    // The records give the loading order; each name sits where it was first loaded.
    Names first_seen;
    for (const auto& record : log.records()) {
        const std::string prefix = "INFO - Loaded plugin: ";
        ASSERT_EQ(record.rfind(prefix, 0), 0u) << record;
        const std::string name = record.substr(prefix.size());
        // Keeps the first occurrence of a name: records for Alpha, Beta, Alpha give the list
        // Alpha, Beta, which is where the replaced plugin has to sit.
        if (std::find(first_seen.begin(), first_seen.end(), name) == first_seen.end()) {
            first_seen.push_back(name);
        }
    }
    // Both modules named "Alpha" are reported as loaded, although one of them ends up replaced.
    EXPECT_EQ(log.records().size(), 3u);
    EXPECT_EQ(names_of(manager.get_all_plugins()), first_seen);
    EXPECT_EQ(std::count(first_seen.begin(), first_seen.end(), "Alpha"), 1);

    // The object that stays comes from whichever of the two files the folder lists later.
    Names listing;
    // Walks the unchanged folder a second time to learn which of the two files came later.
    for (const auto& entry : std::filesystem::directory_iterator(plugins)) {
        listing.push_back(entry.path().filename().string());
    }
    // Compares positions in the listing; true if duplicate_alpha.so comes after good_alpha.so.
    const bool duplicate_last = std::find(listing.begin(), listing.end(), "duplicate_alpha.so") >
                                std::find(listing.begin(), listing.end(), "good_alpha.so");
    const auto& alpha =
        *std::find_if(manager.get_all_plugins().begin(), manager.get_all_plugins().end(),
                      [](const auto& entry) { return entry.first == "Alpha"; });
    EXPECT_EQ(alpha.second->cipher_mode, duplicate_last ? "Second" : "Test");
}

TEST_F(PluginRegistry, UserFolderAddsPluginsButCannotTakeAShippedName) {
    install("good_alpha");
    const std::filesystem::path user_plugins = dir / "user" / "plugins";
    std::filesystem::create_directories(user_plugins);
    for (const char* module : {"duplicate_alpha", "good_beta"}) {
        std::filesystem::copy_file(
            std::filesystem::path(ORVANE_TEST_MODULES_DIR) / (std::string(module) + ".so"),
            user_plugins / (std::string(module) + ".so"));
    }
    LogCapture log;
    PluginManager manager(settings, {plugins, user_plugins});

    // With one module in the first folder, and one accepted from the second, the order is fixed
    // and can be spelled out.
    EXPECT_EQ(names_of(manager.get_all_plugins()), (Names{"Alpha", "Beta"}));
    // "Test" is the mode of good_alpha. Within one folder the later plugin would win, but a later
    // folder cannot replace a name from the first.
    EXPECT_EQ(manager.get_all_plugins().front().second->cipher_mode, "Test");
    const auto records = log.records();
    // Searched for and not compared by position, because the second folder may list its two
    // modules in either order.
    EXPECT_NE(std::find(records.begin(), records.end(),
                        "ERROR - Failed to load plugin 'duplicate_alpha.so': the name 'Alpha' is "
                        "taken by a plugin installed with the program"),
              records.end());
}

TEST_F(PluginRegistry, EveryPluginCountsAsEnabledUntilSwitchedOff) {
    install("good_alpha");
    install("good_beta");
    PluginManager manager(settings, {plugins});
    const Names loaded = names_of(manager.get_all_plugins());

    EXPECT_EQ(manager.get_available_plugins(), loaded);
    AppSettings recorded = AppSettings::object();
    // Plugins without an entry are written down as enabled, in the order they were loaded.
    for (const auto& name : loaded) recorded[name] = true;
    EXPECT_EQ(settings["enabled_plugins"], recorded);

    manager.set_plugin_status("Alpha", false);
    // A name that no loaded plugin has is recorded as well, yet it does not show up among the
    // available plugins.
    manager.set_plugin_status("Elsewhere", true);
    EXPECT_EQ(manager.get_available_plugins(), Names{"Beta"});
    // Switching a plugin off takes it from the available list only; it stays loaded.
    EXPECT_EQ(names_of(manager.get_all_plugins()), loaded);
    recorded["Alpha"] = false;  // keeps its place
    recorded["Elsewhere"] = true;
    EXPECT_EQ(settings["enabled_plugins"], recorded);

    manager.set_plugin_status("Alpha", true);
    EXPECT_EQ(manager.get_available_plugins(), loaded);
    // The other members of the settings are never touched.
    AppSettings others = settings;
    others.erase("enabled_plugins");
    AppSettings defaults = default_settings();
    defaults.erase("enabled_plugins");
    EXPECT_EQ(others, defaults);
}

TEST_F(PluginRegistry, EntriesOfMissingPluginsStayAndNewPluginsGoLast) {
    install("good_alpha");
    settings["enabled_plugins"] = {{"Gone", true}};
    PluginManager manager(settings, {plugins});
    EXPECT_EQ(manager.get_available_plugins(), Names{"Alpha"});
    // The text shows the order too: the entry without a module stays in front and the new plugin
    // is added behind it.
    EXPECT_EQ(settings["enabled_plugins"].dump(), R"({"Gone":true,"Alpha":true})");

    // A module that arrives after the user switched another one off is on when first seen.
    manager.set_plugin_status("Alpha", false);
    install("good_beta", "late.so");
    // Scans the folder again. "Alpha" stays off, because its recorded state outlives the reload,
    // and "Beta" has no entry yet and starts as enabled.
    manager.load_plugins();
    EXPECT_EQ(manager.get_available_plugins(), Names{"Beta"});
    EXPECT_EQ(settings["enabled_plugins"].dump(), R"({"Gone":true,"Alpha":false,"Beta":true})");
}

TEST_F(PluginRegistry, StatesListEveryLoadedPluginInLoadingOrderAndRecordNewOnes) {
    install("good_alpha");
    install("good_beta");
    // An entry that is not true, a hand-edited one included, counts as disabled.
    settings["enabled_plugins"] = {{"Gone", true}, {"Beta", "yes"}};
    PluginManager manager(settings, {plugins});
    using States = std::vector<std::pair<std::string, bool>>;
    const Names loaded = names_of(manager.get_all_plugins());
    States expected;
    // "Alpha" has no entry and so starts enabled; "Beta" has the text "yes", which is not the
    // value true.
    for (const auto& name : loaded) expected.emplace_back(name, name == "Alpha");
    EXPECT_EQ(manager.get_plugin_states(), expected);
    // Reading the states adds what is missing but does not correct "yes"; that value stays until
    // the status is set.
    EXPECT_EQ(settings["enabled_plugins"].dump(), R"({"Gone":true,"Beta":"yes","Alpha":true})");

    manager.set_plugin_status("Alpha", false);
    manager.set_plugin_status("Beta", true);
    // The binding is a reference, so this changes the expected list itself: now "Beta" is on and
    // "Alpha" off.
    for (auto& [name, enabled] : expected) enabled = name == "Beta";
    EXPECT_EQ(manager.get_plugin_states(), expected);
}

TEST_F(PluginRegistry, SettingsWithoutAUsableEntryGetAFreshOne) {
    install("good_beta");
    // The starting points are null settings, settings without the entry, and two whose entry is
    // not an object.
    for (AppSettings start :
         {AppSettings(), AppSettings::object(), AppSettings{{"enabled_plugins", {"Beta"}}},
          AppSettings{{"enabled_plugins", nullptr}}}) {
        settings = start;
        PluginManager manager(settings, {plugins});
        EXPECT_EQ(manager.get_available_plugins(), Names{"Beta"}) << start.dump();
        // The whole text is compared, so it also shows that no other default settings were filled
        // in.
        EXPECT_EQ(settings.dump(), R"({"enabled_plugins":{"Beta":true}})") << start.dump();
    }
    settings = AppSettings();
    PluginManager manager(settings, {plugins});
    // Setting a status is the first call here, so it has to create the entry by itself.
    manager.set_plugin_status("Beta", false);
    EXPECT_EQ(settings.dump(), R"({"enabled_plugins":{"Beta":false}})");
}

TEST_F(PluginRegistry, ReloadReadsTheModulesAsTheyNowAre) {
    install("good_alpha", "cipher.so");
    PluginManager manager(settings, {plugins});
    EXPECT_EQ(names_of(manager.get_all_plugins()), Names{"Alpha"});

    // Removed before the copy so that a new file is created. Copying over the old one would change
    // the content of a file that is still loaded.
    std::filesystem::remove(plugins / "cipher.so");
    install("good_beta", "cipher.so");
    // The path is the same as before but the module is another one, so a library remembered by its
    // path would wrongly give "Alpha" again.
    manager.load_plugins();
    EXPECT_EQ(names_of(manager.get_all_plugins()), Names{"Beta"});

    std::filesystem::remove(plugins / "cipher.so");
    manager.load_plugins();
    // A reload starts from an empty list; a plugin whose file has gone does not linger.
    EXPECT_TRUE(manager.get_all_plugins().empty());
}

TEST_F(PluginRegistry, PluginObjectKeepsItsModuleLoaded) {
    install("good_alpha");
    // Declared outside the block so that it outlives the manager and becomes the last holder of
    // the plugin.
    PluginPtr kept;
    {
        PluginManager manager(settings, {plugins});
        ASSERT_EQ(manager.get_all_plugins().size(), 1u);
        kept = manager.get_all_plugins().front().second;
    }
    // A loaded library stays usable after its file is deleted, so this rules out a later reload
    // from disk as the reason the calls work.
    std::filesystem::remove_all(plugins);
    // Calls into the module's code after the registry is gone.
    EXPECT_EQ(kept->name, "Alpha");
    EXPECT_EQ(std::get<std::string>(kept->generate_key()), "none");
    // The exception is thrown by code inside the module, which therefore has to be still loaded
    // when it is caught here.
    EXPECT_THROW(kept->encrypt_file("in", "out", std::nullopt), std::runtime_error);
}

}  // namespace
}  // namespace orvane
