/*
 * Runs the page that decrypts files or merely verifies them, both through the same worker with a
 * flag in the parameters telling them apart. Dropping an encrypted file also reads the sidecar
 * beside it and presets the algorithm and key input, which the user can still change before
 * starting.
 */
#include "gui/pages/decrypt_tab.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>

#include "format/sidecar.h"
#include "gui/core_text.h"
#include "gui/qt_text.h"
#include "gui/ui_text.h"
#include "gui/worker.h"
#include "plugin_host/plugin_manager.h"
#include "support/pair_names.h"

namespace orvane {

DecryptTab::DecryptTab(PluginManager& registry, AppSettings& settings, PageHost* window,
                       QWidget* parent)
    : CryptoPage(registry, settings, window, "decryption_algorithm", "decrypt_files", parent) {
    // Called here because virtual calls made during the base constructor would not reach this
    // class's overrides, and verify_button's null initializer runs only after that constructor.
    build_page();
}

QPushButton* DecryptTab::make_second_action_button() {
    verify_button = new QPushButton(this);
    connect(verify_button, &QPushButton::clicked, this, &DecryptTab::start_verification);
    return verify_button;
}

void DecryptTab::retranslate_ui() {
    CryptoPage::retranslate_ui();
    verify_button->setText(ui_text("verify_files"));
    verify_button->setToolTip(ui_text("tooltip_verify"));
}

void DecryptTab::start_verification() {
    BatchParams params = read_fields();
    // Only this copy is marked, so a later read of the fields starts without the flag.
    params.verify_only = true;
    start_job(params, tr("Verification"));
}

void DecryptTab::on_file_dropped(const QString& path) {
    CryptoPage::on_file_dropped(path);
    if (is_payload_name(std_text(path))) take_settings_from_sidecar(path);
}

void DecryptTab::take_settings_from_sidecar(const QString& payload) {
    try {
        const std::optional<SidecarView> sidecar =
            read_sidecar_file(sidecar_name_for(std_text(payload)));
        if (!sidecar) {
            show_status(ui_text("metadata_not_found"), 5000);
            return;
        }
        const auto available = plugin_manager.get_available_plugins();
        // An algorithm with no available plugin leaves the list as it was and shows no message;
        // the key input below is still set.
        if (!sidecar->algorithm.empty() &&
            std::find(available.begin(), available.end(), sidecar->algorithm) != available.end()) {
            if (const int index = algo_dropdown->findData(qt_text(sidecar->algorithm));
                index >= 0) {
                algo_dropdown->setCurrentIndex(index);
            }
            show_status(ui_text("status_metadata_found", {{"algo", sidecar->algorithm}}), 5000);
        }
        // A key file source with an empty path falls to the password choice too.
        if (sidecar->key_source == KeySource::KeyFile && !sidecar->key_path.empty()) {
            key_file_radio_button->setChecked(true);
            key_file_path_entry->setText(qt_text(sidecar->key_path));
        } else {
            password_radio_button->setChecked(true);
        }
    } catch (const std::exception& e) {
        // Settings made before the exception stay in place.
        show_status(ui_text("status_metadata_error", {{"e", core_string(e.what())}}), 5000);
    }
}

std::unique_ptr<Worker> DecryptTab::make_worker(const BatchParams& params) const {
    return std::make_unique<Worker>(
        [](const BatchParams& p, BatchReporter& reporter) {
            return run_batch_decryption(p, reporter, UnusableKeyFile::RefuseBeforeStart);
        },
        params, JobKind::Decryption);
}

QString DecryptTab::job_name() const { return tr("Decryption"); }

}  // namespace orvane
