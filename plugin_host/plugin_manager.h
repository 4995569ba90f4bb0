#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/app_settings.h"
#include "foundation/constants.h"
#include "plugin_host/encryptor_plugin.h"

namespace orvane {

// A loaded plugin object. It keeps its module loaded: the module is closed only after the last
// holder has let the object go.
using PluginPtr = std::shared_ptr<EncryptorPlugin>;

// Plugin name to plugin object, in loading order.
using PluginList = std::vector<std::pair<std::string, PluginPtr>>;

// Loads the plugin modules ("*.so" not starting with "__") of its folders and records in the
// shared settings which plugins the user has enabled (member "enabled_plugins"). Never throws: a
// module that fails is logged at ERROR and left out. A module that anyone but the user or root
// could have changed (it or the folder it really lies in is owned by another user, or writable by
// group or others) is never loaded: one WARNING names it and why. The settings must be an object or
// null; the registry never saves them.
class PluginManager {
public:
    // The folders are searched in order; by default the one beside the executable, then the
    // per-user one. Never the working folder.
    explicit PluginManager(AppSettings& settings,
                           std::vector<std::filesystem::path> plugin_dirs = plugin_search_dirs());

    // Drops every plugin and loads the folders again, each in its listing order. Within a folder
    // a later module with a taken name replaces the earlier one; a module of a later folder may
    // not take the name of a plugin from an earlier one (a user's module never stands in for a
    // shipped one). A missing folder yields no plugins and is not created.
    void load_plugins();

    // Names of the loaded plugins that are enabled, in the order of "enabled_plugins". Loaded
    // plugins without an entry are first recorded there as enabled, at the end.
    std::vector<std::string> get_available_plugins();

    // Every loaded plugin, enabled or not.
    const PluginList& get_all_plugins() const { return encryption_plugins_; }

    // Every loaded plugin in loading order with whether it is enabled: its entry in
    // "enabled_plugins" is true. Loaded plugins without an entry are first recorded there as
    // enabled, at the end.
    std::vector<std::pair<std::string, bool>> get_plugin_states();

    // Sets the entry of `name` in "enabled_plugins" (a new entry goes to the end).
    void set_plugin_status(const std::string& name, bool is_enabled);

private:
    // `first_own` is where the plugins of the folder being loaded begin in the mapping.
    void load_module(const std::filesystem::path& file, std::size_t first_own);
    AppSettings& enabled_plugins();
    // The enabled map with every loaded plugin that has no entry recorded as enabled.
    AppSettings& record_loaded_plugins();

    AppSettings& settings_;
    std::vector<std::filesystem::path> plugin_dirs_;
    PluginList encryption_plugins_;
};

}  // namespace orvane
