/*
 * Pins down how stored settings are read through PreferencesView and written through Preferences.
 * Reading is tolerant: a missing or unusable member gives a fallback, and an out-of-range number
 * is moved to the nearer limit. Writing applies limits of its own and changes the settings object
 * that was passed in, so the tests inspect that object afterwards. Most tests are tables of stored
 * JSON and expected answers, followed by a round through the setters.
 */
#include "foundation/preferences.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

// What each reader answers for one settings object.
struct Read {
    std::string font;
    int animation_speed;
    std::string output_folder;
    // Empty when no algorithm is stored, or when the member is null.
    std::optional<std::string> algorithm;
    // Text rather than a number, because a stored "12" or 1.5 is handed back as written.
    std::string shredding_text;
    double log_size;
    // Can differ from log_size: a stored "big" reads as the number 5 but as the text "big".
    std::string log_size_text;
    bool rotation;
    bool confirm;
};

// The values fill Read by position, so their order must match the order of its fields. The two
// neighbouring bools would swap without a compile error.
Read read(const AppSettings& settings) {
    const PreferencesView view(settings);
    return {view.font(),
            view.animation_speed(),
            view.default_output_folder(),
            view.default_encryption_algorithm(),
            view.default_shredding_passes_text(),
            view.max_log_size_mb(),
            view.max_log_size_text(),
            view.enable_log_rotation(),
            view.confirm_on_exit()};
}

void expect_read(const AppSettings& settings, const Read& expected) {
    // Adds the settings to each failure message, since many cases share these expectations.
    SCOPED_TRACE(settings.dump());
    const Read got = read(settings);
    EXPECT_EQ(got.font, expected.font);
    EXPECT_EQ(got.animation_speed, expected.animation_speed);
    EXPECT_EQ(got.output_folder, expected.output_folder);
    EXPECT_EQ(got.algorithm, expected.algorithm);
    EXPECT_EQ(got.shredding_text, expected.shredding_text);
    EXPECT_EQ(got.log_size, expected.log_size);
    EXPECT_EQ(got.log_size_text, expected.log_size_text);
    EXPECT_EQ(got.rotation, expected.rotation);
    EXPECT_EQ(got.confirm, expected.confirm);
}

TEST(Preferences, EachReaderFallsBackWhenItsMemberIsMissingOrOfAnotherType) {
    // Font, speed, folder, algorithm, passes, log size as number and as text, rotation, confirm on
    // exit.
    const Read fallbacks{"Segoe UI", 5, "", std::nullopt, "0", 5, "5", true, false};
    expect_read(AppSettings::object(), fallbacks);
    expect_read(AppSettings(), fallbacks);  // not even an object
    // The stored defaults and the fallbacks have to agree, so that a member missing from the file
    // reads the same as one written with its default.
    expect_read(Preferences::defaults(), fallbacks);

    expect_read(AppSettings::parse(R"({"font": "Courier New", "animation_speed": 8,
        "default_output_folder": "/out", "default_encryption_algorithm": "Fernet",
        "default_shredding_passes": 3, "max_log_size_mb": 10, "enable_log_rotation": false,
        "confirm_on_exit": true})"),
                {"Courier New", 8, "/out", "Fernet", "3", 10, "10", false, true});

    // Hand-edited values: a number where text belongs and the like read as the fallback, a
    // speed outside 1 to 10 at the nearer end, text numbers as written, a non-boolean rotation by
    // its truth.
    expect_read(AppSettings::parse(R"({"font": null, "animation_speed": 42,
        "default_output_folder": 7, "default_encryption_algorithm": null,
        "default_shredding_passes": "12", "max_log_size_mb": 2.5, "enable_log_rotation": 0,
        "confirm_on_exit": "yes"})"),
                {"Segoe UI", 10, "", std::nullopt, "12", 2.5, "2.5", false, false});
    // The speed -3 becomes 1, and the similarly named member has no effect on it. The text "on"
    // counts as true for the rotation, while the size "big" falls back to 5 as a number only.
    expect_read(AppSettings::parse(R"({"animation_speed": -3, "animation_speed_x": 1,
        "max_log_size_mb": "big", "enable_log_rotation": "on", "default_shredding_passes": 1.5})"),
                {"Segoe UI", 1, "", std::nullopt, "1.5", 5, "big", true, false});
    // A null rotation counts as false, whereas a missing one reads as true.
    expect_read(AppSettings::parse(R"({"enable_log_rotation": null})"),
                {"Segoe UI", 5, "", std::nullopt, "0", 5, "5", false, false});
    // A log limit outside 1 to 1024 MB reads, and is announced, as the nearer end.
    expect_read(AppSettings::parse(R"({"max_log_size_mb": -3})"),
                {"Segoe UI", 5, "", std::nullopt, "0", 1, "1", true, false});
    expect_read(AppSettings::parse(R"({"max_log_size_mb": 1e300})"),
                {"Segoe UI", 5, "", std::nullopt, "0", 1024, "1024", true, false});
    expect_read(AppSettings::parse(R"({"max_log_size_mb": 0.25})"),
                {"Segoe UI", 5, "", std::nullopt, "0", 1, "1", true, false});
}

TEST(Preferences, TheFileFormatIsTwoOnlyWhenTwoIsStored) {
    // 2.5 is not cut down to 2, and the text "2" is not converted: both read as 1.
    const std::pair<const char*, int> cases[] = {
        {"{}", 1},
        {R"({"file_format": 1})", 1},
        {R"({"file_format": 2})", 2},
        {R"({"file_format": 3})", 1},
        {R"({"file_format": "2"})", 1},
        {R"({"file_format": 2.5})", 1},
        {R"({"file_format": null})", 1},
    };
    for (const auto& [stored, format] : cases) {
        EXPECT_EQ(PreferencesView(AppSettings::parse(stored)).file_format(), format) << stored;
    }
    AppSettings settings = AppSettings::object();
    // The setter is as strict as the reader: asked for 7, it stores 1.
    for (const auto& [asked, stored] : {std::pair{2, 2}, {7, 1}, {1, 1}}) {
        Preferences(settings).set_file_format(asked);
        EXPECT_EQ(settings["file_format"], stored) << asked;
    }
}

TEST(Preferences, RecipientsAreAListOfTextsOrNothing) {
    using Paths = std::vector<std::string>;
    // One entry that is not text discards the whole list, so ["a.pem", 3] gives no recipients
    // instead of a shortened list that silently leaves one out.
    const std::pair<const char*, Paths> cases[] = {
        {"{}", {}},
        {R"({"recipients": []})", {}},
        {R"({"recipients": ["a.pem", "b/c.pem"]})", {"a.pem", "b/c.pem"}},
        {R"({"recipients": ["a.pem", 3]})", {}},
        {R"({"recipients": "a.pem"})", {}},
        {R"({"recipients": {"a": "a.pem"}})", {}},
        {R"({"recipients": null})", {}},
    };
    for (const auto& [stored, paths] : cases) {
        EXPECT_EQ(PreferencesView(AppSettings::parse(stored)).recipients(), paths) << stored;
    }

    // Written and read back in order; a list past the limit keeps its first entries.
    AppSettings settings = AppSettings::object();
    Preferences(settings).set_recipients({"x.pem", "y.pem"});
    EXPECT_EQ(settings["recipients"], AppSettings::parse(R"(["x.pem", "y.pem"])"));
    Paths many;
    // Entries are named by their index, so the first and last names show which end was cut off.
    for (std::size_t i = 0; i < MAX_RECIPIENTS + 5; ++i) many.push_back(std::to_string(i));
    Preferences(settings).set_recipients(many);
    EXPECT_EQ(settings["recipients"].size(), MAX_RECIPIENTS);
    // Goes past the setter to store one entry more than the limit, which shows that the reader
    // applies the limit by itself.
    settings["recipients"].push_back("extra");
    const Paths read = PreferencesView(settings).recipients();
    ASSERT_EQ(read.size(), MAX_RECIPIENTS);
    EXPECT_EQ(read.front(), "0");
    // The extra entry is gone, and the last one kept has the index MAX_RECIPIENTS - 1.
    EXPECT_EQ(read.back(), std::to_string(MAX_RECIPIENTS - 1));
}

TEST(Preferences, TheThemeIsOneOfThreeAndAnythingElseIsTheDefault) {
    // Names are compared exactly, so "Dark" is as unknown as "neon".
    const std::pair<const char*, const char*> cases[] = {
        {"{}", "black_and_white"},
        {R"({"theme": "black_and_white"})", "black_and_white"},
        {R"({"theme": "dark"})", "dark"},
        {R"({"theme": "system"})", "system"},
        {R"({"theme": "Dark"})", "black_and_white"},
        {R"({"theme": "neon"})", "black_and_white"},
        {R"({"theme": ""})", "black_and_white"},
        {R"({"theme": 2})", "black_and_white"},
        {R"({"theme": null})", "black_and_white"},
    };
    for (const auto& [stored, theme] : cases) {
        EXPECT_EQ(PreferencesView(AppSettings::parse(stored)).theme(), theme) << stored;
    }
    AppSettings settings = AppSettings::parse(R"({"theme": "neon", "font": "Arial"})");
    // An unknown theme is replaced by the default when it is written, so "sepia" does not reach
    // the settings.
    for (const auto& [asked, stored] :
         {std::pair{"dark", "dark"}, {"system", "system"}, {"sepia", "black_and_white"}}) {
        Preferences(settings).set_theme(asked);
        EXPECT_EQ(settings["theme"], stored) << asked;
    }
    // The value left is from the last round, "sepia". The theme still stands before the font,
    // because a member that exists is overwritten in its place.
    EXPECT_EQ(settings.dump(), R"({"theme":"black_and_white","font":"Arial"})");
}

TEST(Preferences, TheLanguageIsAKnownCodeAndAnythingElseIsTheSystemsOwn) {
    // A code has to match in full, including case and region: "pt_BR" is known, but "pt", "DE" and
    // "de_DE.UTF-8" are not and read as "system".
    const std::pair<const char*, const char*> cases[] = {
        {"{}", "system"},
        {R"({"language": "system"})", "system"},
        {R"({"language": "de"})", "de"},
        {R"({"language": "pt_BR"})", "pt_BR"},
        {R"({"language": "zh_CN"})", "zh_CN"},
        {R"({"language": "en"})", "en"},
        {R"({"language": "DE"})", "system"},
        {R"({"language": "pt"})", "system"},
        {R"({"language": "de_DE.UTF-8"})", "system"},
        {R"({"language": "klingon"})", "system"},
        {R"({"language": ""})", "system"},
        {R"({"language": 7})", "system"},
        {R"({"language": null})", "system"},
    };
    for (const auto& [stored, language] : cases) {
        EXPECT_EQ(PreferencesView(AppSettings::parse(stored)).language(), language) << stored;
    }
    AppSettings settings = AppSettings::parse(R"({"font": "Arial"})");
    // "fr_CA" is stored as "system", so a code that the reader would refuse is not kept either.
    for (const auto& [asked, stored] :
         {std::pair{"ja", "ja"}, {"system", "system"}, {"fr_CA", "system"}, {"es", "es"}}) {
        Preferences(settings).set_language(asked);
        EXPECT_EQ(settings["language"], stored) << asked;
    }
    // The language was missing at first, so it is added behind the font, and later writes change
    // it there.
    EXPECT_EQ(settings.dump(), R"({"font":"Arial","language":"es"})");
}

TEST(Preferences, WritersHoldValuesToTheirLimitsAndKeepMemberOrder) {
    // The unknown member must survive all the writes below and stay in first place.
    AppSettings settings = AppSettings::parse(R"({"unknown": 1, "font": "Arial"})");
    Preferences preferences(settings);
    preferences.set_font("Tahoma");
    // Each value here lies just past or below its limit: -3 passes become 0, a log size of 0
    // becomes 1, and a speed of 11 becomes 10.
    preferences.set_default_shredding_passes(-3);
    preferences.set_log_settings(0, false);
    preferences.set_animation_speed(11);
    // An empty name is stored as null, which reads back as no algorithm.
    preferences.set_default_encryption_algorithm("");
    preferences.set_confirm_on_exit(true);
    // The font keeps its place, and new members follow in the order of the calls. A single
    // set_log_settings call adds both the size and the rotation.
    EXPECT_EQ(settings.dump(),
              R"({"unknown":1,"font":"Tahoma","default_shredding_passes":0,"max_log_size_mb":1,)"
              R"("enable_log_rotation":false,"animation_speed":10,)"
              R"("default_encryption_algorithm":null,"confirm_on_exit":true})");

    // The upper end of the same limit: 5000 MB is stored as 1024.
    preferences.set_log_settings(5000, true);
    EXPECT_EQ(settings["max_log_size_mb"], 1024);

    preferences.set_default_shredding_passes(7);
    preferences.set_log_settings(12, true);
    preferences.set_default_encryption_algorithm("AES-256-CBC");
    // The values are read through the same object that wrote them, so a reader sees a change at
    // once.
    EXPECT_EQ(preferences.default_shredding_passes(), 7);
    EXPECT_EQ(preferences.max_log_size_mb(), 12);
    EXPECT_TRUE(preferences.enable_log_rotation());
    EXPECT_EQ(preferences.default_encryption_algorithm(), "AES-256-CBC");

    // Storing the folder that is stored already stores nothing.
    EXPECT_TRUE(preferences.set_default_output_folder("/data"));
    EXPECT_FALSE(preferences.set_default_output_folder("/data"));
    // Clearing the folder counts as a change, because "/data" was stored before.
    EXPECT_TRUE(preferences.set_default_output_folder(""));
    EXPECT_EQ(settings["default_output_folder"], "");
}

}  // namespace
}  // namespace orvane
