#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <optional>
#include <string>

#include "gui/base_tab.h"
#include "support/secret.h"

namespace orvane {

class KeyManager;

// Makes RSA key pairs and symmetric keys, shows them, copies them and saves them to files; a saved
// private or symmetric key is registered in the key store.
class GenerateKeysTab : public BaseTab {
    Q_OBJECT

public:
    GenerateKeysTab(KeyManager& keys, PluginManager& registry, AppSettings& settings,
                    OrvaneEncryptorSuite* window, QWidget* parent = nullptr);

    void retranslate_ui() override;
    // Lists every loaded plugin, enabled or not; "No Plugins Found" when there is none.
    void update_plugin_options() override;

    // Shows the widgets of RSA mode or of symmetric mode, by the name shown.
    void on_algo_selected(const QString& algo_name);
    void generate_keys();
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
    QLabel* key_name_label;
    QLineEdit* key_name_entry;
    QPushButton* generate_button;
    QTextEdit* key_output_textbox;
    QPushButton* copy_key_button;
    QPushButton* save_public_key_button;
    QPushButton* save_private_key_button;
    QPushButton* save_symmetric_key_button;

private:
    void save_symmetric_key();
    void save_rsa_key(const QString& key_type);
    // Shows the box of a failed operation and posts its text to the log panel.
    void report_failure(const QString& title, const QString& text);
    void refresh_key_management();
};

}  // namespace orvane
