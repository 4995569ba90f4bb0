#include "plugin_host/plugin_manager.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "foundation/logger.h"

namespace orvane {

namespace {

constexpr std::string_view MODULE_SUFFIX = ".so";
constexpr std::string_view HIDDEN_PREFIX = "__";

bool is_plugin_module(const std::string& filename) {
    return filename.ends_with(MODULE_SUFFIX) && !filename.starts_with(HIDDEN_PREFIX);
}

// Why a module (or the folder it really lies in) could be changed by someone other than the user
// or root, who could then run their code in our process; nothing when it could not.
std::optional<std::string> untrusted_because(const std::filesystem::path& path, bool folder) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;  // the loader will say why
    const std::string what = folder ? "its folder " + path.string() : std::string("it");
    if (info.st_uid != ::geteuid() && info.st_uid != 0) {
        return what + " belongs to another user (uid " + std::to_string(info.st_uid) + ")";
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return (folder ? "group or others may change its folder " + path.string()
                       : std::string("group or others may change it"));
    }
    return std::nullopt;
}

std::string last_loader_error(const char* fallback) {
    const char* text = dlerror();
    return text ? text : fallback;
}

}  // namespace

PluginManager::PluginManager(AppSettings& settings, std::vector<std::filesystem::path> plugin_dirs)
    : settings_(settings), plugin_dirs_(std::move(plugin_dirs)) {
    load_plugins();
}

void PluginManager::load_plugins() {
    encryption_plugins_.clear();
    for (const auto& folder : plugin_dirs_) {
        std::vector<std::filesystem::path> modules;
        try {
            if (!std::filesystem::is_directory(folder)) continue;
            // Listing order on purpose: it decides which of two plugins with the same name stays.
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                if (is_plugin_module(entry.path().filename().string())) {
                    modules.push_back(entry.path());
                }
            }
        } catch (const std::exception& e) {
            logger().error(std::string("Cannot read the plugins folder: ") + e.what());
            continue;
        }
        const std::size_t first_own = encryption_plugins_.size();
        for (const auto& module : modules) load_module(module, first_own);
    }
}

void PluginManager::load_module(const std::filesystem::path& file, std::size_t first_own) {
    const std::string filename = file.filename().string();
    // Declared outside the try block: an exception thrown by the module may need the module's
    // code until the handler is done with it.
    std::shared_ptr<void> module;
    try {
        // A path with a folder part, so the loader never searches its library path instead.
        std::filesystem::path location =
            file.has_parent_path() ? file : std::filesystem::path(".") / file;
        // Checked where a link really leads, and that is what gets loaded.
        std::error_code unresolved;
        if (auto real = std::filesystem::canonical(location, unresolved); !unresolved) {
            location = std::move(real);
        }
        auto untrusted = untrusted_because(location, false);
        if (!untrusted) untrusted = untrusted_because(location.parent_path(), true);
        if (untrusted) {
            logger().warning("Skipped plugin " + file.string() + ": " + *untrusted + ".");
            return;
        }
        dlerror();
        void* handle = dlopen(location.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) throw std::runtime_error(last_loader_error("the module could not be loaded"));
        module.reset(handle, [](void* h) { dlclose(h); });

        dlerror();
        void* symbol = dlsym(handle, ORVANE_PLUGIN_FACTORY_SYMBOL);
        if (!symbol) return;  // a module without a plugin, passed over quietly
        const auto factory = reinterpret_cast<EncryptorPluginFactory>(symbol);

        EncryptorPlugin* raw = factory();
        if (!raw) throw std::runtime_error("the module created no plugin object");
        // The object is destroyed first; releasing the deleter then closes the module.
        PluginPtr plugin(raw, [module](EncryptorPlugin* p) { delete p; });
        if (plugin->name.empty()) throw std::runtime_error("the plugin has no name");

        const std::string name = plugin->name;
        const auto existing = std::find_if(encryption_plugins_.begin(), encryption_plugins_.end(),
                                           [&](const auto& entry) { return entry.first == name; });
        if (existing != encryption_plugins_.end() &&
            static_cast<std::size_t>(existing - encryption_plugins_.begin()) < first_own) {
            throw std::runtime_error("the name '" + name +
                                     "' is taken by a plugin installed with the program");
        }
        if (existing != encryption_plugins_.end()) {
            existing->second = std::move(plugin);
        } else {
            encryption_plugins_.emplace_back(name, std::move(plugin));
        }
        logger().info("Loaded plugin: " + name);
    } catch (const std::exception& e) {
        logger().error("Failed to load plugin '" + filename + "': " + e.what());
    } catch (...) {
        logger().error("Failed to load plugin '" + filename + "': unknown error");
    }
}

AppSettings& PluginManager::enabled_plugins() {
    AppSettings& entry = settings_["enabled_plugins"];
    // Only an object can say which plugins are on; anything else starts over.
    if (!entry.is_object()) entry = AppSettings::object();
    return entry;
}

AppSettings& PluginManager::record_loaded_plugins() {
    AppSettings& enabled = enabled_plugins();
    for (const auto& [name, plugin] : encryption_plugins_) {
        if (!enabled.contains(name)) enabled[name] = true;
    }
    return enabled;
}

std::vector<std::pair<std::string, bool>> PluginManager::get_plugin_states() {
    const AppSettings& enabled = record_loaded_plugins();
    std::vector<std::pair<std::string, bool>> states;
    for (const auto& [name, plugin] : encryption_plugins_) {
        const AppSettings& value = enabled.at(name);
        states.emplace_back(name, value.is_boolean() && value.get<bool>());
    }
    return states;
}

std::vector<std::string> PluginManager::get_available_plugins() {
    const AppSettings& enabled = record_loaded_plugins();
    std::vector<std::string> available;
    for (const auto& item : enabled.items()) {
        const std::string& name = item.key();
        const bool loaded = std::any_of(encryption_plugins_.begin(), encryption_plugins_.end(),
                                        [&](const auto& entry) { return entry.first == name; });
        const auto& value = item.value();
        if (loaded && value.is_boolean() && value.template get<bool>()) available.push_back(name);
    }
    return available;
}

void PluginManager::set_plugin_status(const std::string& name, bool is_enabled) {
    enabled_plugins()[name] = is_enabled;
}

}  // namespace orvane
