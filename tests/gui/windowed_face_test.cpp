/*
 * Checks how the windowed program starts and stops: the font taken from the settings file, the
 * rule that turns command-line arguments into a path to open, and the behaviour of the built
 * binary as a child process. The first two tests call the functions directly and walk through
 * tables of cases. The last two launch the binary through start_window, which gives it temporary
 * data and working folders, and gather its standard output until an expected log record turns up.
 * That record is how the test learns what state the child has reached, so the wait has to come
 * before the termination or signal that follows it.
 */
#include "gui/windowed_face.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QTest>
#include <csignal>
#include <nlohmann/json.hpp>
#include <optional>

#include "gui_fixture.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

class StartupFont : public testing::GuiTest {};

TEST_F(StartupFont, ComesFromTheSettingsFileOrFallsBackToSegoeUi) {
    struct Case {
        const char* file;  // nullptr: no settings file
        QString font;
        const char* error;  // the start of the one ERROR record, or nullptr for none
    };
    // Refused before it is parsed, whatever else it holds.
    const std::string deep = R"({"font": "Courier New", "x": )" + std::string(200000, '[') +
                             std::string(200000, ']') + "}";
    // Valid JSON without a usable font, such as an array, falls back silently; text that cannot be
    // loaded falls back and leaves one record. The fifth case lacks its closing brace, so its
    // readable font name still does not count.
    const Case cases[] = {
        {nullptr, "Segoe UI", nullptr},
        {R"({"font": "Courier New"})", "Courier New", nullptr},
        {R"({"theme": "black_and_white"})", "Segoe UI", nullptr},
        {"[1, 2]", "Segoe UI", nullptr},
        {R"({"font": "Courier New")", "Segoe UI",
         "ERROR - Failed to load settings for GUI startup: [json.exception.parse_error"},
        {deep.c_str(), "Segoe UI",
         "ERROR - Failed to load settings for GUI startup: the file is nested more than 64 levels "
         "deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // The cases share one settings file, so text left by an earlier case has to go before the
        // next one is set up.
        std::filesystem::remove(settings_file());
        if (c.file) write_settings_text(c.file);
        LogCapture capture;
        EXPECT_EQ(read_startup_font(), c.font);
        const auto records = capture.records();
        if (c.error) {
            ASSERT_EQ(records.size(), 1u);
            // rfind with position 0 tries the very start and nowhere else, so this is a prefix
            // test. The rest of a parse error is the JSON library's own wording and is left
            // unchecked.
            EXPECT_EQ(records[0].rfind(c.error, 0), 0u) << records[0];
        } else {
            EXPECT_TRUE(records.empty());
        }
    }
}

TEST(PathToOpen, TakesAPageAndItsPathOrOneExistingOrPathLikeArgumentAndLeavesWordsAlone) {
    const TempDir dir;
    write_file(dir / "notes", "a file without a dot");
    fs::create_directories(dir / "folder");
    // Relative arguments are expected back as absolute paths below the working folder, so
    // "sub/missing" becomes here / "sub" / "missing".
    const fs::path here = fs::current_path();
    const auto by_kind = [](const fs::path& path) { return PathToOpen{path, OpenOn::ByKind}; };
    struct Case {
        std::vector<std::string> arguments;
        std::optional<PathToOpen> expected;
    };
    // Expected paths are in normal form. Path comparison goes element by element, so "folder/"
    // would differ from "folder", and "folder/../notes" from "notes", if the function returned
    // them as typed.
    const Case cases[] = {
        {{}, std::nullopt},
        // Mistyped command words and options still only open the window.
        {{"encryptt"}, std::nullopt},
        {{"Encrypt"}, std::nullopt},
        {{"--help"}, std::nullopt},
        {{"-"}, std::nullopt},
        {{""}, std::nullopt},
        // Only a lone argument is a path.
        {{(dir / "notes").string(), (dir / "folder").string()}, std::nullopt},
        {{(dir / "notes").string()}, by_kind(dir / "notes")},
        {{(dir / "folder").string() + "/"}, by_kind(dir / "folder")},
        {{(dir / "folder" / ".." / "notes").string()}, by_kind(dir / "notes")},
        // Missing, but shaped like a path: opened (and so reported) all the same.
        {{"/nowhere/x.enc"}, by_kind("/nowhere/x.enc")},
        {{"missing.txt"}, by_kind(here / "missing.txt")},
        {{"sub/missing"}, by_kind(here / "sub" / "missing")},
        // A named page takes the next argument as its path, whatever it looks like.
        {{"--decrypt", "/nowhere/x.enc"}, PathToOpen{"/nowhere/x.enc", OpenOn::Decrypt}},
        {{"--encrypt", (dir / "folder").string() + "/"},
         PathToOpen{dir / "folder", OpenOn::Encrypt}},
        {{"--encrypt", "word"}, PathToOpen{here / "word", OpenOn::Encrypt}},
        {{"--decrypt", "-rf"}, PathToOpen{here / "-rf", OpenOn::Decrypt}},
        {{"--decrypt"}, std::nullopt},
        {{"--decrypt", ""}, std::nullopt},
        {{"--decrypt", "a.enc", "b.enc"}, std::nullopt},
        {{"--verify", "a.enc"}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::string trace;
        // The brackets keep an empty argument visible: {""} is traced as "[]", while no arguments
        // at all give an empty trace.
        for (const auto& argument : c.arguments) trace += "[" + argument + "]";
        SCOPED_TRACE(trace);
        EXPECT_EQ(path_to_open(c.arguments), c.expected);
    }
}

// Starts `orvane` with the arguments on the offscreen platform, with `home` as the per-user data
// folder and `cwd` as the working folder.
void start_window(QProcess& window, const TempDir& home, const TempDir& cwd,
                  const QStringList& arguments) {
    // The child inherits the whole environment of the test run, and just the two variables below
    // are replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", QString::fromStdString(home.path().string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    window.setProcessEnvironment(environment);
    window.setWorkingDirectory(QString::fromStdString(cwd.path().string()));
    // Keeps standard error out of what the tests later read from standard output.
    window.setProcessChannelMode(QProcess::SeparateChannels);
    window.start(ORVANE_BINARY, arguments);
}

TEST(WindowStart, ANamedPageAndItsPathReachTheWindowPastQtAndTheHandOver) {
    const TempDir home;
    const TempDir cwd;
    QProcess window;
    // `orvane` hands its arguments on to the window's program unchanged.
    start_window(window, home, cwd, {"--decrypt", "sub/missing.enc"});
    ASSERT_TRUE(window.waitForStarted(30000));
    // The argument is relative, so the record also shows that it was resolved against the child's
    // working folder, not the test's.
    const std::string expected =
        "INFO - Opening " + (cwd / "sub" / "missing.enc").string() + " on the Decrypt page.";
    QByteArray out;
    const bool opened = QTest::qWaitFor(
        [&] {
            // Output is appended on each poll because a record may arrive split over several
            // reads. The wait also ends when the child exits, so a failed start does not use up
            // the full minute.
            out += window.readAllStandardOutput();
            return out.contains(QByteArray::fromStdString(expected)) ||
                   window.state() == QProcess::NotRunning;
        },
        60000);
    // The child is stopped before the results are checked.
    window.terminate();
    window.waitForFinished(60000);
    EXPECT_TRUE(opened);
    // The wait above also succeeds when the child has merely exited, so this check is the one that
    // proves the record arrived.
    EXPECT_TRUE(out.contains(QByteArray::fromStdString(expected))) << out.toStdString();
}

TEST(WindowOnSignal, ClosesAsIfConfirmedSavesTheSettingsAndExitsWithTheSignalsStatus) {
    struct Case {
        int signal_number;
        int status;
        std::string record;
    };
    // The statuses follow the shell convention of 128 plus the signal number: SIGTERM is 15,
    // giving 143, and SIGINT is 2, giving 130.
    const Case cases[] = {
        {SIGTERM, 143, "INFO - SIGTERM received; closing the window."},
        {SIGINT, 130, "INFO - SIGINT received; closing the window."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const TempDir home;
        const TempDir cwd;
        // Asking before the exit would leave nobody to answer; written compactly, so that the
        // save on close shows as a changed file.
        const fs::path settings = home / "Orvane Encryptor Suite" / "settings.json";
        const std::string stored = R"({"confirm_on_exit": true})";
        write_file(settings, stored);

        QProcess window;
        start_window(window, home, cwd, {});
        ASSERT_TRUE(window.waitForStarted(30000));
        // The plugins load while the window is built, after the handlers are in place.
        QByteArray out;
        // A plugin record proves that the handlers are installed. A signal sent earlier could meet
        // the default action and kill the process without any orderly close.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                out += window.readAllStandardOutput();
                return out.contains("Loaded plugin: ");
            },
            60000))
            << out.toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(window.processId()), c.signal_number), 0);
        ASSERT_TRUE(window.waitForFinished(60000));
        // Collects the records written while the window was closing, after the last poll.
        out += window.readAllStandardOutput();

        // Death by an unhandled signal would be reported as CrashExit, so this shows that the
        // program chose its exit status itself.
        EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(window.exitCode(), c.status) << out.toStdString();
        std::vector<std::string> records;
        for (const auto& line : testing::lines_of(out.toStdString())) {
            records.push_back(testing::strip_log_time(line));
        }
        EXPECT_NE(std::find(records.begin(), records.end(), c.record), records.end())
            << out.toStdString();
        const std::string saved = read_file(settings);
        EXPECT_NE(saved, stored);
        // The window closed without a confirmation, yet the stored wish to be asked must survive
        // the save.
        EXPECT_EQ(nlohmann::json::parse(saved).at("confirm_on_exit"), true);
    }
}

}  // namespace
}  // namespace orvane
