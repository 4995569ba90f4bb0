/*
 * Holds the window's English texts in one constant table and hands it out as a read-only view. The
 * marking macro leaves the plain string in place and translates nothing at run time; the
 * translation is looked up later, by context and source text. core_text.cpp turns each entry into
 * a pattern, matches reports against it and uses the same entry as the lookup key. A changed
 * letter in an entry therefore breaks both the match with the report and the link to its
 * translation, and the text then stays English. The names in the comments between entries are not
 * stored.
 */
#include "gui/catalogue_texts.h"

#include <QtGlobal>
#include <iterator>

namespace orvane {

namespace {

// The catalogue's window texts, in English, as lupdate finds them: each is the source text of a
// translation in the "Catalogue" context. Keep them identical to the catalogue's texts.
constexpr const char* const WINDOW_TEXTS[] = {
    // app_name
    QT_TRANSLATE_NOOP("Catalogue", "Orvane Encryptor Suite"),
    // encrypt_tab
    QT_TRANSLATE_NOOP("Catalogue", "Encrypt"),
    // decrypt_tab
    QT_TRANSLATE_NOOP("Catalogue", "Decrypt"),
    // generate_keys_tab
    QT_TRANSLATE_NOOP("Catalogue", "Generate Keys"),
    // settings_tab
    QT_TRANSLATE_NOOP("Catalogue", "Settings"),
    // about_tab
    QT_TRANSLATE_NOOP("Catalogue", "About"),
    // plugins_tab
    QT_TRANSLATE_NOOP("Catalogue", "Plugins"),
    // input_file_folder
    QT_TRANSLATE_NOOP("Catalogue", "Input File/Folder:"),
    // output_folder
    QT_TRANSLATE_NOOP("Catalogue", "Output Folder:"),
    // select_output_folder
    QT_TRANSLATE_NOOP("Catalogue", "Select output folder"),
    // encryption_algorithm
    QT_TRANSLATE_NOOP("Catalogue", "Encryption Algorithm:"),
    // key_type
    QT_TRANSLATE_NOOP("Catalogue", "Type"),
    // password
    QT_TRANSLATE_NOOP("Catalogue", "Password:"),
    // delete_original_after_encrypt
    QT_TRANSLATE_NOOP("Catalogue", "Delete Original After Encrypt"),
    // encrypt_files
    QT_TRANSLATE_NOOP("Catalogue", "Encrypt File(s)"),
    // decrypt_files
    QT_TRANSLATE_NOOP("Catalogue", "Decrypt File(s)"),
    // decryption_algorithm
    QT_TRANSLATE_NOOP("Catalogue", "Decryption Algorithm:"),
    // algorithm_key_generation
    QT_TRANSLATE_NOOP("Catalogue", "Algorithm for Key Generation:"),
    // generate_keys
    QT_TRANSLATE_NOOP("Catalogue", "Generate Key(s)"),
    // copy_keys_clipboard
    QT_TRANSLATE_NOOP("Catalogue", "Copy Key(s) to Clipboard"),
    // language_wip
    QT_TRANSLATE_NOOP("Catalogue", "Language:"),
    // input_error
    QT_TRANSLATE_NOOP("Catalogue", "Input Error"),
    // all_fields_filled
    QT_TRANSLATE_NOOP("Catalogue", "All fields must be filled."),
    // encryption_complete
    QT_TRANSLATE_NOOP("Catalogue", "{count} file(s) encrypted successfully!"),
    // decryption_complete
    QT_TRANSLATE_NOOP("Catalogue", "{count} file(s) decrypted successfully!"),
    // key_generation
    QT_TRANSLATE_NOOP("Catalogue", "Key Generation"),
    // key_generation_success
    QT_TRANSLATE_NOOP("Catalogue", "{algo_name} key(s) generated successfully!"),
    // key_generation_error_title
    QT_TRANSLATE_NOOP("Catalogue", "Key Generation Error"),
    // plugins_reloaded
    QT_TRANSLATE_NOOP("Catalogue", "Plugins Reloaded"),
    // browse
    QT_TRANSLATE_NOOP("Catalogue", "Browse"),
    // version
    QT_TRANSLATE_NOOP("Catalogue", "Version: "),
    // developed_by
    QT_TRANSLATE_NOOP("Catalogue", "Developed by: "),
    // tooltip_input_file
    QT_TRANSLATE_NOOP(
        "Catalogue",
        "Select the file or folder to process. You can also drag and drop a file here."),
    // tooltip_output_folder
    QT_TRANSLATE_NOOP("Catalogue", "Select the destination folder for the output files."),
    // tooltip_algorithm
    QT_TRANSLATE_NOOP("Catalogue", "Choose the encryption or decryption algorithm."),
    // tooltip_password
    QT_TRANSLATE_NOOP("Catalogue", "Enter the password. Used to generate a secure encryption key."),
    // tooltip_delete_original
    QT_TRANSLATE_NOOP(
        "Catalogue", "If checked, the original file will be deleted after a successful operation."),
    // tooltip_rsa_gen_password
    QT_TRANSLATE_NOOP("Catalogue",
                      "Optional. If provided, the generated RSA private key will be encrypted with "
                      "this password."),
    // tooltip_save_key
    QT_TRANSLATE_NOOP("Catalogue", "Save the generated key(s) to a file."),
    // plugins_enable_disable
    QT_TRANSLATE_NOOP("Catalogue",
                      "Enable or disable encryption plugins. Changes are saved automatically."),
    // save_public_key
    QT_TRANSLATE_NOOP("Catalogue", "Save Public Key..."),
    // save_private_key
    QT_TRANSLATE_NOOP("Catalogue", "Save Private Key..."),
    // key_saved_to
    QT_TRANSLATE_NOOP("Catalogue", "Key saved to {path}"),
    // file_save_error
    QT_TRANSLATE_NOOP("Catalogue", "File Save Error"),
    // no_key_to_save
    QT_TRANSLATE_NOOP("Catalogue", "No key content to save."),
    // copied_to_clipboard
    QT_TRANSLATE_NOOP("Catalogue", "Copied to clipboard!"),
    // status_file_selected
    QT_TRANSLATE_NOOP("Catalogue", "File selected: {path}"),
    // status_metadata_found
    QT_TRANSLATE_NOOP("Catalogue", "Metadata found. Algorithm set to {algo}."),
    // status_metadata_error
    QT_TRANSLATE_NOOP("Catalogue", "Could not read metadata: {e}"),
    // metadata_not_found
    QT_TRANSLATE_NOOP("Catalogue",
                      "Metadata file (.meta) not found. Manual configuration required."),
    // invalid_password_or_corrupt
    QT_TRANSLATE_NOOP("Catalogue", "Decryption failed: Invalid password or corrupted file."),
    // file_processing_status
    QT_TRANSLATE_NOOP("Catalogue", "Processing: {filename}"),
    // waiting_for_op
    QT_TRANSLATE_NOOP("Catalogue", "Waiting for operation..."),
    // rsa_gen_password_label
    QT_TRANSLATE_NOOP("Catalogue", "Key Password (optional):"),
    // whats_new_tab
    QT_TRANSLATE_NOOP("Catalogue", "What's New"),
    // whats_new_title
    QT_TRANSLATE_NOOP("Catalogue", "What's New in Version {version}"),
    // whats_new_content
    QT_TRANSLATE_NOOP(
        "Catalogue",
        "<h3>Welcome to the new and improved Orvane Encryptor Suite!</h3>\n"
        "<p>This version brings a host of new features and improvements:</p>\n"
        "<ul>\n"
        "    <li><b>Modern UI Overhaul:</b> A fresh, clean look with new colors, gradients, and "
        "styles "
        "for a better user experience.</li>\n"
        "    <li><b>Drag & Drop Support:</b> You can now drag files directly onto the input fields "
        "to "
        "select them instantly.</li>\n"
        "    <li><b>Automatic Metadata Files:</b> Encryption settings (like algorithm, salt, etc.) "
        "are "
        "now saved automatically with your files, making decryption much easier.</li>\n"
        "    <li><b>Enhanced Security:</b> Generate password-protected RSA keys to keep your "
        "private "
        "keys secure.</li>\n"
        "    <li><b>Plugin Management:</b> Easily enable or disable encryption algorithms from the "
        "new "
        "'Plugins' tab.</li>\n"
        "    <li><b>Command-Line Interface (CLI):</b> Automate your encryption tasks by running "
        "the "
        "application from the command line.</li>\n"
        "    <li><b>Key File Support for Encryption/Decryption:</b> You can now use generated RSA "
        "public/private keys or symmetric keys directly from files for cryptographic "
        "operations.</li>\n"
        "    <li><b>Improved Key Management:</b> The Key Management tab now provides better tools "
        "to "
        "view, export, and delete your stored keys.</li>\n"
        "    <li><b>Refined UI/CSS:</b> The application's visual aesthetics have been further "
        "polished "
        "across all themes for a more modern and consistent look.</li>\n"
        "</ul>\n"
        "<p>Thank you for using the application!</p>\n"),
    // compression_algorithm
    QT_TRANSLATE_NOOP("Catalogue", "Compression Algorithm:"),
    // compression_level
    QT_TRANSLATE_NOOP("Catalogue", "Compression Level:"),
    // no_compression
    QT_TRANSLATE_NOOP("Catalogue", "No Compression"),
    // gzip
    QT_TRANSLATE_NOOP("Catalogue", "Gzip"),
    // bzip2
    QT_TRANSLATE_NOOP("Catalogue", "Bzip2"),
    // lzma
    QT_TRANSLATE_NOOP("Catalogue", "LZMA"),
    // secure_shredding_passes
    QT_TRANSLATE_NOOP("Catalogue", "Secure Shredding Passes (0 for none):"),
    // file_integrity_check
    QT_TRANSLATE_NOOP("Catalogue", "File Integrity Check (SHA-256)"),
    // use_format_2
    QT_TRANSLATE_NOOP("Catalogue", "Use format 2 (any file size, sealed metadata)"),
    // filter_by_level
    QT_TRANSLATE_NOOP("Catalogue", "Filter by Level:"),
    // search_logs
    QT_TRANSLATE_NOOP("Catalogue", "Search Logs..."),
    // export_logs
    QT_TRANSLATE_NOOP("Catalogue", "Export Logs"),
    // all_levels
    QT_TRANSLATE_NOOP("Catalogue", "All Levels"),
    // info
    QT_TRANSLATE_NOOP("Catalogue", "INFO"),
    // warning
    QT_TRANSLATE_NOOP("Catalogue", "WARNING"),
    // error
    QT_TRANSLATE_NOOP("Catalogue", "ERROR"),
    // log_exported_to
    QT_TRANSLATE_NOOP("Catalogue", "Logs exported to {path}"),
    // log_export_error
    QT_TRANSLATE_NOOP("Catalogue", "Error exporting logs: {e}"),
    // key_management_tab
    QT_TRANSLATE_NOOP("Catalogue", "Key Management"),
    // managed_keys
    QT_TRANSLATE_NOOP("Catalogue", "Managed Keys:"),
    // key_name
    QT_TRANSLATE_NOOP("Catalogue", "Key Name"),
    // key_path
    QT_TRANSLATE_NOOP("Catalogue", "Path"),
    // key_actions
    QT_TRANSLATE_NOOP("Catalogue", "Actions"),
    // export_key
    QT_TRANSLATE_NOOP("Catalogue", "Export Key"),
    // delete_key
    QT_TRANSLATE_NOOP("Catalogue", "Delete Key"),
    // view_key
    QT_TRANSLATE_NOOP("Catalogue", "View Key"),
    // key_deleted
    QT_TRANSLATE_NOOP("Catalogue", "Key '{name}' deleted."),
    // key_exported
    QT_TRANSLATE_NOOP("Catalogue", "Key '{name}' exported to {path}"),
    // confirm_delete_key
    QT_TRANSLATE_NOOP(
        "Catalogue", "Are you sure you want to delete key '{name}'? This action cannot be undone."),
    // key_view_title
    QT_TRANSLATE_NOOP("Catalogue", "View Key: {name}"),
    // key_load_error
    QT_TRANSLATE_NOOP("Catalogue", "Error loading key: {e}"),
    // checksum_mismatch
    QT_TRANSLATE_NOOP("Catalogue", "Checksum mismatch for {filename}! File may be corrupted."),
    // checksum_verified
    QT_TRANSLATE_NOOP("Catalogue", "Checksum verified for {filename}."),
    // file_shredding
    QT_TRANSLATE_NOOP("Catalogue", "Securely shredding original file..."),
    // shredding_complete
    QT_TRANSLATE_NOOP("Catalogue", "Original file securely shredded."),
    // file_deleting
    QT_TRANSLATE_NOOP("Catalogue", "Deleting original file..."),
    // deletion_complete
    QT_TRANSLATE_NOOP("Catalogue", "Original file deleted."),
    // file_processing_status_batch
    QT_TRANSLATE_NOOP("Catalogue",
                      "Processing file {current_file_index}/{total_files}: {filename}"),
    // select_folder
    QT_TRANSLATE_NOOP("Catalogue", "Select Folder"),
    // operation_cancelled
    QT_TRANSLATE_NOOP("Catalogue", "Operation cancelled by user."),
    // font_selection
    QT_TRANSLATE_NOOP("Catalogue", "Font Selection:"),
    // animation_speed
    QT_TRANSLATE_NOOP("Catalogue", "Animation Speed:"),
    // log_file_settings
    QT_TRANSLATE_NOOP("Catalogue", "Log File Settings"),
    // max_log_size_mb
    QT_TRANSLATE_NOOP("Catalogue", "Max Log Size (MB):"),
    // enable_log_rotation
    QT_TRANSLATE_NOOP("Catalogue", "Enable Log Rotation"),
    // default_output_folder
    QT_TRANSLATE_NOOP("Catalogue", "Default Output Folder:"),
    // select_default_output_folder
    QT_TRANSLATE_NOOP("Catalogue", "Select Default Output Folder"),
    // default_encryption_algorithm
    QT_TRANSLATE_NOOP("Catalogue", "Default Encryption Algorithm:"),
    // confirm_on_exit
    QT_TRANSLATE_NOOP("Catalogue", "Confirm on Exit"),
    // theme_selection
    QT_TRANSLATE_NOOP("Catalogue", "Theme:"),
    // theme_light
    QT_TRANSLATE_NOOP("Catalogue", "Light"),
    // theme_dark
    QT_TRANSLATE_NOOP("Catalogue", "Dark"),
    // theme_system
    QT_TRANSLATE_NOOP("Catalogue", "Follow System"),
    // save_symmetric_key
    QT_TRANSLATE_NOOP("Catalogue", "Save Symmetric Key..."),
    // password_input_type
    QT_TRANSLATE_NOOP("Catalogue", "Password Input Type:"),
    // use_password
    QT_TRANSLATE_NOOP("Catalogue", "Use Password"),
    // use_key_file
    QT_TRANSLATE_NOOP("Catalogue", "Use Key File"),
    // use_recipients
    QT_TRANSLATE_NOOP("Catalogue", "Use Recipients"),
    // recipients
    QT_TRANSLATE_NOOP("Catalogue", "Recipients:"),
    // add_public_key
    QT_TRANSLATE_NOOP("Catalogue", "Add Public Key..."),
    // remove_recipient
    QT_TRANSLATE_NOOP("Catalogue", "Remove"),
    // select_public_key
    QT_TRANSLATE_NOOP("Catalogue", "Select Public Key"),
    // key_file_path
    QT_TRANSLATE_NOOP("Catalogue", "Key File Path:"),
    // select_key_file
    QT_TRANSLATE_NOOP("Catalogue", "Select Key File"),
    // cancel_operation
    QT_TRANSLATE_NOOP("Catalogue", "Cancel"),
    // confirm_password
    QT_TRANSLATE_NOOP("Catalogue", "Confirm Password:"),
    // passwords_do_not_match
    QT_TRANSLATE_NOOP("Catalogue", "Passwords do not match."),
    // files_not_processed
    QT_TRANSLATE_NOOP("Catalogue", "{count} file(s) could not be processed; see the log panel."),
    // input_path_missing
    QT_TRANSLATE_NOOP("Catalogue", "The input path does not exist: '{path}'"),
    // verify_files
    QT_TRANSLATE_NOOP("Catalogue", "Verify"),
    // tooltip_verify
    QT_TRANSLATE_NOOP(
        "Catalogue",
        "Check that the encrypted files open with this password or key file, writing nothing."),
    // verification_complete
    QT_TRANSLATE_NOOP("Catalogue", "{opened} pair(s) opened, {failed} did not."),
    // output_replaced
    QT_TRANSLATE_NOOP("Catalogue", "Replaced the existing {name}."),
    // replace_files_question
    QT_TRANSLATE_NOOP("Catalogue", "{count} file(s) in the output folder will be replaced:"),
};

}  // namespace

// Callers get bare texts without their catalogue names. known_texts() in core_text.cpp appends
// them after the core's own texts and sorts by the number of fixed characters: "Key '{name}'
// exported to {path}" has 5 + 14 = 19, so it is tried before "Key '{name}' deleted." with 5 + 10 =
// 15. The sort is stable, so table order matters just between entries of equal length, and a core
// text wins such a tie. An entry made of placeholders alone, or with a format such as
// `{percent:.1f}`, would be left out of the matching there.
std::span<const char* const> catalogue_window_texts() {
    // The bounds come from the array itself, so an added or removed entry needs no count to be
    // updated. The view owns nothing, but the array and the string literals live as long as the
    // program, so callers may keep the span or its pointers. Each pointer leads to a
    // null-terminated string, which core_text.cpp decodes as UTF-8, so this source must be stored
    // in that encoding if an entry gains a non-ASCII character.
    return {std::begin(WINDOW_TEXTS), std::end(WINDOW_TEXTS)};
}

}  // namespace orvane
