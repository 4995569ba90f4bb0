/*
 * Generates keys in the background, shows the result and saves it to files. generate_keys checks
 * the fields, drops the previous keys and starts the task; `generate` runs there and returns a
 * GeneratedKeys, which on_generation_finished displays and moves into the page's members. The save
 * methods read those members, not the text box, and meet in save_generated, which writes the file
 * and reports the outcome. The algorithm box drives the layout: its item data, not its translated
 * text, decides between RSA and symmetric mode.
 */
#include "gui/pages/generate_keys_tab.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <algorithm>
#include <exception>
#include <initializer_list>
#include <string_view>

#include "foundation/logger.h"
#include "gui/core_text.h"
#include "gui/dialogs.h"
#include "gui/labelled_field.h"
#include "gui/password_strength_meter.h"
#include "gui/qt_text.h"
#include "gui/retranslated.h"
#include "gui/secret_text.h"
#include "gui/ui_text.h"
#include "keys/key_file_actions.h"
#include "keys/key_generation.h"
#include "keys/key_manager.h"
#include "plugin_host/plugin_manager.h"

namespace orvane {

namespace {

// The placeholder entry when no plugin is there; chosen, it still makes a symmetric key under this
// name.
const QString NO_PLUGINS_FOUND = QStringLiteral("No Plugins Found");

// Runs off the window's thread: touches nothing of the page.
GeneratedKeys generate(bool rsa, const SecretString& password) {
    // Failures are returned rather than thrown: `error` carries the text, and
    // on_generation_finished takes an empty one to mean success.
    GeneratedKeys keys;
    try {
        if (rsa) {
            keys.pair = generate_rsa_key_pair(password.view());
        } else {
            keys.symmetric_key = generate_symmetric_key();
        }
    } catch (const std::exception& e) {
        keys.error = e.what();
        // An exception with an empty message would otherwise pass for a success that made no key.
        if (keys.error.empty()) keys.error = "Unknown error";
    } catch (...) {
        keys.error = "Unknown error";
    }
    return keys;
}

}  // namespace

GenerateKeysTab::GenerateKeysTab(KeyManager& keys, PluginManager& registry, AppSettings& settings,
                                 PageHost* window, QWidget* parent)
    : BaseTab(registry, settings, window, parent),
      key_manager(keys),
      algo_dropdown(new QComboBox(this)),
      rsa_password_entry(new QLineEdit(this)),
      rsa_password_strength_meter(new PasswordStrengthMeter(rsa_password_entry, this)),
      key_name_entry(new QLineEdit(this)),
      generate_button(new QPushButton(this)),
      key_output_textbox(new QTextEdit(this)),
      copy_key_button(new QPushButton(this)),
      save_public_key_button(new QPushButton(this)),
      save_private_key_button(new QPushButton(this)),
      save_symmetric_key_button(new QPushButton(this)) {
    // The order below matters: the signals are connected while the algorithm box is still empty,
    // so filling it at the end of the constructor already switches the page to the right mode.
    rsa_password_entry->setEchoMode(QLineEdit::Password);
    key_output_textbox->setReadOnly(true);
    key_output_textbox->setAcceptRichText(false);
    // No undo history: it would keep copies of earlier keys.
    key_output_textbox->setUndoRedoEnabled(false);

    algo_label = add_labelled_row(layout, 0, algo_dropdown, "algorithm_key_generation", 2);
    rsa_password_label =
        add_labelled_row(layout, 1, rsa_password_entry, "rsa_gen_password_label", 2);
    layout->addWidget(rsa_password_strength_meter, 2, 1, 1, 2);
    key_name_label = add_labelled_row(layout, 3, key_name_entry, "key_name", 2);
    layout->addWidget(generate_button, 4, 0, 1, 3);
    layout->addWidget(key_output_textbox, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout();
    for (QPushButton* button : {copy_key_button, save_public_key_button, save_private_key_button,
                                save_symmetric_key_button}) {
        buttons->addWidget(button);
    }
    layout->addLayout(buttons, 6, 0, 1, 3);
    layout->setRowStretch(7, 1);

    // Passes on the item data, which holds the plugin's name or the fixed placeholder, so the mode
    // does not depend on the language shown.
    connect(algo_dropdown, &QComboBox::currentIndexChanged, this,
            [this] { on_algo_selected(algo_dropdown->currentData().toString()); });
    connect(generate_button, &QPushButton::clicked, this, &GenerateKeysTab::generate_keys);
    connect(copy_key_button, &QPushButton::clicked, this, [this] {
        // Copies the whole text as displayed, headings included, and wipes this local string
        // afterwards.
        QString shown = key_output_textbox->toPlainText();
        if (main_window) main_window->copy_to_clipboard(shown);
        wipe(shown);
    });
    connect(save_public_key_button, &QPushButton::clicked, this,
            [this] { save_key_to_file("public"); });
    connect(save_private_key_button, &QPushButton::clicked, this,
            [this] { save_key_to_file("private"); });
    connect(save_symmetric_key_button, &QPushButton::clicked, this,
            [this] { save_key_to_file("symmetric"); });
    // The box has no entries yet, so the name is empty and the page starts in symmetric mode;
    // update_plugin_options then adds the entries, and the change of index selects the mode again.
    on_algo_selected(algo_dropdown->currentData().toString());

    retranslate_ui();
    update_plugin_options();
}

void GenerateKeysTab::retranslate_ui() {
    key_output_textbox->setAccessibleName(tr("Generated Keys"));
    // Found by its data, which is the same in every language; findData gives -1 when real plugins
    // are listed, and nothing is renamed then.
    if (const int placeholder = algo_dropdown->findData(NO_PLUGINS_FOUND); placeholder >= 0) {
        algo_dropdown->setItemText(placeholder, tr("No Plugins Found"));
        fit_to_items(algo_dropdown);
    }
    generate_button->setText(ui_text("generate_keys"));
    copy_key_button->setText(ui_text("copy_keys_clipboard"));
    save_public_key_button->setText(ui_text("save_public_key"));
    save_private_key_button->setText(ui_text("save_private_key"));
    save_symmetric_key_button->setText(ui_text("save_symmetric_key"));
    rsa_password_entry->setToolTip(ui_text("tooltip_rsa_gen_password"));
    for (QPushButton* button :
         {save_public_key_button, save_private_key_button, save_symmetric_key_button}) {
        button->setToolTip(ui_text("tooltip_save_key"));
    }
}

void GenerateKeysTab::update_plugin_options() {
    // Has to be read before clear(), which drops the current entry along with the others.
    const QVariant remembered = algo_dropdown->currentData();
    algo_dropdown->clear();
    const PluginList& plugins = plugin_manager.get_all_plugins();
    if (plugins.empty()) {
        // Chosen, the placeholder still makes a symmetric key, under its own name.
        algo_dropdown->addItem(tr("No Plugins Found"), NO_PLUGINS_FOUND);
        return;
    }
    for (const auto& [name, plugin] : plugins) algo_dropdown->addItem(qt_text(name), qt_text(name));
    // findData gives -1 when the remembered plugin is gone, and max turns that into 0, the first
    // entry. A plugin that is still listed stays selected even if its position moved.
    algo_dropdown->setCurrentIndex(std::max(0, algo_dropdown->findData(remembered)));
}

bool GenerateKeysTab::is_rsa_algorithm(const QString& algo_name) {
    // The qualified name reaches the namespace's function; inside the class the plain name would
    // find this member instead.
    return orvane::is_rsa_algorithm(std_text(algo_name));
}

void GenerateKeysTab::on_algo_selected(const QString& algo_name) {
    const bool rsa = is_rsa_algorithm(algo_name);
    // The casts give the list's elements one common type, which the loop over a braced list needs.
    // Hidden fields keep their text, so switching modes and back loses no input.
    for (QWidget* widget :
         {static_cast<QWidget*>(rsa_password_label), static_cast<QWidget*>(rsa_password_entry),
          static_cast<QWidget*>(rsa_password_strength_meter), static_cast<QWidget*>(key_name_label),
          static_cast<QWidget*>(key_name_entry), static_cast<QWidget*>(save_public_key_button),
          static_cast<QWidget*>(save_private_key_button)}) {
        widget->setVisible(rsa);
    }
    save_symmetric_key_button->setVisible(!rsa);
}

void GenerateKeysTab::generate_keys() {
    // One generation at a time: a second one would reset the members and the algorithm name the
    // first still has to report under.
    if (is_generating()) return;
    QString algo_name = algo_dropdown->currentData().toString();
    const bool rsa = is_rsa_algorithm(algo_name);
    if (rsa && key_name_entry->text().trimmed().isEmpty()) {
        Dialogs::warning(this, ui_text("input_error"),
                         tr("Please provide a name for the RSA key pair."));
        return;
    }
    // Reached when the box has no current entry. The placeholder does not come here, since its
    // data is a non-empty name. AES is then used as the name, provided that plugin is among the
    // available ones.
    if (!rsa && algo_name.isEmpty()) {
        const auto enabled = plugin_manager.get_available_plugins();
        if (std::find(enabled.begin(), enabled.end(), "AES") == enabled.end()) {
            Dialogs::warning(this, ui_text("input_error"),
                             tr("Please select a symmetric algorithm or ensure 'AES' plugin is "
                                "available for symmetric key generation."));
            return;
        }
        algo_name = "AES";
    }

    // Dropped before the new run starts, so a failed generation leaves nothing to save, and a pair
    // never remains next to a later symmetric key.
    private_pem.reset();
    public_pem.reset();
    symmetric_key_b64.reset();
    key_output_textbox->clear();
    // The algorithm box stays usable during the run, so the name is kept for the success message;
    // reading the box at the end could name a different algorithm.
    generating_algo_name_ = algo_name;
    generate_button->setEnabled(false);
    if (main_window) main_window->show_status_message(tr("Generating keys..."), 0);
    // RSA generation, and the password's key derivation, take far too long for the window's
    // thread. The password travels in wiping memory and dies with the task.
    SecretString password = rsa ? to_secret(rsa_password_entry->text()) : SecretString();
    // The first function captures values only, so the task needs nothing from the page. The second
    // takes the result back and is the one that touches widgets and members.
    generation_.start([rsa, password = std::move(password)] { return generate(rsa, password); },
                      [this](GeneratedKeys keys) { on_generation_finished(std::move(keys)); });
}

void GenerateKeysTab::on_generation_finished(GeneratedKeys keys) {
    // Done before the error test, so the button comes back after a failure as well.
    generate_button->setEnabled(true);
    if (main_window) main_window->clear_status_message(tr("Generating keys..."));
    // On failure the members stay empty from the reset in generate_keys, and the save methods
    // answer with their "no key" warning.
    if (!keys.error.empty()) {
        logger().error("Key generation error: " + keys.error);
        report_failure(ui_text("key_generation_error_title"), core_text(keys.error));
        return;
    }
    // Built in one buffer reserved up front, so no copy of the key is left behind unwiped. Key
    // texts (PEM, Base64) are ASCII, so they go in as Latin-1 without a converted copy.
    QString shown;
    const auto show = [&shown](std::initializer_list<std::string_view> parts) {
        qsizetype size = 0;
        // The exact length is summed before the first append, so the string does not grow and
        // move. For a symmetric key the heading takes 31 characters, so a 44-character key
        // reserves 75.
        for (std::string_view part : parts) size += static_cast<qsizetype>(part.size());
        shown.reserve(size);
        for (std::string_view part : parts) {
            shown.append(QLatin1StringView(part.data(), static_cast<qsizetype>(part.size())));
        }
    };
    if (keys.pair) {
        // The texts are shown first and moved into the members afterwards; the other way round,
        // this would read moved-from strings.
        show({"--- PUBLIC KEY ---\n", keys.pair->public_pem, "\n\n--- PRIVATE KEY ---\n",
              keys.pair->private_pem.view()});
        public_pem = std::move(keys.pair->public_pem);
        private_pem = std::move(keys.pair->private_pem);
    } else if (keys.symmetric_key) {
        show({"--- SYMMETRIC KEY (Base64) ---\n", keys.symmetric_key->view()});
        symmetric_key_b64 = std::move(keys.symmetric_key);
    }
    key_output_textbox->setPlainText(shown);
    wipe(shown);
    const QString done =
        ui_text("key_generation_success", {{"algo_name", std_text(generating_algo_name_)}});
    log(done);
    Dialogs::information(this, ui_text("key_generation"), done);
}

void GenerateKeysTab::save_key_to_file(const QString& key_type) {
    // Anything but "symmetric" goes to save_rsa_key, which in turn treats anything but "private"
    // as public.
    if (key_type == "symmetric") {
        save_symmetric_key();
    } else {
        save_rsa_key(key_type);
    }
}

void GenerateKeysTab::save_symmetric_key() {
    // No key is held before the first generation, after a failed one, or while a new one is
    // running.
    if (!symmetric_key_b64) {
        Dialogs::warning(this, tr("No Key"), ui_text("no_key_to_save"));
        return;
    }
    const QString path =
        Dialogs::save_file(this, ui_text("save_symmetric_key"), "symmetric_key.key",
                           tr("Key Files (*.key);;Text Files (*.txt);;All Files "
                              "(*.*)"));
    // An empty path means the dialog was cancelled; nothing is written or reported.
    if (path.isEmpty()) return;
    // Symmetric mode hides the key name field, so the chosen file gives the name: saving to
    // keys/backup.key passes "backup.key".
    save_generated(GeneratedKeyFile::Symmetric, path, symmetric_key_b64->view(),
                   QFileInfo(path).fileName());
}

void GenerateKeysTab::save_rsa_key(const QString& key_type) {
    const bool is_private = key_type == "private";
    // Tests only the half being saved.
    if (is_private ? !private_pem : !public_pem) {
        Dialogs::warning(this, "No Key", ui_text("no_key_to_save"));
        return;
    }
    const QString key_name = key_name_entry->text().trimmed();
    // The field is read at saving time, so an edit made after the generation counts. The name
    // "work" suggests "work_private.pem" or "work_public.pem"; with an empty field the key type
    // takes the name's place.
    const QString base = key_name.isEmpty() ? key_type : key_name;
    const QString path =
        Dialogs::save_file(this, is_private ? tr("Save Private Key") : tr("Save Public Key"),
                           base + "_" + key_type + ".pem", tr("PEM Files (*.pem)"));
    if (path.isEmpty()) return;
    if (is_private) {
        save_generated(GeneratedKeyFile::Private, path, private_pem->view(), key_name);
    } else {
        save_generated(GeneratedKeyFile::Public, path, *public_pem, key_name);
    }
}

void GenerateKeysTab::save_generated(GeneratedKeyFile kind, const QString& path,
                                     std::string_view content, const QString& name) {
    try {
        const SavedKey saved =
            save_generated_key(key_manager, kind, std_text(path), content, std_text(name));
        // A name is present only when the key was registered, so a save that registers nothing
        // leaves the key list alone.
        if (saved.registered_name) refresh_key_management(saved.registration_saved);
        const QString text = core_text(saved.saved_text());
        log(text);
        if (main_window) main_window->show_status_message(text, 5000);
    } catch (const std::exception& e) {
        // The log file gets a text that also depends on the kind of key, while the user sees the
        // reason passed through core_text.
        logger().error(key_save_failure_text(kind, e.what()));
        report_failure(ui_text("file_save_error"), core_text(e.what()));
    }
}

void GenerateKeysTab::refresh_key_management(bool registration_saved) {
    // The store keeps a record it could not write for this session only, and says why in the log.
    if (!registration_saved) {
        log(tr("The key is registered for this session only: the key store could not be saved."),
            "error");
    }
    // Announced even when the store could not be saved, because the record still exists for this
    // session and has to appear.
    if (main_window) main_window->keys_changed();
}

void GenerateKeysTab::report_failure(const QString& title, const QString& text) {
    // The two-argument form of arg fills both places in one pass, so a "%1" or "%2" inside the
    // title or the text is left as it is.
    log(tr("%1: %2").arg(title, text), "error");
    Dialogs::critical(this, title, text);
}

}  // namespace orvane
