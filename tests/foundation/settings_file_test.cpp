/*
 * Exercises loading and saving of the settings file and the writer that saves in the background.
 * Loading gives usable settings even when the file is missing or broken, reports problems through
 * the log and copies an unusable file to the backup name. Saving replaces the file and keeps the
 * order of its members. SettingsWriter holds submitted settings until write_waiting, write_now or
 * its destructor writes them, and the last two tests check order and failure there.
 */
#include "foundation/settings_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace orvane {
namespace {

using testing::LogCapture;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The exact bytes of a saved default file: four spaces per level, members in this order and no
// newline at the end. A new default setting has to be added here as well.
constexpr const char* DEFAULT_SETTINGS_TEXT =
    "{\n"
    "    \"theme\": \"black_and_white\",\n"
    "    \"enabled_plugins\": {},\n"
    "    \"default_shredding_passes\": 0,\n"
    "    \"font\": \"Segoe UI\",\n"
    "    \"animation_speed\": 5,\n"
    "    \"max_log_size_mb\": 5,\n"
    "    \"enable_log_rotation\": true,\n"
    "    \"default_output_folder\": \"\",\n"
    "    \"default_encryption_algorithm\": null,\n"
    "    \"confirm_on_exit\": false\n"
    "}";

class SettingsFile : public ::testing::Test {
protected:
    // Counts what lies in the test folder, so that a leftover temporary file or an unexpected
    // backup shows up.
    std::size_t entries_in_folder() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()));
    }

    // Must be declared before the two paths below, which are built from it in declaration order.
    TempDir dir;
    std::filesystem::path file = dir / "settings.json";
    std::filesystem::path backup = dir / "settings.json.bak";
};

TEST_F(SettingsFile, MissingFileGivesTheDefaultsWhichAreSavedInTheirOrder) {
    LogCapture log;
    AppSettings settings = load_settings(file);
    // Loading alone does not create the file; only the save below does.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(settings, default_settings());

    save_settings(settings, file);
    EXPECT_EQ(read_file(file), DEFAULT_SETTINGS_TEXT);
    EXPECT_EQ(entries_in_folder(), 1u);
    EXPECT_TRUE(log.records().empty());
    // Comparing the dumped texts checks the order of the members as well as their values.
    EXPECT_EQ(load_settings(file).dump(), default_settings().dump());
}

TEST_F(SettingsFile, KeepsMemberOrderAndUnknownMembersThroughASave) {
    write_file(file, R"({"font": "Mono", "zeta": [1, {"x": null}], "theme": "dark",)"
                     R"( "enabled_plugins": {"Beta": false, "Alpha": true}, "speed": 2.5})");
    AppSettings settings = load_settings(file);
    settings["font"] = "Serif";
    // Added at the end of the inner object, behind "Alpha": order is kept at each level and names
    // are not sorted.
    settings["enabled_plugins"]["Gamma"] = true;
    settings["confirm_on_exit"] = true;
    save_settings(settings, file);
    EXPECT_EQ(read_file(file),
              "{\n"
              "    \"font\": \"Serif\",\n"
              "    \"zeta\": [\n"
              "        1,\n"
              "        {\n"
              "            \"x\": null\n"
              "        }\n"
              "    ],\n"
              "    \"theme\": \"dark\",\n"
              "    \"enabled_plugins\": {\n"
              "        \"Beta\": false,\n"
              "        \"Alpha\": true,\n"
              "        \"Gamma\": true\n"
              "    },\n"
              "    \"speed\": 2.5,\n"
              "    \"confirm_on_exit\": true\n"
              "}");
}

TEST_F(SettingsFile, NonAsciiTextIsEscapedAndReadsBackUnchanged) {
    const std::string font = "Noto \u00dcml\u00e4ut \u65e5\u672c \U0001F600";
    AppSettings settings = default_settings();
    settings["font"] = font;
    save_settings(settings, file);
    const std::string text = read_file(file);
    // The last character lies above U+FFFF and is written as a surrogate pair: 0x1F600 - 0x10000 =
    // 0xF600, whose upper ten bits 0x3D give d83d and whose lower ten bits 0x200 give de00.
    EXPECT_NE(text.find("\"font\": \"Noto \\u00dcml\\u00e4ut \\u65e5\\u672c \\ud83d\\ude00\",\n"),
              std::string::npos)
        << text;
    for (const char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    EXPECT_EQ(load_settings(file)["font"], font);
}

// An empty object is valid, so it is neither replaced nor reported: the defaults are for files
// that cannot be used, and missing members stay missing.
TEST_F(SettingsFile, EmptyObjectIsNotFilledFromTheDefaults) {
    write_file(file, "{}");
    LogCapture log;
    AppSettings settings = load_settings(file);
    EXPECT_TRUE(settings.is_object());
    EXPECT_TRUE(settings.empty());
    save_settings(settings, file);
    EXPECT_EQ(read_file(file), "{}");
    EXPECT_TRUE(log.records().empty());
}

TEST_F(SettingsFile, UnusableFileGivesTheDefaultsAndIsKeptAsBackup) {
    struct Case {
        std::string content;
        std::string error;  // the whole message, or "..." when it is the parser's own text
    };
    // The last file is only just too large: 1,048,576 letters plus 12 bytes of JSON around them.
    const std::vector<Case> cases = {
        {"{\"theme\": ", "..."},
        {"", "..."},
        {"{\"font\": \"\xff\"}", "..."},  // not UTF-8
        {"[1, 2]", "the settings are not a JSON object"},
        {"\"Segoe UI\"", "the settings are not a JSON object"},
        // A deep file would grow with every save, each level indenting the next.
        {"{\"font\": " + std::string(3000, '[') + std::string(3000, ']') + "}",
         "the file is nested more than 64 levels deep"},
        {"{\"font\": \"" + std::string(1u << 20, 'f') + "\"}", "the file is larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        write_file(file, c.content);
        // A capture of its own for each case, so the records compared below belong to this load
        // alone.
        LogCapture log;
        AppSettings settings = load_settings(file);
        EXPECT_EQ(settings.dump(), default_settings().dump()) << c.content;
        SCOPED_TRACE(c.content);
        testing::expect_unreadable_file_records(
            log.records(), "ERROR - Failed to load settings: ", c.error, backup);
        EXPECT_EQ(read_file(file), c.content) << "loading must not touch the file";
        // The backup still held the previous case's content, so this also shows that a newer
        // unusable file replaces an older backup.
        EXPECT_EQ(read_file(backup), c.content);

        // Saving overwrites the broken file with the defaults, after which the backup is the one
        // copy of its content left.
        save_settings(settings, file);
        EXPECT_EQ(read_file(file), DEFAULT_SETTINGS_TEXT);
        EXPECT_EQ(read_file(backup), c.content);
    }
}

TEST_F(SettingsFile, FailuresAreLoggedAndNeverThrown) {
    // A directory under the file's name makes the load, the backup copy and the save fail one
    // after another, each with a record of its own.
    std::filesystem::create_directory(file);
    LogCapture log;
    AppSettings settings = load_settings(file);
    EXPECT_EQ(settings.dump(), default_settings().dump());
    save_settings(settings, file);
    const auto nowhere = dir / "missing" / "settings.json";
    save_settings(settings, nowhere);
    EXPECT_EQ(log.records(),
              (std::vector<std::string>{
                  "ERROR - Failed to load settings: Is a directory: '" + file.string() + "'",
                  "WARNING - Unreadable file could not be kept as " + backup.string() +
                      ": Is a directory: '" + file.string() + "'",
                  "ERROR - Failed to save settings: Is a directory: '" + file.string() + "'",
                  "ERROR - Failed to save settings: No such file or directory: '" +
                      nowhere.string() + "'",
              }));
    // The one entry is the directory itself, so there is no backup either.
    EXPECT_EQ(entries_in_folder(), 1u) << "no temporary file may stay behind";
}

TEST_F(SettingsFile, TheWriterNeverLandsAnOlderTextAndWritesWhatWaitsBeforeItEnds) {
    // Reads the file itself, not the writer's state, to see which text really landed.
    const auto number_in_file = [this] { return AppSettings::parse(read_file(file))["n"]; };
    {
        SettingsWriter writer(file);
        // The window's background write, as busy as it can be.
        std::atomic<bool> stop{false};
        // Calls write_waiting without a pause, so a write may be under way at any moment while the
        // main thread submits and calls write_now.
        std::thread background([&] {
            while (!stop) writer.write_waiting();
        });
        for (int n = 1; n <= 200; ++n) writer.submit(AppSettings{{"n", n}});
        // Whatever the background has done with those, none of them may land after this one.
        EXPECT_TRUE(writer.write_now(AppSettings{{"n", 1000}}));
        // Looks repeatedly for about 20 ms, because a late background write could put an older
        // number back after the first look.
        for (int check = 0; check < 20; ++check) {
            EXPECT_EQ(number_in_file(), 1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stop = true;
        // The thread uses the writer, so it has to end before the writer does. It also has to be
        // gone before 1001 is submitted, or it might write that text first.
        background.join();
        // 200 submitted texts and one from write_now: a text is written at most once, and those
        // replaced while waiting are skipped.
        EXPECT_LE(writer.writes(), 201u);
        writer.submit(AppSettings{{"n", 1001}});
        EXPECT_TRUE(writer.has_waiting());
    }
    // Nothing called for 1001 to be written, so it was the writer's destructor at the end of the
    // block that did it.
    EXPECT_EQ(number_in_file(), 1001);
    EXPECT_EQ(entries_in_folder(), 1u);
}

TEST_F(SettingsFile, TheWriterGivesBackTheLabelsOfFailedWrites) {
    const auto nowhere = dir / "missing" / "settings.json";
    LogCapture log;
    {
        SettingsWriter writer(nowhere);
        writer.submit(AppSettings::object(), "theme");
        // Only the newest waiting text is written.
        writer.submit(AppSettings::object(), "font, animation_speed");
        // The label belongs to the text that was tried, so "theme" is not in the result: its text
        // had already been replaced.
        EXPECT_EQ(writer.write_waiting(), std::vector<std::string>{"font, animation_speed"});
        // A failed text is not put back to wait, so the next call has nothing to write and reports
        // nothing.
        EXPECT_FALSE(writer.has_waiting());
        EXPECT_TRUE(writer.write_waiting().empty());
    }
    {
        SettingsWriter writer(nowhere);
        // The caller of write_now learns of the failure itself.
        EXPECT_FALSE(writer.write_now(AppSettings::object()));
        // A failed attempt counts as a write too.
        EXPECT_EQ(writer.writes(), 1u);
    }
    const std::string record =
        "ERROR - Failed to save settings: No such file or directory: '" + nowhere.string() + "'";
    // One record for each writer's single attempt; a retry in a destructor would add a third.
    EXPECT_EQ(log.records(), (std::vector<std::string>{record, record}));
}

}  // namespace
}  // namespace orvane
