/*
 * Tests the message catalogue: looking up a text by key, filling its placeholders, and the
 * contents of the English table. fill_placeholders is strict and throws on a malformed text or a
 * missing value, while get_string wraps it, returns the unfilled text instead and logs the problem
 * once. A language without a table falls back to English, but a key absent from an existing table
 * is shown as itself. The last tests pin the English keys, their order and chosen texts, so a
 * change to the table has to be made here as well.
 */
#include "foundation/localization.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "test_support.h"

namespace orvane {
namespace {

// One lookup through get_string: the key, the values passed with it and the text that must come
// back.
struct LookupCase {
    std::string key;
    CatalogueArgs args;
    std::string expected;
};

TEST(Catalogue, LooksUpKeysAndFillsTheirPlaceholders) {
    const std::vector<LookupCase> cases = {
        {"key_type", {}, "Type"},
        {"no_such_key", {}, "no_such_key"},
        {"encryption_complete", {{"count", 0}}, "0 file(s) encrypted successfully!"},
        {"decryption_complete", {{"count", std::size_t{12}}}, "12 file(s) decrypted successfully!"},
        {"whats_new_title", {{"version", "2.1.1"}}, "What's New in Version 2.1.1"},
        {"file_processing_status_batch",
         {{"current_file_index", 2}, {"total_files", 5}, {"filename", "report.pdf"}},
         "Processing file 2/5: report.pdf"},
        // Values the text does not use are ignored.
        {"key_exported",
         {{"path", "/tmp/out/k.pem"}, {"unused", 1.5}, {"name", "work"}},
         "Key 'work' exported to /tmp/out/k.pem"},
        {"key_type", {{"count", 3}}, "Type"},
        // A missing key is its own text, and still has its placeholders filled.
        {"missing {count} {{x}}", {{"count", 4}}, "missing 4 {x}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loc().get_string(c.key, c.args), c.expected) << c.key;
    }
}

TEST(Catalogue, MissingPlaceholderValueFailsNamingIt) {
    // Caught by hand because the test also reads which placeholder the exception names, which
    // EXPECT_THROW would not let it do.
    try {
        fill_placeholders("Key '{name}' deleted.", {{"path", "/tmp/x"}});
        FAIL() << "expected MissingPlaceholderError";
    } catch (const MissingPlaceholderError& error) {
        EXPECT_EQ(error.placeholder(), "name");
        EXPECT_NE(std::string(error.what()).find("'name'"), std::string::npos) << error.what();
    }
}

TEST(Catalogue, LookupsNeverThrowAndLogEachProblemOnce) {
    // A lookup runs inside the window's slots, where an exception would abort the process.
    const LocalizationManager manager;
    testing::LogCapture capture;
    // The second round repeats the same four lookups and must return the same texts without adding
    // a record.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(manager.get_string("key_deleted", {{"path", "/tmp/x"}}), "Key '{name}' deleted.");
        EXPECT_EQ(manager.get_string("no_such_key"), "no_such_key");
        EXPECT_EQ(manager.get_string("no_such_{thing}"), "no_such_{thing}");
        // A key whose failure was already logged is still filled normally once the right value is
        // given.
        EXPECT_EQ(manager.get_string("key_deleted", {{"name", "k"}}), "Key 'k' deleted.");
    }
    // Eight lookups leave four records, in the order the problems first occurred. The key
    // 'no_such_{thing}' accounts for two: it has no text, and the key shown in its place has a
    // placeholder that cannot be filled.
    EXPECT_EQ(capture.records(),
              (std::vector<std::string>{
                  "ERROR - The catalogue text for 'key_deleted' cannot be filled: No value given "
                  "for placeholder 'name'. It is shown unfilled.",
                  "WARNING - The message catalogue has no text for 'no_such_key'; the key is "
                  "shown instead.",
                  "WARNING - The message catalogue has no text for 'no_such_{thing}'; the key is "
                  "shown instead.",
                  "ERROR - The catalogue text for 'no_such_{thing}' cannot be filled: No value "
                  "given for placeholder 'thing'. It is shown unfilled.",
              }));
}

TEST(Catalogue, EveryTextFillsWithTheValuesItsCallersGive) {
    // The union of the names that the callers supply; a text with a stray brace or an unknown
    // placeholder would fail at run time in front of the user.
    const CatalogueArgs all = {
        {"count", 1},           {"algo_name", "RSA"}, {"path", "/p"},
        {"algo", "AES"},        {"e", "boom"},        {"filename", "f.txt"},
        {"version", "2.1"},     {"name", "k"},        {"current_file_index", 1},
        {"total_files", 2},     {"index", 1},         {"text", "why"},
        {"successful_count", 1}};
    CatalogueArgs values = all;
    values.insert(values.end(), {{"opened", 1}, {"failed", 1}});
    for (const auto& [key, text] : loc().default_english_translations->entries()) {
        std::string filled;
        // ASSERT stops at the first text that throws. Otherwise filled would stay empty and pass
        // the brace check below.
        ASSERT_NO_THROW(filled = fill_placeholders(text, values)) << key;
        if (key != "whats_new_content") {
            // A leftover brace means something in the text was not taken as a placeholder. Doubled
            // braces would also fail here, since filling turns them into single ones.
            EXPECT_EQ(filled.find_first_of("{}"), std::string::npos) << key;
        }
    }
}

struct FillCase {
    std::string text;
    CatalogueArgs args;
    std::string expected;
};

TEST(FillPlaceholders, FormatsValuesAndBraces) {
    // Taken from numeric_limits because the value has no direct literal: the minus sign is applied
    // after 9223372036854775808, which is already too large for long long.
    constexpr long long min_ll = std::numeric_limits<long long>::min();
    // Without a format, a double prints the shortest digits that identify it, and whole numbers
    // keep ".0". Exponents start at 1e16 upwards and below 0.0001, so 1e15 is written out while
    // 0.00001 becomes 1e-05. A plain f means six decimals, and an integer may be given to it.
    // Negative zero keeps its sign. In "{{{n}}}" the outer pairs become single braces around the
    // value 5. When a name is given twice, the first value counts.
    const std::vector<FillCase> cases = {
        {"{x:.1f}%", {{"x", 42.0}}, "42.0%"},
        {"{x:.1f}", {{"x", 2.25}}, "2.2"},  // exact tie: to even
        {"{x:.1f}", {{"x", 0.05}}, "0.1"},  // 0.05 is slightly above the tie
        {"{x:.1f}", {{"x", 99.95}}, "100.0"},
        {"{x:.1f}", {{"x", -0.04}}, "-0.0"},
        {"{x:.1f}", {{"x", 3}}, "3.0"},
        {"{x:.3f}", {{"x", 1.0 / 3}}, "0.333"},
        {"{x:f}", {{"x", 1.5}}, "1.500000"},
        {"{x:d}/{y:s}", {{"x", -7}, {"y", "why"}}, "-7/why"},
        {"{x}", {{"x", min_ll}}, "-9223372036854775808"},
        {"{x}", {{"x", std::numeric_limits<unsigned long long>::max()}}, "18446744073709551615"},
        {"{x} {y} {z} {w}", {{"x", 2.5}, {"y", 1.0}, {"z", 0.1}, {"w", -0.0}}, "2.5 1.0 0.1 -0.0"},
        {"{x} {y} {z}",
         {{"x", 1e16}, {"y", 1e15}, {"z", 123456789.0}},
         "1e+16 1000000000000000.0 123456789.0"},
        {"{x} {y} {z}", {{"x", 0.0001}, {"y", 0.00001}, {"z", 1.5e300}}, "0.0001 1e-05 1.5e+300"},
        {"{{literal}} and {{{n}}}", {{"n", 5}}, "{literal} and {5}"},
        {"}}{{", {}, "}{"},
        {"{n}{n}", {{"n", "ab"}, {"n", "ignored"}}, "abab"},
        {"no placeholders", {{"n", 1}}, "no placeholders"},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fill_placeholders(c.text, c.args), c.expected) << c.text;
    }
}

TEST(FillPlaceholders, RejectsMalformedTexts) {
    // One value of each type: an integer, a string and a double. The rows "{s:.1f}", "{x:d}" and
    // "{n:s}" name values that exist, so they can fail only because the format does not suit the
    // type.
    const CatalogueArgs args = {{"n", 1}, {"s", "text"}, {"x", 1.5}};
    // Braces must pair up: in "tail {n}}" the placeholder closes at the first brace and the second
    // is left alone. A placeholder also needs a name, so "{}" and "{:d}" are refused, and a
    // precision needs digits after its point.
    const std::vector<std::string> texts = {
        "open { brace",
        "close } brace",
        "{",
        "}",
        "{n",
        "tail {n}}",
        "{}",
        "{:d}",
        "{a{n}}",
        "{s:.1f}",
        "{x:d}",
        "{n:s}",
        "{x:.f}",
        // Forms the catalogue has no use for fail loudly instead of printing something else.
        "{n:>5}",
        "{x:.1g}",
    };
    for (const auto& text : texts) {
        EXPECT_THROW(fill_placeholders(text, args), CatalogueFormatError) << text;
    }
}

TEST(LocalizationManager, StartsWithOneEnglishTable) {
    const LocalizationManager manager;
    EXPECT_EQ(manager.current_language, "en");
    ASSERT_EQ(manager.translations.size(), 1u);
    // Compares pointers, so the "en" entry has to be the default table itself and not an equal
    // copy.
    EXPECT_EQ(manager.translations.at("en"), manager.default_english_translations);
    // Repeated calls must return the same object, since callers share its language and tables.
    EXPECT_EQ(&loc(), &loc());
}

TEST(LocalizationManager, FallsBackPerTableNotPerKey) {
    LocalizationManager manager;
    // No table exists for "xx", so the lookup goes to the English table.
    manager.current_language = "xx";
    EXPECT_EQ(manager.get_string("key_type"), "Type");

    // This table holds just two keys on purpose, so that any other lookup shows what happens when
    // a table exists but lacks the key.
    manager.translations["de"] = std::make_shared<const TranslationTable>(
        TranslationTable{{"key_type", "Typ"}, {"key_deleted", "Schluessel '{name}' geloescht."}});
    manager.current_language = "de";
    EXPECT_EQ(manager.get_string("key_type"), "Typ");
    EXPECT_EQ(manager.get_string("key_deleted", {{"name", "a"}}), "Schluessel 'a' geloescht.");
    // English has a text for encrypt_tab, yet the key itself comes back: once the current language
    // has a table, English is not consulted for single keys.
    EXPECT_EQ(manager.get_string("encrypt_tab"), "encrypt_tab");
}

TEST(TranslationTable, RejectsDuplicateKeys) {
    // The repeated "a" has a different text and is not next to the first, so the check must cover
    // the whole table and not just neighbouring entries.
    EXPECT_THROW(TranslationTable({{"a", "1"}, {"b", "2"}, {"a", "3"}}), std::invalid_argument);
}

TEST(EnglishTable, AppNameIsTheApplicationName) {
    // The name exists both as a constant and as a catalogue text; this keeps the two in step.
    EXPECT_EQ(loc().get_string("app_name"), APP_NAME);
}

TEST(EnglishTable, KeepsTrickyTextsVerbatim) {
    // The details that are easily lost in an edit are the trailing blanks after "Version: " and
    // "Developed by: ", the three separate dots, the apostrophes and the placeholders.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"version", "Version: "},
        {"developed_by", "Developed by: "},
        {"whats_new_tab", "What's New"},
        {"key_deleted", "Key '{name}' deleted."},
        {"confirm_delete_key",
         "Are you sure you want to delete key '{name}'? This action cannot be undone."},
        {"save_public_key", "Save Public Key..."},
        {"waiting_for_op", "Waiting for operation..."},
        {"search_logs", "Search Logs..."},
        {"file_shredding", "Securely shredding original file..."},
        {"metadata_not_found", "Metadata file (.meta) not found. Manual configuration required."},
        {"secure_shredding_passes", "Secure Shredding Passes (0 for none):"},
        {"file_integrity_check", "File Integrity Check (SHA-256)"},
        {"input_file_folder", "Input File/Folder:"},
        {"info", "INFO"},
    };
    const auto& table = *loc().default_english_translations;
    for (const auto& [key, text] : texts) {
        // Reads the table directly, so the stored text is compared with its placeholders unfilled.
        // A missing key gives a null pointer, which must be ruled out before it is dereferenced.
        const std::string* found = table.find(key);
        ASSERT_NE(found, nullptr) << key;
        EXPECT_EQ(*found, text) << key;
    }
}

TEST(EnglishTable, HoldsTheLookedUpKeysInOrder) {
    // Adding, removing or moving a key in the English table needs the same change in this list.
    const std::vector<std::string> keys = {
        "app_name",
        "encrypt_tab",
        "decrypt_tab",
        "generate_keys_tab",
        "settings_tab",
        "about_tab",
        "plugins_tab",
        "input_file_folder",
        "output_folder",
        "select_output_folder",
        "encryption_algorithm",
        "key_type",
        "password",
        "delete_original_after_encrypt",
        "encrypt_files",
        "decrypt_files",
        "decryption_algorithm",
        "algorithm_key_generation",
        "generate_keys",
        "copy_keys_clipboard",
        "language_wip",
        "input_error",
        "all_fields_filled",
        "encryption_complete",
        "decryption_complete",
        "key_generation",
        "key_generation_success",
        "key_generation_error_title",
        "plugins_reloaded",
        "browse",
        "version",
        "developed_by",
        "tooltip_input_file",
        "tooltip_output_folder",
        "tooltip_algorithm",
        "tooltip_password",
        "tooltip_delete_original",
        "tooltip_rsa_gen_password",
        "tooltip_save_key",
        "plugins_enable_disable",
        "save_public_key",
        "save_private_key",
        "key_saved_to",
        "file_save_error",
        "no_key_to_save",
        "copied_to_clipboard",
        "status_file_selected",
        "status_metadata_found",
        "status_metadata_error",
        "metadata_not_found",
        "invalid_password_or_corrupt",
        "file_processing_status",
        "waiting_for_op",
        "rsa_gen_password_label",
        "whats_new_tab",
        "whats_new_title",
        "whats_new_content",
        "compression_algorithm",
        "compression_level",
        "no_compression",
        "gzip",
        "bzip2",
        "lzma",
        "secure_shredding_passes",
        "file_integrity_check",
        "use_format_2",
        "filter_by_level",
        "search_logs",
        "export_logs",
        "all_levels",
        "info",
        "warning",
        "error",
        "log_exported_to",
        "log_export_error",
        "key_management_tab",
        "managed_keys",
        "key_name",
        "key_path",
        "key_actions",
        "export_key",
        "delete_key",
        "view_key",
        "key_deleted",
        "key_exported",
        "confirm_delete_key",
        "key_view_title",
        "key_load_error",
        "checksum_mismatch",
        "checksum_verified",
        "file_shredding",
        "shredding_complete",
        "file_deleting",
        "deletion_complete",
        "file_processing_status_batch",
        "select_folder",
        "operation_cancelled",
        "font_selection",
        "animation_speed",
        "log_file_settings",
        "max_log_size_mb",
        "enable_log_rotation",
        "default_output_folder",
        "select_default_output_folder",
        "default_encryption_algorithm",
        "confirm_on_exit",
        "theme_selection",
        "theme_light",
        "theme_dark",
        "theme_system",
        "save_symmetric_key",
        "password_input_type",
        "use_password",
        "use_key_file",
        "use_recipients",
        "recipients",
        "add_public_key",
        "remove_recipient",
        "select_public_key",
        "key_file_path",
        "select_key_file",
        // The window's additions, then the command line's report lines.
        "cancel_operation",
        "confirm_password",
        "passwords_do_not_match",
        "files_not_processed",
        "input_path_missing",
        "cli_no_files_encrypt",
        "cli_no_files_decrypt",
        "cli_starting_encryption",
        "cli_starting_decryption",
        "cli_processing",
        "cli_checksum_mismatch",
        "cli_encrypted",
        "cli_decrypted",
        "cli_encrypt_failed",
        "cli_decrypt_failed",
        "cli_metadata_not_found",
        "cli_invalid_password_or_corrupt",
        "cli_encryption_finished",
        "cli_decryption_finished",
        // Checking that pairs open.
        "verify_files",
        "tooltip_verify",
        "verification_complete",
        "cli_verified_ok",
        "cli_no_files_verify",
        // An output that replaces a file already there.
        "output_replaced",
        "replace_files_question",
    };
    std::vector<std::string> actual;
    for (const auto& entry : loc().default_english_translations->entries()) {
        actual.push_back(entry.first);
    }
    // Comparing whole vectors catches a missing, an extra and a misplaced key in one check.
    EXPECT_EQ(actual, keys);
}

TEST(EnglishTable, WhatsNewIsAHeadingAParagraphNineItemsAndAClosingParagraph) {
    const std::string html = loc().get_string("whats_new_content");

    // The order of the block elements, with everything between them stripped.
    const std::regex tag(R"(</?(h3|p|ul|li|b)>)");
    std::string blocks;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tag);
         it != std::sregex_iterator(); ++it) {
        blocks += it->str();
    }
    std::string items;
    for (int i = 0; i < 9; ++i) {
        items += "<li><b></b></li>";
    }
    // The opening and closing tags are compared as one string, so nesting and order are checked
    // together with the number of items.
    EXPECT_EQ(blocks, "<h3></h3><p></p><ul>" + items + "</ul><p></p>");

    EXPECT_NE(html.find("<h3>Welcome to the new and improved Orvane Encryptor Suite!</h3>"),
              std::string::npos);
    EXPECT_NE(html.find("<p>This version brings a host of new features and improvements:</p>"),
              std::string::npos);
    EXPECT_NE(html.find("<p>Thank you for using the application!</p>"), std::string::npos);
    // Each item: a bold lead-in ending in a colon, one blank, one sentence.
    const std::regex item(R"(<li><b>[^<]+:</b> [A-Z][^<]*[a-z]\.</li>)");
    // The block check above already fixes the number of items at nine, so nine matches here mean
    // that none of them breaks the pattern.
    EXPECT_EQ(
        std::distance(std::sregex_iterator(html.begin(), html.end(), item), std::sregex_iterator()),
        9);
    // The ampersand stays as it is; the rich-text view shows it as "&".
    EXPECT_NE(html.find("<li><b>Drag & Drop Support:</b> You can now drag files directly onto the "
                        "input fields to select them instantly.</li>"),
              std::string::npos);
    EXPECT_NE(html.find("<li><b>Plugin Management:</b> Easily enable or disable encryption "
                        "algorithms from the new 'Plugins' tab.</li>"),
              std::string::npos);
}

}  // namespace
}  // namespace orvane
