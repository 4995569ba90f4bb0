#pragma once

#include "gui/pages/crypto_page.h"

namespace orvane {

// The Decrypt page: the shared rows only. A dropped encrypted file's sidecar chooses the
// algorithm and the key input where it names them.
class DecryptTab : public CryptoPage {
    Q_OBJECT

public:
    DecryptTab(PluginManager& registry, AppSettings& settings, PageHost* window,
               QWidget* parent = nullptr);

    void on_file_dropped(const QString& path) override;
    void retranslate_ui() override;
    // Checks that the input's pairs open with the given password or key file, writing nothing;
    // no output folder is needed.
    void start_verification();

    QPushButton* verify_button = nullptr;

protected:
    QPushButton* make_second_action_button() override;
    std::unique_ptr<Worker> make_worker(const BatchParams& params) const override;
    QString job_name() const override;

private:
    // Sets the algorithm and the key input from the sidecar beside `payload`, and says so.
    void take_settings_from_sidecar(const QString& payload);
};

}  // namespace orvane
