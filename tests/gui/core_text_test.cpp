#include "gui/core_text.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/batch.h"
#include "engine/job_guards.h"
#include "engine/transfer_rate.h"
#include "foundation/localization.h"
#include "gui/core_texts.h"
#include "gui/language.h"
#include "gui/worker.h"
#include "job_fixtures.h"
#include "recording_reporter.h"
#include "support/file_descriptor.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Puts the window's language back to English when a case ends.
struct InLanguage {
    explicit InLanguage(const char* code) { apply_window_language(code); }
    ~InLanguage() { apply_window_language("en"); }
};

// What the core itself says, each with the values it holds (left as they are in any language)
// and the English words that must not be left once it is translated.
struct Said {
    std::string text;
    std::vector<std::string> values;
    std::vector<std::string> english_words;
};

std::vector<Said> said_by_the_core(const TempDir& dir) {
    std::vector<Said> said;
    const std::string missing = (dir / "gone" / "a b.txt").string();
    said.push_back({FileError(ENOENT, missing).what(), {missing}, {"No such file"}});
    said.push_back(
        {too_large_for_format1("disk.iso").what(), {"disk.iso"}, {"is too large for format 1"}});
    // A key file that is a folder: the job's refusal, its reason, and the system's words in it.
    fs::create_directories(dir / "folder.key");
    testing::write_file(dir / "in.txt", "x");
    try {
        testing::RecordingReporter reporter;
        (void)run_batch_encryption(
            testing::key_file_job(dir / "in.txt", dir / "out", dir / "folder.key"), reporter);
        ADD_FAILURE() << "a folder was read as a key";
    } catch (const KeyFileError& e) {
        said.push_back({e.what(), {(dir / "folder.key").string()}, {"Key file", "directory"}});
    }
    said.push_back({format_speed(3.5 * 1024 * 1024) + ", " + format_time_left(4000),
                    {"3.5 MiB/s", "1", "7"},
                    {"about", "left"}});
    // A field the job lacks, named by its label.
    BatchParams no_password = testing::job_params(dir / "in.txt", dir / "out", "password", "");
    said.push_back({*check_batch_params(no_password), {}, {"field cannot be empty"}});
    said.push_back({loc().get_string("checksum_mismatch", {{"filename", "notes.txt"}}),
                    {"notes.txt"},
                    {"Checksum"}});
    return said;
}

TEST(CoreText, WhatTheCoreSaysReadsInTheWindowsLanguageValuesKept) {
    TempDir dir;
    const std::vector<Said> said = said_by_the_core(dir);
    ASSERT_EQ(said.size(), 6u);
    for (const Said& one : said) EXPECT_EQ(core_string(one.text), one.text) << "English";
    for (const char* language : {"de", "ja"}) {
        const InLanguage shown(language);
        for (const Said& one : said) {
            SCOPED_TRACE(std::string(language) + ": " + one.text);
            const std::string text = core_string(one.text);
            EXPECT_NE(text, one.text);
            for (const std::string& value : one.values)
                EXPECT_NE(text.find(value), std::string::npos);
            for (const std::string& word : one.english_words) {
                EXPECT_EQ(text.find(word), std::string::npos) << text;
            }
        }
    }
}

// A report the window does not know, or the system's words it has no translation of, is shown as
// it came rather than half translated.
TEST(CoreText, AReportItDoesNotKnowStaysAsItCame) {
    const InLanguage shown("de");
    for (const std::string text :
         {"Something the core never said.", "Frobnication refused: '/tmp/x'",
          "Failed to load key from file: an unknown reason", ""}) {
        EXPECT_EQ(core_string(text), text);
    }
    EXPECT_NE(core_string("Permission denied: '/tmp/x'"), "Permission denied: '/tmp/x'");
}

// The core's sources with string literals joined where the code joins them, so that a sentence
// split over two literals (or around a `+`) reads whole.
std::string core_sources_joined() {
    std::string all;
    for (const char* folder : {"engine", "keys", "format", "foundation", "support"}) {
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(ORVANE_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            std::ifstream file(entry.path());
            std::stringstream content;
            content << file.rdbuf();
            all += content.str();
        }
    }
    return std::regex_replace(all, std::regex(R"re("\s*(\+\s*)?")re"), "");
}

// Whether `words` stand in the sources whole, or in two pieces the code joins (a sentence and
// the reason put after it).
bool said_in(const std::string& sources, const std::string& words) {
    if (sources.find(words) != std::string::npos) return true;
    for (std::size_t space = words.find(' ', 1); space != std::string::npos;
         space = words.find(' ', space + 1)) {
        for (const std::size_t cut : {space, space + 1}) {
            if (sources.find(words.substr(0, cut)) != std::string::npos &&
                sources.find(words.substr(cut)) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// Each text the window knows is one the core still says: its fixed words stand in the core's
// sources, or it is the system's own reason for an error number.
TEST(CoreText, EveryTextItKnowsIsOneTheCoreSays) {
    const std::string sources = core_sources_joined();
    std::vector<std::string> system_reasons;
    for (int error = 1; error < 134; ++error) system_reasons.emplace_back(std::strerror(error));
    std::vector<std::string> not_said;
    for (const char* text : core_window_texts()) {
        const std::string source = text;
        if (std::find(system_reasons.begin(), system_reasons.end(), source) !=
            system_reasons.end()) {
            continue;
        }
        std::size_t at = 0;
        while (at < source.size()) {
            const std::size_t open = source.find('{', at);
            const std::string words =
                source.substr(at, open == std::string::npos ? open : open - at);
            if (words.size() > 3 && !said_in(sources, words)) {
                not_said.push_back(source + "  [" + words + "]");
            }
            if (open == std::string::npos) break;
            at = source.find('}', open) + 1;
        }
    }
    EXPECT_EQ(not_said, std::vector<std::string>{});
}

// A job's failed file reaches the window in its language, through the worker, on the job's
// thread.
TEST(CoreText, AJobsFailedFileIsReportedInTheWindowsLanguage) {
    TempDir dir;
    testing::write_file(dir / "in" / "b.txt", "b");
    fs::create_directories(dir / "out" / "b.txt.enc");
    const InLanguage shown("fr");
    Worker worker(
        run_batch_encryption,
        testing::key_file_job(dir / "in", dir / "out", testing::write_key_file(dir / "job.key")),
        JobKind::Encryption);
    QStringList errors;
    QObject::connect(&worker, &Worker::file_error,
                     [&errors](const QString& text) { errors.append(text); });
    worker.run();
    ASSERT_EQ(errors.size(), 1);
    const QString english = "Failed to encrypt b.txt: Is a directory: '" +
                            QString::fromStdString((dir / "out" / "b.txt.enc").string()) + "'";
    EXPECT_NE(errors[0], english);
    EXPECT_FALSE(errors[0].contains("Is a directory")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QString::fromStdString((dir / "out" / "b.txt.enc").string())));
}

}  // namespace
}  // namespace orvane
