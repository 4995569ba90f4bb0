/*
 * Holds the built-in English texts and answers lookups by key with the placeholders filled in.
 * LocalizationManager copies the entries into a TranslationTable when it is built; get_string
 * chooses a table by language, finds the text and hands it to fill_placeholders, which reads the
 * braces and formats each value through formatted_text. Faults in a text or its arguments travel
 * up as exceptions as far as get_string, which logs each distinct message once and returns the
 * text unfilled. So a bad catalogue entry shows up in the log and on the screen but does not stop
 * the caller.
 */
#include "foundation/localization.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "foundation/logger.h"

namespace orvane {
namespace {

// Rich text for the What's New page; line breaks and indentation do not show.
constexpr const char* WHATS_NEW_CONTENT =
    "<h3>Welcome to the new and improved Orvane Encryptor Suite!</h3>\n"
    "<p>This version brings a host of new features and improvements:</p>\n"
    "<ul>\n"
    "    <li><b>Modern UI Overhaul:</b> A fresh, clean look with new colors, gradients, and styles "
    "for a better user experience.</li>\n"
    "    <li><b>Drag & Drop Support:</b> You can now drag files directly onto the input fields to "
    "select them instantly.</li>\n"
    "    <li><b>Automatic Metadata Files:</b> Encryption settings (like algorithm, salt, etc.) are "
    "now saved automatically with your files, making decryption much easier.</li>\n"
    "    <li><b>Enhanced Security:</b> Generate password-protected RSA keys to keep your private "
    "keys secure.</li>\n"
    "    <li><b>Plugin Management:</b> Easily enable or disable encryption algorithms from the new "
    "'Plugins' tab.</li>\n"
    "    <li><b>Command-Line Interface (CLI):</b> Automate your encryption tasks by running the "
    "application from the command line.</li>\n"
    "    <li><b>Key File Support for Encryption/Decryption:</b> You can now use generated RSA "
    "public/private keys or symmetric keys directly from files for cryptographic operations.</li>\n"
    "    <li><b>Improved Key Management:</b> The Key Management tab now provides better tools to "
    "view, export, and delete your stored keys.</li>\n"
    "    <li><b>Refined UI/CSS:</b> The application's visual aesthetics have been further polished "
    "across all themes for a more modern and consistent look.</li>\n"
    "</ul>\n"
    "<p>Thank you for using the application!</p>\n";

// Plain pointers to literals keep the table constexpr; the manager's constructor makes the string
// copies. The names in braces must match the names callers pass, since a mismatch leaves the
// braces visible to the user. A key listed twice makes that constructor throw.
struct BuiltInEntry {
    const char* key;
    const char* text;
};

// The English texts, in the order the catalogue lists them.
constexpr BuiltInEntry ENGLISH_ENTRIES[] = {
    {"app_name", "Orvane Encryptor Suite"},
    {"encrypt_tab", "Encrypt"},
    {"decrypt_tab", "Decrypt"},
    {"generate_keys_tab", "Generate Keys"},
    {"settings_tab", "Settings"},
    {"about_tab", "About"},
    {"plugins_tab", "Plugins"},
    {"input_file_folder", "Input File/Folder:"},
    {"output_folder", "Output Folder:"},
    {"select_output_folder", "Select output folder"},
    {"encryption_algorithm", "Encryption Algorithm:"},
    {"key_type", "Type"},
    {"password", "Password:"},
    {"delete_original_after_encrypt", "Delete Original After Encrypt"},
    {"encrypt_files", "Encrypt File(s)"},
    {"decrypt_files", "Decrypt File(s)"},
    {"decryption_algorithm", "Decryption Algorithm:"},
    {"algorithm_key_generation", "Algorithm for Key Generation:"},
    {"generate_keys", "Generate Key(s)"},
    {"copy_keys_clipboard", "Copy Key(s) to Clipboard"},
    {"language_wip", "Language:"},
    {"input_error", "Input Error"},
    {"all_fields_filled", "All fields must be filled."},
    {"encryption_complete", "{count} file(s) encrypted successfully!"},
    {"decryption_complete", "{count} file(s) decrypted successfully!"},
    {"key_generation", "Key Generation"},
    {"key_generation_success", "{algo_name} key(s) generated successfully!"},
    {"key_generation_error_title", "Key Generation Error"},
    {"plugins_reloaded", "Plugins Reloaded"},
    {"browse", "Browse"},
    {"version", "Version: "},
    {"developed_by", "Developed by: "},
    {"tooltip_input_file",
     "Select the file or folder to process. You can also drag and drop a file here."},
    {"tooltip_output_folder", "Select the destination folder for the output files."},
    {"tooltip_algorithm", "Choose the encryption or decryption algorithm."},
    {"tooltip_password", "Enter the password. Used to generate a secure encryption key."},
    {"tooltip_delete_original",
     "If checked, the original file will be deleted after a successful operation."},
    {"tooltip_rsa_gen_password",
     "Optional. If provided, the generated RSA private key will be encrypted with this password."},
    {"tooltip_save_key", "Save the generated key(s) to a file."},
    {"plugins_enable_disable",
     "Enable or disable encryption plugins. Changes are saved automatically."},
    {"save_public_key", "Save Public Key..."},
    {"save_private_key", "Save Private Key..."},
    {"key_saved_to", "Key saved to {path}"},
    {"file_save_error", "File Save Error"},
    {"no_key_to_save", "No key content to save."},
    {"copied_to_clipboard", "Copied to clipboard!"},
    {"status_file_selected", "File selected: {path}"},
    {"status_metadata_found", "Metadata found. Algorithm set to {algo}."},
    {"status_metadata_error", "Could not read metadata: {e}"},
    {"metadata_not_found", "Metadata file (.meta) not found. Manual configuration required."},
    {"invalid_password_or_corrupt", "Decryption failed: Invalid password or corrupted file."},
    {"file_processing_status", "Processing: {filename}"},
    {"waiting_for_op", "Waiting for operation..."},
    {"rsa_gen_password_label", "Key Password (optional):"},
    {"whats_new_tab", "What's New"},
    {"whats_new_title", "What's New in Version {version}"},
    {"whats_new_content", WHATS_NEW_CONTENT},
    {"compression_algorithm", "Compression Algorithm:"},
    {"compression_level", "Compression Level:"},
    {"no_compression", "No Compression"},
    {"gzip", "Gzip"},
    {"bzip2", "Bzip2"},
    {"lzma", "LZMA"},
    {"secure_shredding_passes", "Secure Shredding Passes (0 for none):"},
    {"file_integrity_check", "File Integrity Check (SHA-256)"},
    {"use_format_2", "Use format 2 (any file size, sealed metadata)"},
    {"filter_by_level", "Filter by Level:"},
    {"search_logs", "Search Logs..."},
    {"export_logs", "Export Logs"},
    {"all_levels", "All Levels"},
    {"info", "INFO"},
    {"warning", "WARNING"},
    {"error", "ERROR"},
    {"log_exported_to", "Logs exported to {path}"},
    {"log_export_error", "Error exporting logs: {e}"},
    {"key_management_tab", "Key Management"},
    {"managed_keys", "Managed Keys:"},
    {"key_name", "Key Name"},
    {"key_path", "Path"},
    {"key_actions", "Actions"},
    {"export_key", "Export Key"},
    {"delete_key", "Delete Key"},
    {"view_key", "View Key"},
    {"key_deleted", "Key '{name}' deleted."},
    {"key_exported", "Key '{name}' exported to {path}"},
    {"confirm_delete_key",
     "Are you sure you want to delete key '{name}'? This action cannot be undone."},
    {"key_view_title", "View Key: {name}"},
    {"key_load_error", "Error loading key: {e}"},
    {"checksum_mismatch", "Checksum mismatch for {filename}! File may be corrupted."},
    {"checksum_verified", "Checksum verified for {filename}."},
    {"file_shredding", "Securely shredding original file..."},
    {"shredding_complete", "Original file securely shredded."},
    {"file_deleting", "Deleting original file..."},
    {"deletion_complete", "Original file deleted."},
    {"file_processing_status_batch",
     "Processing file {current_file_index}/{total_files}: {filename}"},
    {"select_folder", "Select Folder"},
    {"operation_cancelled", "Operation cancelled by user."},
    {"font_selection", "Font Selection:"},
    {"animation_speed", "Animation Speed:"},
    {"log_file_settings", "Log File Settings"},
    {"max_log_size_mb", "Max Log Size (MB):"},
    {"enable_log_rotation", "Enable Log Rotation"},
    {"default_output_folder", "Default Output Folder:"},
    {"select_default_output_folder", "Select Default Output Folder"},
    {"default_encryption_algorithm", "Default Encryption Algorithm:"},
    {"confirm_on_exit", "Confirm on Exit"},
    {"theme_selection", "Theme:"},
    {"theme_light", "Light"},
    {"theme_dark", "Dark"},
    {"theme_system", "Follow System"},
    {"save_symmetric_key", "Save Symmetric Key..."},
    {"password_input_type", "Password Input Type:"},
    {"use_password", "Use Password"},
    {"use_key_file", "Use Key File"},
    {"use_recipients", "Use Recipients"},
    {"recipients", "Recipients:"},
    {"add_public_key", "Add Public Key..."},
    {"remove_recipient", "Remove"},
    {"select_public_key", "Select Public Key"},
    {"key_file_path", "Key File Path:"},
    {"select_key_file", "Select Key File"},
    // Added by the window: stopping a job, asking twice for a password, ending with errors, an
    // input that is not there.
    {"cancel_operation", "Cancel"},
    {"confirm_password", "Confirm Password:"},
    {"passwords_do_not_match", "Passwords do not match."},
    {"files_not_processed", "{count} file(s) could not be processed; see the log panel."},
    {"input_path_missing", "The input path does not exist: '{path}'"},
    // The command line's report lines.
    {"cli_no_files_encrypt", "No files found to encrypt."},
    {"cli_no_files_decrypt", "No encrypted files found to decrypt."},
    {"cli_starting_encryption", "Starting encryption of {total_files} file(s)..."},
    {"cli_starting_decryption", "Starting decryption of {total_files} file(s)..."},
    {"cli_processing", "Processing ({index}/{total_files}): {name}"},
    {"cli_checksum_mismatch", "WARNING: Checksum mismatch for {name}! File may be corrupted."},
    {"cli_encrypted", "Encrypted: {name}"},
    {"cli_decrypted", "Decrypted: {name}"},
    {"cli_encrypt_failed", "Error encrypting {name}: {text}"},
    {"cli_decrypt_failed", "Error decrypting {name}: {text}"},
    {"cli_metadata_not_found", "Warning: Metadata file not found for {name}. Skipping."},
    {"cli_invalid_password_or_corrupt", "Invalid password or corrupted file."},
    {"cli_encryption_finished",
     "Encryption finished. Successfully encrypted {successful_count}/{total_files} files."},
    {"cli_decryption_finished",
     "Decryption finished. Successfully decrypted {successful_count}/{total_files} files."},
    // Checking that pairs open, writing nothing.
    {"verify_files", "Verify"},
    {"tooltip_verify",
     "Check that the encrypted files open with this password or key file, writing nothing."},
    {"verification_complete", "{opened} pair(s) opened, {failed} did not."},
    {"cli_verified_ok", "OK: {path}"},
    {"cli_no_files_verify", "No encrypted files found to verify."},
    // A job's output that replaces a file already there.
    {"output_replaced", "Replaced the existing {name}."},
    {"replace_files_question", "{count} file(s) in the output folder will be replaced:"},
};

// The shortest text that reads back as the same double, laid out the way Python's str() does:
// fixed-point for decimal exponents from -4 to 15 (always with a fractional part), otherwise
// scientific with a signed exponent of at least two digits.
std::string shortest_double_text(double value) {
    // NaN and the infinities are answered first because to_chars writes them as words, without the
    // exponent that the code below looks for.
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    std::array<char, 64> buffer{};
    // Without a precision argument to_chars gives the fewest digits that read back as the same
    // double, so 1234.5 arrives as 1.2345e+03. The longest result, with a sign, 17 digits and a
    // three-digit exponent, takes 24 characters and fits the buffer.
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::scientific);
    if (ec != std::errc()) {
        throw std::runtime_error("Cannot format a number.");
    }
    const std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));

    // The text is taken apart into sign, digits without the point, and exponent: -1.2345e+03
    // becomes "-", "12345" and 3. The value is then the digits with a point after the first, times
    // ten to the exponent.
    std::string sign;
    std::string digits;
    std::size_t pos = 0;
    if (scientific[pos] == '-') {
        sign = "-";
        ++pos;
    }
    const std::size_t e_pos = scientific.find('e');
    for (; pos < e_pos; ++pos) {
        if (scientific[pos] != '.') {
            digits += scientific[pos];
        }
    }
    int exponent = 0;
    const char* exp_begin = scientific.data() + e_pos + 1;
    // from_chars accepts a minus but no plus sign. With the plus left in, it would fail and leave
    // the exponent at 0, so that 1e+20 came out as 1.0.
    if (*exp_begin == '+') {
        ++exp_begin;
    }
    std::from_chars(exp_begin, scientific.data() + scientific.size(), exponent);

    // In the scientific layout 1e16 has the digits "1" and exponent 16 and gives "1e+16", without
    // a point as no digit would follow it; 0.000000015 gives "1.5e-08", the zero padding the
    // exponent to two digits. 0.0001, with exponent -4, still goes to the fixed layout.
    if (exponent < -4 || exponent >= 16) {
        std::string text = sign + digits.substr(0, 1);
        if (digits.size() > 1) {
            text += "." + digits.substr(1);
        }
        const int magnitude = exponent < 0 ? -exponent : exponent;
        text += exponent < 0 ? "e-" : "e+";
        if (magnitude < 10) {
            text += "0";
        }
        return text + std::to_string(magnitude);
    }
    const int point = exponent + 1;  // digits before the decimal point
    // The value is below 1, so zeros go between the point and the digits. For 0.00123 the digits
    // are "123", the exponent is -3 and `point` is -2, which gives "0.", "00" and "123". For 0.5
    // `point` is 0 and no zero is added.
    if (point <= 0) {
        return sign + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    }
    const auto whole = static_cast<std::size_t>(point);
    // The digits end at or before the point, so zeros fill the gap and ".0" supplies the
    // fractional part: 1500 has the digits "15" and `whole` 4, which gives "15", "00" and ".0".
    // Zero arrives as 0e+00 and becomes "0.0".
    if (whole >= digits.size()) {
        return sign + digits + std::string(whole - digits.size(), '0') + ".0";
    }
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

// The flag `upper` matters only for the words, since a finite number in fixed notation has no
// letters. NaN is written without a sign.
std::string fixed_point_text(double value, int precision, bool upper) {
    if (std::isnan(value)) {
        return upper ? "NAN" : "nan";
    }
    if (std::isinf(value)) {
        return std::string(value < 0 ? "-" : "") + (upper ? "INF" : "inf");
    }
    // printf rounds the exact binary value to the nearest, ties to even, as the catalogue wants.
    std::ostringstream text;
    // The classic locale keeps the point as decimal mark and leaves out digit grouping, whatever
    // global locale the program has set. With two decimals 0.125, an exact tie, gives 0.12, and
    // 2.675 gives 2.67 because its binary value lies just below the tie.
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(precision) << value;
    return text.str();
}

// Tries the alternatives in turn; std::get at the end throws std::bad_variant_access for one that
// none of the tests took, so a type added to the variant needs a branch of its own.
std::string plain_text(const CatalogueValue::Variant& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<double>(&value)) {
        return shortest_double_text(*number);
    }
    if (const auto* number = std::get_if<long long>(&value)) {
        return std::to_string(*number);
    }
    return std::to_string(std::get<unsigned long long>(value));
}

[[noreturn]] void unsupported_format(std::string_view name, std::string_view format) {
    throw CatalogueFormatError("Unsupported format '" + std::string(format) +
                               "' for placeholder '" + std::string(name) + "'.");
}

std::string formatted_text(std::string_view name, std::string_view format,
                           const CatalogueValue::Variant& value) {
    // No format means the value's natural text. Otherwise the last character is the type and what
    // stands before it the precision: ".2f" splits into 'f' and ".2". Accepted are f and F for
    // numbers, d for integers and s for text; widths and fill characters are refused.
    if (format.empty()) {
        return plain_text(value);
    }
    const char type = format.back();
    const std::string_view precision_part = format.substr(0, format.size() - 1);
    const bool is_text = std::holds_alternative<std::string>(value);
    const bool is_double = std::holds_alternative<double>(value);

    if (type == 'f' || type == 'F') {
        int precision = 6;
        if (!precision_part.empty()) {
            if (precision_part.size() < 2 || precision_part.front() != '.') {
                unsupported_format(name, format);
            }
            const char* first = precision_part.data() + 1;
            const char* last = precision_part.data() + precision_part.size();
            const auto [stop, ec] = std::from_chars(first, last, precision);
            // The number has to use up all that is left, which refuses ".2xf", and has to fit an
            // int. The cap of 100 bounds how many decimals a text can ask for.
            if (ec != std::errc() || stop != last || precision > 100) {
                unsupported_format(name, format);
            }
        }
        if (is_text) {
            unsupported_format(name, format);
        }
        double number = 0;
        if (is_double) {
            number = std::get<double>(value);
        } else if (const auto* integer = std::get_if<long long>(&value)) {
            number = static_cast<double>(*integer);
        } else {
            number = static_cast<double>(std::get<unsigned long long>(value));
        }
        return fixed_point_text(number, precision, type == 'F');
    }
    // d and s take no precision and only values of their own kind: a double under d is refused and
    // not cut down to a whole number, and a number under s is refused too.
    if (precision_part.empty() &&
        ((type == 'd' && !is_text && !is_double) || (type == 's' && is_text))) {
        return plain_text(value);
    }
    unsupported_format(name, format);
}

const CatalogueValue::Variant* find_value(const CatalogueArgs& args, std::string_view name) {
    for (const auto& [arg_name, arg_value] : args) {
        if (arg_name == name) {
            return &arg_value.value();
        }
    }
    return nullptr;
}

}  // namespace

// The base class is initialised before the member, so the message is built while `placeholder`
// still holds its text, and only then is the string moved.
MissingPlaceholderError::MissingPlaceholderError(std::string placeholder)
    : CatalogueFormatError("No value given for placeholder '" + placeholder + "'."),
      placeholder_(std::move(placeholder)) {}

// Copies the text from left to right and never goes back over what it has written, so a value that
// holds braces, such as a file named a{b}.txt, appears as it is. Doubled braces stand for one:
// "{{x}}" gives "{x}". A text with a fault throws, and the part filled so far is lost.
std::string fill_placeholders(std::string_view text, const CatalogueArgs& args) {
    std::string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '}') {
            if (pos + 1 < text.size() && text[pos + 1] == '}') {
                result += '}';
                pos += 2;
                continue;
            }
            throw CatalogueFormatError("Single '}' encountered in message text.");
        }
        if (c != '{') {
            result += c;
            ++pos;
            continue;
        }
        if (pos + 1 < text.size() && text[pos + 1] == '{') {
            result += '{';
            pos += 2;
            continue;
        }
        // The next brace of either kind decides: none means the placeholder is never closed, an
        // opening one means nesting, and a closing one ends the field.
        const std::size_t close = text.find_first_of("{}", pos + 1);
        if (close == std::string_view::npos) {
            throw CatalogueFormatError("Single '{' encountered in message text.");
        }
        if (text[close] == '{') {
            throw CatalogueFormatError("Nested '{' inside a placeholder of a message text.");
        }
        const std::string_view field = text.substr(pos + 1, close - pos - 1);
        const std::size_t colon = field.find(':');
        // For "{size:.2f}" the name is "size" and the format ".2f". Without a colon, npos makes
        // substr take the whole field as the name.
        const std::string_view name = field.substr(0, colon);
        const std::string_view format =
            colon == std::string_view::npos ? std::string_view() : field.substr(colon + 1);
        if (name.empty()) {
            throw CatalogueFormatError("Placeholder without a name in message text.");
        }
        const CatalogueValue::Variant* value = find_value(args, name);
        if (value == nullptr) {
            throw MissingPlaceholderError(std::string(name));
        }
        result += formatted_text(name, format, *value);
        pos = close + 1;
    }
    return result;
}

TranslationTable::TranslationTable(std::initializer_list<Entry> entries)
    : TranslationTable(std::vector<Entry>(entries)) {}

TranslationTable::TranslationTable(std::vector<Entry> entries) : entries_(std::move(entries)) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // index_ holds positions in entries_, which keeps the order given. emplace reports a key
        // already there, and the constructor then throws instead of letting one text hide the
        // other.
        if (!index_.emplace(entries_[i].first, i).second) {
            throw std::invalid_argument("Duplicate catalogue key: " + entries_[i].first);
        }
    }
}

// The result points into entries_ and lasts no longer than the table. nullptr means an unknown
// key, which is not the same as a key with an empty text.
const std::string* TranslationTable::find(std::string_view key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

LocalizationManager::LocalizationManager() : current_language("en") {
    std::vector<TranslationTable::Entry> entries;
    entries.reserve(std::size(ENGLISH_ENTRIES));
    for (const auto& [key, text] : ENGLISH_ENTRIES) {
        entries.emplace_back(key, text);
    }
    // The default pointer and the "en" entry share one table, so when "en" is removed from
    // `translations` the built-in texts stay alive and get_string can fall back on them.
    default_english_translations = std::make_shared<const TranslationTable>(std::move(entries));
    translations.emplace("en", default_english_translations);
}

std::string LocalizationManager::get_string(std::string_view key, const CatalogueArgs& args) const {
    // The fallback works by language, not by key: an unknown language leads to "en", but a key
    // that the chosen table lacks is not looked up elsewhere and is shown itself.
    auto table_it = translations.find(current_language);
    if (table_it == translations.end()) {
        table_it = translations.find("en");
    }
    // Someone who removed "en" as well still gets the built-in English texts.
    const TranslationTable* table = table_it != translations.end()
                                        ? table_it->second.get()
                                        : default_english_translations.get();
    const std::string* text = table != nullptr ? table->find(key) : nullptr;
    const std::string_view chosen = text != nullptr ? std::string_view(*text) : key;
    try {
        // The report sits inside the try block, so a logger that throws does not cost the caller
        // the text.
        if (text == nullptr) {
            log_once(false, "The message catalogue has no text for '" + std::string(key) +
                                "'; the key is shown instead.");
        }
        return fill_placeholders(chosen, args);
    } catch (const std::exception& e) {
        // One failure is already being handled here, so a second one from the logger is dropped
        // and the unfilled text is still returned.
        try {
            log_once(true, "The catalogue text for '" + std::string(key) +
                               "' cannot be filled: " + e.what() + " It is shown unfilled.");
        } catch (...) {
        }
        return std::string(chosen);
    }
}

void LocalizationManager::log_once(bool is_error, std::string message) const {
    {
        // The lock covers only the set and is released before the logger is called, so a slow
        // logger holds up no other thread here. Inserting before logging means that of two threads
        // with the same message just one gets past. The whole message is what the set compares, so
        // the same catalogue key with another fault is reported again.
        const std::lock_guard lock(reported_mutex_);
        if (!reported_.insert(message).second) return;
    }
    if (is_error) {
        logger().error(message);
    } else {
        logger().warning(message);
    }
}

const LocalizationManager& loc() {
    // A local static is built once, on the first call, even if several threads arrive together.
    // Callers get a const reference, so they cannot assign another language through it.
    static const LocalizationManager instance;
    return instance;
}

}  // namespace orvane
