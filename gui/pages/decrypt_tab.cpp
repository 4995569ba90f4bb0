#include "gui/pages/decrypt_tab.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/file_metadata.h"
#include "gui/qt_text.h"
#include "gui/ui_text.h"
#include "gui/worker.h"
#include "plugin_host/plugin_manager.h"

namespace orvane {

namespace {

// What a payload's sidecar says about opening it. A member that is missing or not text is empty.
struct SidecarHints {
    std::string algorithm;
    std::string key_source;
    std::string key_path;
};

// Throws when the sidecar cannot be read or parsed.
SidecarHints read_sidecar_hints(const std::filesystem::path& sidecar_path) {
    const SidecarJson sidecar = read_sidecar(sidecar_path);
    const auto text = [&sidecar](const char* name) -> std::string {
        const auto it = sidecar.find(name);
        return it != sidecar.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    return {text("algorithm"), text("key_source"), text("key_path")};
}

}  // namespace

DecryptTab::DecryptTab(PluginManager& registry, AppSettings& settings, PageHost* window,
                       QWidget* parent)
    : CryptoPage(registry, settings, window, "decryption_algorithm", "decrypt_files", parent) {
    build_page();
}

void DecryptTab::on_file_dropped(const QString& path) {
    CryptoPage::on_file_dropped(path);
    if (path.endsWith(QStringLiteral(".enc"))) take_settings_from_sidecar(path);
}

void DecryptTab::take_settings_from_sidecar(const QString& payload) {
    const std::filesystem::path sidecar_path = std_text(payload + QStringLiteral(".meta"));
    std::error_code missing;
    if (!std::filesystem::exists(sidecar_path, missing)) {
        show_status(ui_text("metadata_not_found"), 5000);
        return;
    }
    try {
        const SidecarHints hints = read_sidecar_hints(sidecar_path);
        const auto available = plugin_manager.get_available_plugins();
        if (!hints.algorithm.empty() &&
            std::find(available.begin(), available.end(), hints.algorithm) != available.end()) {
            if (const int index = algo_dropdown->findData(qt_text(hints.algorithm)); index >= 0) {
                algo_dropdown->setCurrentIndex(index);
            }
            show_status(ui_text("status_metadata_found", {{"algo", hints.algorithm}}), 5000);
        }
        if (hints.key_source == "file" && !hints.key_path.empty()) {
            key_file_radio_button->setChecked(true);
            key_file_path_entry->setText(qt_text(hints.key_path));
        } else {
            password_radio_button->setChecked(true);
        }
    } catch (const std::exception& e) {
        show_status(ui_text("status_metadata_error", {{"e", std::string(e.what())}}), 5000);
    }
}

std::unique_ptr<Worker> DecryptTab::make_worker(const BatchParams& params) const {
    return std::make_unique<Worker>(
        [](const BatchParams& p, BatchReporter& reporter) {
            return _perform_batch_decryption(p, reporter, true);
        },
        params, JobKind::Decryption);
}

QString DecryptTab::job_name() const { return QStringLiteral("Decryption"); }

}  // namespace orvane
