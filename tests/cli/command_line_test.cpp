/*
 * Starts the built program as a child process and checks what a user would see: exit status,
 * printed lines, and the files left behind or left alone. Command-line jobs go through the
 * fixture's run() and window starts through run_window(), while run_process() starts a copy of the
 * binary lying elsewhere. Captured output is split into lines and loses its log times before
 * transcript() or sorted_plugin_records() makes it comparable. Within a test the order matters,
 * since one run's output folder is often the next run's input, and relative paths on the command
 * lines lie under cwd().
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "command_line_run.h"
#include "format/crypto.h"
#include "job_fixtures.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::lines_of;
using testing::ProcessResult;
using testing::read_file;
using testing::strip_log_time;
using testing::TempDir;
using testing::write_file;

// A working folder and a private per-user folder for each test.
class CommandLine : public testing::CommandLineTest {
protected:
    // The window runs until it is closed: start it, see it stay up for two seconds after the
    // main window set up its log file, then stop it. The platform is the offscreen one unless
    // ORVANE_WINDOW_PLATFORM names another (the run under Xvfb).
    ProcessResult run_window(const std::vector<std::string>& args) {
        // The explicit this-> is needed: the new variable hides the member function of the same
        // name from its own declaration on, so a bare options() here would refer to the variable
        // being initialised.
        testing::ProcessOptions options = this->options();
        const char* platform = std::getenv("ORVANE_WINDOW_PLATFORM");
        // An unset variable and one set to an empty string both select the offscreen platform, so
        // an empty ORVANE_WINDOW_PLATFORM in the environment never reaches Qt as a platform name.
        options.environment["QT_QPA_PLATFORM"] = platform && *platform ? platform : "offscreen";
        options.stop_after = std::chrono::seconds(2);
        options.started_text = "INFO - Log rotation enabled";
        return testing::run_orvane(args, options);
    }

    // Standard output with the time stamps of log records removed, from the first line after
    // the records of the shipped plugins (whose order is the plugin folder's listing order).
    static std::vector<std::string> transcript(const ProcessResult& result) {
        std::vector<std::string> lines;
        for (const auto& line : lines_of(result.out)) {
            const std::string plain = strip_log_time(line);
            // Plugin records are dropped only while nothing has been kept yet. If some other line
            // appears before or between them, it is kept, and so are the plugin records after it,
            // which makes an exact comparison of the transcript fail instead of hiding the stray
            // line.
            if (lines.empty() && plain.rfind("INFO - Loaded plugin: ", 0) == 0) continue;
            lines.push_back(plain);
        }
        return lines;
    }
};

// Feeds the whole string to Sha256 in one update. The tests pass the plain text, so the checksum
// line they expect must carry the digest of the original content, not that of the encrypted file.
// The cast is needed because std::string hands out char, not unsigned char.
std::string sha256_hex(const std::string& data) {
    Sha256 hash;
    hash.update(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    return hash.hex_digest();
}

// The two runs give the password on standard input once with a line feed and once without.
// Decryption can only succeed if both yield the same password, so the line end must not become
// part of it. The runs also mix a single file with a folder as input, and separate values with the
// --input=out form.
TEST_F(CommandLine, EncryptsAndDecryptsAFileWithAPasswordReadFromStandardInput) {
    write_file(cwd() / "in" / "a.txt", "attack at dawn");
    const ProcessResult encrypted =
        run({"encrypt", "-i", "in/a.txt", "-o", "out", "-a", "AES-256-CBC", "-c", "Gzip",
             "--checksum", "--password", "-"},
            "s3cret\n");
    EXPECT_EQ(encrypted.status, 0) << encrypted.err;
    // The whole transcript is compared, so an added, missing or moved line fails. Most steps show
    // up twice, first as a log record with its level and then as the plain line for the user; the
    // generated checksum and the "Successfully encrypted" text appear as log records alone.
    EXPECT_EQ(transcript(encrypted),
              (std::vector<std::string>{
                  "INFO - Starting encryption of 1 file(s)...",
                  "Starting encryption of 1 file(s)...",
                  "INFO - Processing (1/1): a.txt",
                  "Processing (1/1): a.txt",
                  "INFO - Generated checksum for a.txt: " + sha256_hex("attack at dawn"),
                  "INFO - Successfully encrypted: a.txt",
                  "Encrypted: a.txt",
                  "INFO - Encryption finished. Successfully encrypted 1/1 files.",
                  "Encryption finished. Successfully encrypted 1/1 files.",
              }));
    // The password never shows up anywhere.
    EXPECT_EQ(encrypted.out.find("s3cret"), std::string::npos);
    EXPECT_FALSE(fs::exists(cwd() / "plugins"));

    const ProcessResult decrypted =
        run({"decrypt", "--input=out", "--output", "back", "--password", "-"}, "s3cret");
    EXPECT_EQ(decrypted.status, 0) << decrypted.err;
    EXPECT_EQ(transcript(decrypted),
              (std::vector<std::string>{
                  "INFO - Starting decryption of 1 file(s)...",
                  "Starting decryption of 1 file(s)...",
                  "INFO - Processing (1/1): a.txt.enc",
                  "Processing (1/1): a.txt.enc",
                  "INFO - Checksum verified for a.txt.enc.",
                  "Checksum verified for a.txt.enc.",
                  "INFO - Successfully decrypted: a.txt.enc",
                  "Decrypted: a.txt.enc",
                  "INFO - Decryption finished. Successfully decrypted 1/1 files.",
                  "Decryption finished. Successfully decrypted 1/1 files.",
              }));
    EXPECT_EQ(read_file(cwd() / "back" / "a.txt"), "attack at dawn");

    // The encrypted file is still in "out" after the first decryption, so it serves again here
    // with another password.
    const ProcessResult wrong = run({"decrypt", "-i", "out", "-o", "wrong", "--password", "nope"});
    EXPECT_EQ(wrong.status, 1);
    const auto lines = transcript(wrong);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[4], "ERROR - Error decrypting a.txt.enc: Invalid password or corrupted file.");
    EXPECT_EQ(lines[5], "Error decrypting a.txt.enc: Invalid password or corrupted file.");
    // A failed decryption must leave nothing under the final name, or a script could take a
    // partial result for the real file.
    EXPECT_FALSE(fs::exists(cwd() / "wrong" / "a.txt"));
}

// Scripts written for the first options shortened them; "--pass" must not have become ambiguous
// when options beginning with "--password-" arrived. The decrypted file is private while it is
// written and gets the usual mode once it is complete.
TEST_F(CommandLine, OptionsShortenedAsOldScriptsWroteThemStillWork) {
    write_file(cwd() / "in" / "notes.txt", "old script, same result");
    const ProcessResult encrypted =
        run({"encrypt", "--inp", "in", "--outp", "out", "--algo", "A", "--pass", "P", "--check"});
    // An assertion rather than an expectation, because the decryption below has no input if this
    // run failed. The empty error stream checked next shows that shortened options are accepted
    // without any notice.
    ASSERT_EQ(encrypted.status, 0) << encrypted.out << encrypted.err;
    EXPECT_EQ(encrypted.err, "");

    const ProcessResult decrypted =
        run({"decrypt", "--inp", "out", "--outp", "back", "--pass", "P"});
    ASSERT_EQ(decrypted.status, 0) << decrypted.out << decrypted.err;
    const auto lines = transcript(decrypted);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Checksum verified for notes.txt.enc."),
              lines.end());
    EXPECT_EQ(lines.back(), "Decryption finished. Successfully decrypted 1/1 files.");
    EXPECT_EQ(read_file(cwd() / "back" / "notes.txt"), "old script, same result");

    // The mask can only be read by setting it, so it is set to 0 and put back at once; a file
    // created by this process in between would get wider permissions. The child inherits the same
    // mask, which is why it predicts the mode of the decrypted file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat((cwd() / "back" / "notes.txt").c_str(), &info), 0);
    // The & 0777 drops the file type bits from st_mode. With a mask of 022 the expected mode is
    // 0666 & ~022 = 0644, and with 077 it is 0600, so the test holds under whatever mask it is run
    // with.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(CommandLine, ReportsProblemsWithTheirLinesAndExitStatus) {
    write_file(cwd() / "loose" / "orphan.enc", "no sidecar here");
    // The folder has to exist: an existing but empty input ends with status 0, while the missing
    // one below ends with 1, although both print that no files were found.
    fs::create_directories(cwd() / "empty");
    write_file(cwd() / "k.txt", "not a key");
    write_file(cwd() / "in" / "x", "x");

    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> tail;  // the last lines of the transcript
    };
    // All cases run in one working folder and name the same output folder, so none of them may
    // depend on "o" being new. The key file case is turned down for its extension, as its message
    // shows, and not for its content.
    const Case cases[] = {
        {{"encrypt", "-i", "empty", "-o", "o", "-a", "AES", "--password", "p"},
         0,
         {"INFO - No files found to encrypt.", "No files found to encrypt."}},
        // A missing input is no success: a typo in a script must show.
        {{"decrypt", "-i", "missing", "-o", "o", "--password", "p"},
         1,
         {"INFO - No encrypted files found to decrypt.", "No encrypted files found to decrypt."}},
        {{"decrypt", "-i", "loose", "-o", "o", "--password", "p"},
         1,
         {"WARNING - Metadata file not found for orphan.enc. Skipping.",
          "Warning: Metadata file not found for orphan.enc. Skipping.",
          "INFO - Decryption finished. Successfully decrypted 0/1 files.",
          "Decryption finished. Successfully decrypted 0/1 files."}},
        {{"encrypt", "-i", "in", "-o", "o", "-a", "AES", "--key-file", "k.txt"},
         1,
         {"ERROR - Error loading key from file k.txt: Unsupported key file extension. Use .pem or "
          ".key",
          "ERROR - CLI Encryption Error: Failed to load key from file: Unsupported key file "
          "extension. Use .pem or .key",
          "CLI Encryption Error: Failed to load key from file: Unsupported key file extension. Use "
          ".pem or .key"}},
    };
    for (const auto& c : cases) {
        const ProcessResult result = run(c.args);
        // args[2] is the value after -i in each row, so it tells the cases apart in a failure
        // message.
        EXPECT_EQ(result.status, c.status) << c.args[2] << "\n" << result.out << result.err;
        EXPECT_EQ(result.err, "");
        const auto lines = transcript(result);
        // Without this check a transcript shorter than the tail would put lines.end() minus the
        // tail's size before the first element, which is undefined. The comparison then covers the
        // last lines alone, so whatever is printed ahead of them is left open.
        ASSERT_GE(lines.size(), c.tail.size()) << result.out;
        EXPECT_EQ(
            std::vector<std::string>(lines.end() - static_cast<long>(c.tail.size()), lines.end()),
            c.tail)
            << result.out;
    }
}

// An empty password locks nothing away: refused before any file is read or written.
TEST_F(CommandLine, RefusesAnEmptyPasswordBeforeTouchingAnyFile) {
    write_file(cwd() / "in" / "x", "x");
    // The first pair spells out its type so that the braced pairs after it can be read as the same
    // type. Without an input value the password is the empty argument itself; with "\n" it is read
    // from standard input and becomes empty once the line end is dropped.
    for (const auto& [command, input] :
         {std::pair<std::string, std::optional<std::string>>{"encrypt", std::nullopt},
          {"decrypt", std::nullopt},
          {"encrypt", "\n"}}) {
        std::vector<std::string> args = {command,         "-i", "in", "-o", "out", "--password",
                                         input ? "-" : ""};
        if (command == "encrypt") args.insert(args.end(), {"-a", "AES"});
        const ProcessResult result = run(args, input);
        // Status 1 sets this refusal apart from a malformed command line, which ends with 2 and
        // prints the usage. For decrypt, the folder holds no encrypted file either, so getting
        // this message instead of "No encrypted files found" shows that the password is checked
        // first.
        EXPECT_EQ(result.status, 1) << command;
        EXPECT_EQ(result.err, "The password must not be empty.\n") << command;
        EXPECT_FALSE(fs::exists(cwd() / "out")) << command;
    }
    EXPECT_EQ(read_file(cwd() / "in" / "x"), "x");
}

TEST_F(CommandLine, PrintsTheLinesOfRemovalFailuresAndFingerprintMismatches) {
    testing::write_key_file(cwd() / "k.key", 'k', /*line_feed=*/false);
    write_file(cwd() / "plain" / "p.txt", "plain removal");
    write_file(cwd() / "shred" / "s.txt", "shredded");
    write_file(cwd() / "blocked" / "b.txt", "blocked");
    // A folder already sitting at the output file's name makes the encryption of b.txt fail on the
    // final path, which works whatever rights the test user has.
    fs::create_directories(cwd() / "out-blocked" / "b.txt.enc");
    write_file(cwd() / "sum" / "c.txt", "fingerprinted");

    const std::vector<std::string> key = {"--key-file", "k.key"};
    // Takes the list by value and appends the key options to that copy, so each call yields a
    // complete command line and the shared key list stays as it is.
    auto args = [&](std::vector<std::string> head) {
        head.insert(head.end(), key.begin(), key.end());
        return head;
    };
    ASSERT_EQ(
        run(args({"encrypt", "-i", "sum", "-o", "out-sum", "-a", "AES", "--checksum"})).status, 0);
    const fs::path sidecar = cwd() / "out-sum" / "c.txt.enc.meta";
    std::string text = read_file(sidecar);
    // The searched text is 22 characters long, from the quote before the name to the quote that
    // opens the value, so the position found plus 22 is the first digit of the stored checksum.
    const auto at = text.find("\"original_checksum\": \"") + 22;
    // Always changes the digit: "0" becomes "1" and anything else becomes "0". The value keeps its
    // length and stays hexadecimal, so the later run meets a well-formed checksum that does not
    // match, and not a damaged sidecar.
    text[at] = text[at] == '0' ? '1' : '0';
    write_file(sidecar, text);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> lines;  // in this order within the transcript
    };
    // The rows also pin down how counts and status relate. A checksum mismatch still counts the
    // file as decrypted, 1/1, and leaves it in place, yet the exit status is 1 so that a script
    // notices.
    const Case cases[] = {
        {args({"encrypt", "-i", "plain", "-o", "out-plain", "-a", "AES", "--delete-original"}),
         0,
         {"INFO - Deleting original file...", "Deleting original file...",
          "INFO - Original file deleted.", "Original file deleted.", "Encrypted: p.txt"}},
        {args({"encrypt", "-i", "shred", "-o", "out-shred", "-a", "AES", "--delete-original",
               "--shred-passes", "2"}),
         0,
         // Shredded under a hidden name, once moved out of the original's.
         {"Securely shredding original file...",
          "INFO - Securely shredded file: shred/.s.txt.shred-*", "Original file securely shredded.",
          "Encrypted: s.txt"}},
        {args({"encrypt", "-i", "blocked", "-o", "out-blocked", "-a", "AES"}),
         1,
         {"ERROR - Error encrypting b.txt: Is a directory: 'out-blocked/b.txt.enc'",
          "Error encrypting b.txt: Is a directory: 'out-blocked/b.txt.enc'",
          "Encryption finished. Successfully encrypted 0/1 files."}},
        {args({"decrypt", "-i", "out-sum", "-o", "back-sum"}),
         1,
         {"WARNING - Checksum mismatch for c.txt.enc! File may be corrupted.",
          "WARNING: Checksum mismatch for c.txt.enc! File may be corrupted.",
          "Decrypted: c.txt.enc", "Decryption finished. Successfully decrypted 1/1 files."}},
    };
    for (const auto& c : cases) {
        const ProcessResult result = run(c.args);
        EXPECT_EQ(result.status, c.status) << result.out;
        const auto lines = transcript(result);
        // The search position carries over from one expected line to the next, which enforces
        // their order while allowing other lines in between. After a miss it stays at the end, so
        // the expected lines that follow are reported as missing too. A match is not stepped over,
        // so two equal neighbours in a list would both be satisfied by one line.
        auto from = lines.begin();
        for (const auto& expected : c.lines) {
            // A line ending in "*" stands for every line that starts with the rest.
            from = std::find_if(from, lines.end(), [&](const std::string& line) {
                // Besides the prefix, exactly six more characters are required in place of the
                // star. For the shredded file the prefix has 50 characters, so only a line of 56
                // matches; a name with a shorter or longer random ending would fail.
                return expected.ends_with('*')
                           ? line.rfind(expected.substr(0, expected.size() - 1), 0) == 0 &&
                                 line.size() == expected.size() - 1 + 6
                           : line == expected;
            });
            EXPECT_NE(from, lines.end()) << "missing or out of order: " << expected << "\n"
                                         << result.out;
        }
    }
    EXPECT_FALSE(fs::exists(cwd() / "plain" / "p.txt"));
    EXPECT_FALSE(fs::exists(cwd() / "shred" / "s.txt"));
    EXPECT_TRUE(fs::exists(cwd() / "blocked" / "b.txt"));
    EXPECT_EQ(read_file(cwd() / "back-sum" / "c.txt"), "fingerprinted");
}

// A link in the input tree is encrypted through, but deleting it (plainly or by shredding) removes
// the link alone: the file it points to, outside the tree, keeps every byte.
TEST_F(CommandLine, DeletingALinkNeverTouchesWhatItPointsTo) {
    const std::string content = testing::random_content(50000);
    write_file(cwd() / "outside" / "precious.bin", content);
    // With 0 passes the link is deleted plainly, with 1 it goes through shredding. Each round has
    // its own in, out and back folders, while the file outside is shared, so damage from the first
    // round would show in the second as well.
    for (const char* passes : {"0", "1"}) {
        const fs::path in = cwd() / ("in" + std::string(passes));
        fs::create_directories(in);
        fs::create_symlink(cwd() / "outside" / "precious.bin", in / "link.bin");
        const std::string out = std::string("out") + passes;
        const ProcessResult encrypted =
            run({"encrypt", "-i", in.filename().string(), "-o", out, "-a", "AES", "--password",
                 "pw", "--delete-original", "--shred-passes", passes});
        EXPECT_EQ(encrypted.status, 0) << passes << encrypted.out;
        // is_symlink looks at the link itself. A check with exists would follow it and could also
        // report false for a link that is still there but has lost its target.
        EXPECT_FALSE(fs::is_symlink(in / "link.bin")) << passes;
        EXPECT_EQ(read_file(cwd() / "outside" / "precious.bin"), content) << passes;

        const std::string back = std::string("back") + passes;
        // Decrypting shows that the file's content was encrypted through the link, and not the
        // link's path or an empty file.
        EXPECT_EQ(run({"decrypt", "-i", out, "-o", back, "--password", "pw"}).status, 0);
        EXPECT_EQ(read_file(cwd() / back / "link.bin"), content) << passes;
    }
}

// A file with a second name elsewhere is not overwritten by shredding: this name goes, with one
// warning, and the other name still holds every byte; the file counts as encrypted.
TEST_F(CommandLine, ShreddingAFileWithAnotherHardLinkRemovesOnlyThisName) {
    const std::string content = testing::random_content(300000);
    write_file(cwd() / "in" / "a.bin", content);
    fs::create_directories(cwd() / "elsewhere");
    // The second name must exist before the run, since the program can only tell from the link
    // count that the content is shared.
    fs::create_hard_link(cwd() / "in" / "a.bin", cwd() / "elsewhere" / "kept.bin");
    const ProcessResult encrypted =
        run({"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--password", "pw",
             "--delete-original", "--shred-passes", "3"});
    EXPECT_EQ(encrypted.status, 0) << encrypted.out;
    const auto lines = transcript(encrypted);
    const std::string warning =
        "WARNING - in/a.bin has other hard links; removed this name without overwriting it, so "
        "its content is still reachable through them.";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), 1) << encrypted.out;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Encrypted: a.bin"), 1) << encrypted.out;
    EXPECT_EQ(lines.back(), "Encryption finished. Successfully encrypted 1/1 files.");
    EXPECT_FALSE(fs::exists(cwd() / "in" / "a.bin"));
    // Shredding works under a hidden temporary name in the same folder, so looking for a.bin alone
    // would not notice such a name left behind.
    EXPECT_TRUE(fs::is_empty(cwd() / "in"));
    EXPECT_EQ(read_file(cwd() / "elsewhere" / "kept.bin"), content);
    // Two names existed before the run. A count of 1 shows that the removed name is really gone
    // and was not merely moved to some other place.
    EXPECT_EQ(fs::hard_link_count(cwd() / "elsewhere" / "kept.bin"), 1u);

    EXPECT_EQ(run({"decrypt", "-i", "out", "-o", "back", "--password", "pw"}).status, 0);
    EXPECT_EQ(read_file(cwd() / "back" / "a.bin"), content);
}

TEST_F(CommandLine, RefusesMalformedCommandLinesWithStatusTwoBeforeLoadingAnything) {
    // Each row holds one mistake, in order: no password or key, both at once, an unknown
    // compression, a level that is not a number, a fractional pass count, a shortened option that
    // is refused, an option decrypt does not take, a stray word, and a missing output folder. Keep
    // it at one per row, or a second mistake could hide that the first is no longer caught.
    const std::vector<std::vector<std::string>> cases = {
        {"encrypt", "-i", "a", "-o", "b", "-a", "AES"},
        {"encrypt", "-i", "a", "-o", "b", "-a", "AES", "--password", "p", "--key-file", "k"},
        {"encrypt", "-i", "a", "-o", "b", "-a", "AES", "--password", "p", "-c", "zip"},
        {"encrypt", "-i", "a", "-o", "b", "-a", "AES", "--password", "p", "-l", "high"},
        {"encrypt", "-i", "a", "-o", "b", "-a", "AES", "--password", "p", "--shred-passes", "2.5"},
        {"encrypt", "-i", "a", "-o", "b", "-a", "AES", "--password", "p", "--comp", "Gzip"},
        {"decrypt", "-i", "a", "-o", "b", "--password", "p", "--checksum"},
        {"decrypt", "-i", "a", "-o", "b", "--password", "p", "stray"},
        {"gen-rsa"},
    };
    for (const auto& args : cases) {
        const ProcessResult result = run(args);
        EXPECT_EQ(result.status, 2) << args.back();
        EXPECT_TRUE(result.out.empty()) << result.out;
        EXPECT_NE(result.err.find("usage: "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("error: "), std::string::npos) << result.err;
    }
    // Checked once after all the rows, since none of them may create anything: neither a plugins
    // folder in the working folder nor the key store.
    EXPECT_FALSE(fs::exists(cwd() / "plugins"));
    EXPECT_FALSE(fs::exists(key_store()));

    // Help is not an error, even though the required options are missing: it goes to standard
    // output and ends with status 0.
    const ProcessResult help = run({"encrypt", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Encryption algorithm (e.g., AES)"), std::string::npos) << help.out;
    EXPECT_FALSE(fs::exists(cwd() / "plugins"));
}

TEST_F(CommandLine, AcceptsAbbreviationsNegativeValuesAndEqualsForms) {
    write_file(cwd() / "in" / "a.txt", std::string(5000, 'a'));
    // The value -1 begins with a dash and must still be read as the level, not as an option. The
    // key file does not exist on purpose: a failure to load it, with status 1 instead of 2, can
    // only come after the command line was accepted.
    const ProcessResult result =
        run({"encrypt", "--in=in", "--out", "out", "--algo", "X", "--compression", "LZMA", "-l",
             "-1", "--check", "--key", "none.key"});
    // The key file is missing: the grammar accepted everything and the job ran.
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.out.find("CLI Encryption Error: Failed to load key from file: "),
              std::string::npos);
}

TEST_F(CommandLine, GeneratesRsaKeysUsableForKeyFileJobs) {
    // The folder is made beforehand because gen-rsa does not create it; the last step of this test
    // shows the failure when it is absent.
    fs::create_directories(cwd() / "keys");
    const ProcessResult plain = run({"gen-rsa", "-o", "keys"});
    EXPECT_EQ(plain.status, 0) << plain.out << plain.err;
    const auto lines = transcript(plain);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{
                  "RSA key pair generated successfully:", "  Private Key: keys/private_key.pem",
                  "  Public Key: keys/public_key.pem"}));
    EXPECT_NE(read_file(cwd() / "keys" / "private_key.pem").find("BEGIN PRIVATE KEY"),
              std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat((cwd() / "keys" / "private_key.pem").c_str(), &info), 0);
    // The key must be readable and writable by its owner alone whatever the mask is, unlike
    // decrypted files, whose mode follows the mask.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string store = read_file(key_store());
    EXPECT_TRUE(std::regex_search(store, std::regex(R"("name": "CLI_Generated_RSA_\d+")")))
        << store;
    // The command line named the relative folder "keys", but the store must hold the absolute path
    // with links resolved, so that the entry still works from another working folder. Hence the
    // canonical form of cwd() in the expected text.
    EXPECT_NE(store.find("\"path\": \"" +
                         (fs::canonical(cwd()) / "keys" / "private_key.pem").string() + "\""),
              std::string::npos);

    // The private key file encrypts (its public half wraps) and decrypts; the public one is
    // refused.
    write_file(cwd() / "in" / "doc.txt", "rsa wrapped");
    EXPECT_EQ(
        run({"encrypt", "-i", "in", "-o", "enc", "-a", "RSA", "--key-file", "keys/private_key.pem"})
            .status,
        0);
    EXPECT_EQ(
        run({"decrypt", "-i", "enc", "-o", "dec", "--key-file", "keys/private_key.pem"}).status, 0);
    EXPECT_EQ(read_file(cwd() / "dec" / "doc.txt"), "rsa wrapped");
    const ProcessResult refused = run(
        {"encrypt", "-i", "in", "-o", "enc2", "-a", "RSA", "--key-file", "keys/public_key.pem"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(transcript(refused).back(),
              "CLI Encryption Error: Unsupported key file type for encryption.");
    // Here the wrong key type is reported against the file being decrypted, whereas encryption
    // above refuses the public key as an error of the whole job.
    const ProcessResult public_decrypt =
        run({"decrypt", "-i", "enc", "-o", "dec2", "--key-file", "keys/public_key.pem"});
    EXPECT_EQ(public_decrypt.status, 1);
    EXPECT_NE(public_decrypt.out.find(
                  "Error decrypting doc.txt.enc: Invalid key material type for decryption."),
              std::string::npos);

    // With a password the private key is encrypted PKCS#8 that OpenSSL opens with it.
    fs::create_directories(cwd() / "locked");
    // The password arrives with a line feed, and openssl is then given "pw" without one. Its
    // success shows that the line end was dropped before the key was locked, and an outside tool
    // confirms the format independently of the program's own reader.
    EXPECT_EQ(run({"gen-rsa", "-o", "locked", "-p", "-"}, "pw\n").status, 0);
    EXPECT_EQ(testing::run_process({"/usr/bin/openssl", "pkey", "-in",
                                    (cwd() / "locked" / "private_key.pem").string(), "-passin",
                                    "pass:pw", "-noout"})
                  .status,
              0);
    const ProcessResult locked_use = run(
        {"encrypt", "-i", "in", "-o", "enc3", "-a", "RSA", "--key-file", "locked/private_key.pem"});
    EXPECT_EQ(transcript(locked_use).back(),
              "CLI Encryption Error: Failed to load key from file: Encrypted PEM key file "
              "'private_key.pem' requires a password.");

    const ProcessResult missing = run({"gen-rsa", "--output", "nowhere"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(transcript(missing).size(), 2u);
    EXPECT_EQ(transcript(missing).back().rfind("Error generating RSA keys: ", 0), 0u);
    EXPECT_FALSE(fs::exists(cwd() / "nowhere"));
}

// Sorting removes the dependence on the folder's listing order. Duplicates are kept, so a plugin
// loaded twice would show up as an extra record.
std::vector<std::string> sorted_plugin_records(const ProcessResult& result) {
    std::vector<std::string> records;
    for (const auto& line : lines_of(result.out)) {
        const std::string plain = strip_log_time(line);
        if (plain.rfind("INFO - Loaded plugin: ", 0) == 0) records.push_back(plain);
    }
    std::sort(records.begin(), records.end());
    return records;
}

// Must stay in byte order, since it is compared directly with sorted records. Another shipped
// plugin also changes the fixed counts in the tests below: the 6 lines with their index 4, and the
// 4 records of a window start.
const std::vector<std::string> SHIPPED_PLUGIN_RECORDS = {
    "INFO - Loaded plugin: AES-256-CBC", "INFO - Loaded plugin: ChaCha20-Poly1305",
    "INFO - Loaded plugin: Fernet", "INFO - Loaded plugin: RSA"};

// Plugins come from beside the executable, wherever it lies and whatever folder it runs in, and
// never from the working folder: a module placed there is not even opened.
TEST_F(CommandLine, LoadsPluginsBesideTheProgramAndNeverFromTheWorkingFolder) {
    fs::create_directories(cwd() / "plugins");
    fs::copy_file(fs::path(ORVANE_TEST_MODULES_DIR) / "writes_marker.so",
                  cwd() / "plugins" / "writes_marker.so");
    const fs::path marker = dir_ / "marker";

    // The copy gets its own plugins folder, so its records can come from beside it. Both binaries
    // run in the same working folder, the one with the planted module.
    const fs::path elsewhere = dir_ / "installed";
    fs::create_directories(elsewhere / "plugins");
    fs::copy_file(ORVANE_BINARY, elsewhere / "orvane");
    for (const auto& entry : fs::directory_iterator(ORVANE_PLUGIN_BUILD_DIR)) {
        fs::copy_file(entry.path(), elsewhere / "plugins" / entry.path().filename());
    }

    for (const fs::path& binary : {fs::path(ORVANE_BINARY), elsewhere / "orvane"}) {
        testing::ProcessOptions options;
        options.working_dir = cwd();
        options.environment["XDG_DATA_HOME"] = data_home().string();
        options.environment["ORVANE_TEST_MARKER"] = marker.string();
        const ProcessResult result = testing::run_process(
            {binary.string(), "encrypt", "-i", "none", "-o", "o", "-a", "AES", "--password", "p"},
            options);
        EXPECT_EQ(sorted_plugin_records(result), SHIPPED_PLUGIN_RECORDS) << binary;
        const auto lines = lines_of(result.out);
        // Four plugin records come first, then the "No files found" message as log record and
        // plain line, which makes 6 and puts the record at index 4. A message about the planted
        // module would break the count.
        ASSERT_EQ(lines.size(), 6u) << result.out;
        EXPECT_EQ(strip_log_time(lines[4]), "INFO - No files found to encrypt.");
        EXPECT_FALSE(fs::exists(marker)) << binary;
    }
    // The per-user plugins folder exists from the first start on, beside logs and keys.
    EXPECT_TRUE(fs::is_directory(data_home() / "Orvane Encryptor Suite" / "plugins"));
}

TEST_F(CommandLine, WindowStartsAndStaysUp) {
    const ProcessResult result = run_window({});
    // stopped tells that the test had to end the program. A window that crashed or quit by itself
    // would leave it false, and the status then helps to find out why.
    EXPECT_TRUE(result.stopped) << "status " << result.status << "\n" << result.out << result.err;
    EXPECT_EQ(sorted_plugin_records(result), SHIPPED_PLUGIN_RECORDS);
    // The icon and the logo lie beside the executable, and nothing lands in the working folder.
    EXPECT_EQ(result.out.find("not found"), std::string::npos) << result.out;
    EXPECT_TRUE(fs::is_empty(cwd()));
    EXPECT_TRUE(fs::is_regular_file(data_home() / "Orvane Encryptor Suite" / "logs" /
                                    "orvane_encryptor_suite.log"));
}

TEST_F(CommandLine, OtherFirstWordsStartTheWindow) {
    // Near misses of real words: a capital letter, a single dash, and one letter too many.
    // Commands are matched exactly, so these go to the window instead of ending in a usage error.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"Encrypt"}, {"-help"}, {"encryptt"}}) {
        const ProcessResult result = run_window(args);
        EXPECT_TRUE(result.stopped) << args[0] << ": status " << result.status << "\n"
                                    << result.out << result.err;
        EXPECT_EQ(sorted_plugin_records(result).size(), 4u) << args[0];
        // None of them is taken for a file to open.
        EXPECT_EQ(result.out.find("Cannot open"), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("Opening"), std::string::npos) << result.out;
    }
    EXPECT_TRUE(fs::is_directory(data_home() / "Orvane Encryptor Suite" / "logs"));
    EXPECT_TRUE(fs::is_directory(data_home() / "Orvane Encryptor Suite" / "keys"));
}

// A file manager's "Open With" starts `orvane PATH`: the path reaches the window, which opens it
// on the page that takes it, or says that it is not there and opens as usual.
TEST_F(CommandLine, APathArgumentOpensInTheWindow) {
    // The content is no real encrypted file, which is enough because the test looks only at which
    // page is chosen and never starts a decryption.
    write_file(cwd() / "vault" / "a.txt.enc", "payload");
    struct Case {
        std::string argument;
        std::string record;
    };
    // Relative arguments must be logged as full paths under the working folder. The name ending in
    // .enc leads to the Decrypt page, while the folder goes to the Encrypt page even though an
    // encrypted file lies in it.
    const Case cases[] = {
        {(cwd() / "vault" / "a.txt.enc").string(),
         "INFO - Opening " + (cwd() / "vault" / "a.txt.enc").string() + " on the Decrypt page."},
        {"vault", "INFO - Opening " + (cwd() / "vault").string() + " on the Encrypt page."},
        {"gone/b.txt", "WARNING - Cannot open " + (cwd() / "gone" / "b.txt").string() +
                           ": no such file or folder."},
    };
    for (const auto& c : cases) {
        const ProcessResult result = run_window({c.argument});
        EXPECT_TRUE(result.stopped) << c.argument << ": status " << result.status << "\n"
                                    << result.out << result.err;
        const auto lines = transcript(result);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.record), lines.end()) << result.out;
    }
}

// The window lives in a program of its own beside `orvane`: a command-line run never loads Qt, and
// a copy of `orvane` without it says why the window cannot start.
TEST_F(CommandLine, TheCommandLineNeverLoadsTheWindowsLibraries) {
    testing::ProcessOptions trace;
    trace.environment["LD_TRACE_LOADED_OBJECTS"] = "1";  // the loader lists the libraries and stops
    const ProcessResult libraries = testing::run_orvane({"encrypt"}, trace);
    // Finding libcrypto proves that the loader really printed its list. Without this, empty output
    // would satisfy the check for the missing Qt libraries too.
    EXPECT_NE(libraries.out.find("libcrypto"), std::string::npos) << libraries.out;
    EXPECT_EQ(libraries.out.find("libQt"), std::string::npos) << libraries.out;

    // Only the main binary is copied, without its window program or plugins. The expected error
    // names the full path beside the copy, so the lookup must follow the executable and not the
    // working folder or the search path.
    const fs::path alone = dir_ / "alone";
    fs::create_directories(alone);
    fs::copy_file(ORVANE_BINARY, alone / "orvane");
    testing::ProcessOptions options;
    options.working_dir = cwd();
    options.environment["XDG_DATA_HOME"] = data_home().string();
    const ProcessResult window = testing::run_process({(alone / "orvane").string()}, options);
    EXPECT_EQ(window.status, 1);
    EXPECT_EQ(window.err, "Cannot start the window: No such file or directory: '" +
                              (alone / "orvane_window").string() + "'\n");
    EXPECT_EQ(window.out, "");
}

}  // namespace
}  // namespace orvane
