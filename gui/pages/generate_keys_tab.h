#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <optional>
#include <string>
#include <string_view>

#include "gui/background_task.h"
#include "gui/base_tab.h"
#include "keys/key_file_actions.h"
#include "keys/key_generation.h"
#include "support/secret.h"

namespace orvane {

class KeyManager;
class PasswordStrengthMeter;

// What one generation made, on the thread that ran it: a pair, a symmetric key, or the failure's
// text.
struct GeneratedKeys {
    std::optional<RsaKeyPair> pair;
    std::optional<SecretString> symmetric_key;
    std::string error;
};

// Makes RSA key pairs and symmetric keys, shows them, copies them and saves them to files; a saved
// private or symmetric key is registered in the key store.
class GenerateKeysTab : public BaseTab {
    Q_OBJECT

public:
    GenerateKeysTab(KeyManager& keys, PluginManager& registry, AppSettings& settings,
                    PageHost* window, QWidget* parent = nullptr);

    void retranslate_ui() override;
    // Lists every loaded plugin, enabled or not; "No Plugins Found" when there is none.
    void update_plugin_options() override;

    // Shows the widgets of RSA mode or of symmetric mode, by the name shown.
    void on_algo_selected(const QString& algo_name);
    // Checks the fields and starts the generation off the window's thread: the Generate button
    // stays disabled and the status bar says "Generating keys..." until the result is shown.
    void generate_keys();
    bool is_generating() const { return generation_.is_running(); }
    // `key_type` is "public", "private" or "symmetric".
    void save_key_to_file(const QString& key_type);

    // A name containing "RSA" in any letter case selects RSA mode.
    static bool is_rsa_algorithm(const QString& algo_name);

    KeyManager& key_manager;
    // At most one kind of key is held: a pair, or a symmetric key.
    std::optional<SecretString> private_pem;
    std::optional<std::string> public_pem;
    std::optional<SecretString> symmetric_key_b64;

    QLabel* algo_label;
    QComboBox* algo_dropdown;
    QLabel* rsa_password_label;
    QLineEdit* rsa_password_entry;
    PasswordStrengthMeter* rsa_password_strength_meter;
    QLabel* key_name_label;
    QLineEdit* key_name_entry;
    QPushButton* generate_button;
    QTextEdit* key_output_textbox;
    QPushButton* copy_key_button;
    QPushButton* save_public_key_button;
    QPushButton* save_private_key_button;
    QPushButton* save_symmetric_key_button;

private:
    void on_generation_finished(GeneratedKeys keys);
    void save_symmetric_key();
    void save_rsa_key(const QString& key_type);
    // Shows the box of a failed operation and posts its text to the log panel.
    void report_failure(const QString& title, const QString& text);
    // Writes the file, registers a private or symmetric key and reports the outcome.
    void save_generated(GeneratedKeyFile kind, const QString& path, std::string_view content,
                        const QString& name);
    void refresh_key_management(bool registration_saved);

    QString generating_algo_name_;
    // Last: a page going away while a generation runs waits for it before anything else goes.
    BackgroundTask generation_;
};

}  // namespace orvane
