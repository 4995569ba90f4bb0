// The command line as scripts use it: passwords from files and descriptors, JSON Lines results,
// and a clear refusal where there is no display for the window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/json_reporter.h"
#include "command_line_run.h"
#include "job_fixtures.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::lines_of;
using testing::ProcessResult;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

class Scripting : public testing::CommandLineTest {
protected:
    // Runs orvane through the shell, so a test can open descriptors for it ("3< file").
    ProcessResult run_shell(const std::string& arguments) {
        return testing::run_process(
            {"/bin/sh", "-c", std::string("exec \"$0\" ") + arguments, ORVANE_BINARY}, options());
    }

    void write_private(const fs::path& path, const std::string& text, fs::perms mode) {
        write_file(path, text);
        fs::permissions(path, mode);
    }
};

// Every line of standard output is one JSON object; the last is the summary.
std::vector<json> json_lines(const ProcessResult& result) {
    std::vector<json> objects;
    for (const std::string& line : lines_of(result.out)) {
        json object = json::parse(line, nullptr, false);
        EXPECT_TRUE(object.is_object()) << "not a JSON object: " << line;
        objects.push_back(std::move(object));
    }
    return objects;
}

// The objects of the files, by their paths (files come in listing order).
std::map<std::string, json> by_path(const std::vector<json>& lines) {
    std::map<std::string, json> files;
    for (const json& line : lines) {
        if (line.contains("path")) files[line["path"]] = line;
    }
    return files;
}

TEST_F(Scripting, PasswordsComeFromAFileOrADescriptorAndNeverShow) {
    write_file(cwd() / "in" / "a.txt", "attack at dawn");
    // The first line only, without its line ending (a CR LF one too).
    write_private(cwd() / "pw", "s3cret phrase\r\nsecond line\n", fs::perms::owner_read);
    const ProcessResult encrypted =
        run({"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--password-file", "pw"});
    ASSERT_EQ(encrypted.status, 0) << encrypted.out << encrypted.err;
    EXPECT_EQ(encrypted.err, "");  // a private file gets no warning

    // The same password, typed: it opens what the file's password locked.
    const ProcessResult typed =
        run({"decrypt", "-i", "out", "-o", "typed", "--password", "s3cret phrase"});
    EXPECT_EQ(typed.status, 0) << typed.out;
    EXPECT_EQ(read_file(cwd() / "typed" / "a.txt"), "attack at dawn");

    write_file(cwd() / "fd-pw", "s3cret phrase");  // no line ending at all
    const ProcessResult from_fd = run_shell("decrypt -i out -o back --password-fd 3 3< fd-pw");
    EXPECT_EQ(from_fd.status, 0) << from_fd.out << from_fd.err;
    EXPECT_EQ(read_file(cwd() / "back" / "a.txt"), "attack at dawn");

    const ProcessResult wrong = run_shell(
        "decrypt -i out -o wrong --password-fd 3 3<<EOF\n"
        "s3cret\nphrase\nEOF");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_FALSE(fs::exists(cwd() / "wrong" / "a.txt"));

    for (const ProcessResult* result : {&encrypted, &from_fd, &wrong}) {
        EXPECT_EQ(result->out.find("s3cret"), std::string::npos) << result->out;
        EXPECT_EQ(result->err.find("s3cret"), std::string::npos) << result->err;
    }
}

TEST_F(Scripting, PasswordFilesAndDescriptorsKeepThePasswordRules) {
    write_file(cwd() / "in" / "x", "x");
    write_private(cwd() / "empty", "\n", fs::perms::owner_read | fs::perms::owner_write);
    write_private(cwd() / "open", "open sesame\n", fs::perms::owner_all | fs::perms::group_read);
    fs::create_directories(cwd() / "folder");
    struct Case {
        std::string arguments;
        int status;
        std::string err;
    };
    const std::string encrypt = "encrypt -i in -o out -a AES ";
    const Case cases[] = {
        {encrypt + "--password-file empty", 1, "The password must not be empty.\n"},
        {encrypt + "--password-fd 3 3</dev/null", 1, "The password must not be empty.\n"},
        {encrypt + "--password-file gone", 1,
         "Cannot read the password file 'gone': No such file or directory\n"},
        {encrypt + "--password-file folder", 1, "The password file 'folder' is not a file.\n"},
        {encrypt + "--password-fd 7", 1,
         "Cannot read the password from descriptor 7: it is not an open file descriptor.\n"},
        {"gen-rsa -o . --password-file empty", 1, ""},
        // An endless source is a wrong one, wherever it comes from.
        {encrypt + "--password - </dev/zero", 1,
         "The password from standard input is longer than 65536 bytes.\n"},
        {encrypt + "--password-file /dev/zero", 1,
         "The password from the password file '/dev/zero' is longer than 65536 bytes.\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = run_shell(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << result.out;
        if (!c.err.empty()) {
            EXPECT_EQ(result.err, c.err) << c.arguments;
        }
        EXPECT_FALSE(fs::exists(cwd() / "out")) << c.arguments;
    }
    EXPECT_FALSE(fs::exists(cwd() / "private_key.pem"));

    // With a password or a key file beside it, or two of them: a usage error.
    for (const std::string extra : {"--password p", "--key-file k.key", "--password-fd 0"}) {
        const ProcessResult result = run_shell(encrypt + "--password-file open " + extra);
        EXPECT_EQ(result.status, 2) << extra;
        EXPECT_NE(result.err.find("not allowed with argument"), std::string::npos) << result.err;
    }

    // A file that others may read still works, with one warning naming it.
    const ProcessResult warned = run_shell(encrypt + "--password-file open");
    EXPECT_EQ(warned.status, 0) << warned.out << warned.err;
    const std::string warning =
        "The password file 'open' can be read by other users; make it private (chmod 600).";
    EXPECT_EQ(warned.err, "Warning: " + warning + "\n");
    EXPECT_NE(warned.out.find("WARNING - " + warning + "\n"), std::string::npos) << warned.out;

    // gen-rsa locks its private key with the password from a descriptor.
    const ProcessResult keys = run_shell("gen-rsa -o . --password-fd 4 4<open");
    EXPECT_EQ(keys.status, 0) << keys.out << keys.err;
    EXPECT_NE(read_file(cwd() / "private_key.pem").find("ENCRYPTED PRIVATE KEY"),
              std::string::npos);
}

TEST_F(Scripting, JsonPrintsOneObjectPerFileAndASummaryMatchingTheExitStatus) {
    write_file(cwd() / "in" / "a.txt", "attack at dawn");
    write_file(cwd() / "in" / "b.txt", "bravo");
    write_file(cwd() / "in" / "c.txt", "charlie");
    const ProcessResult encrypted = run({"encrypt", "-i", "in", "-o", "enc", "-a", "AES",
                                         "--checksum", "--password", "pw", "--json"});
    EXPECT_EQ(encrypted.status, 0);
    const std::vector<json> sealed = json_lines(encrypted);
    ASSERT_EQ(sealed.size(), 4u) << encrypted.out;
    EXPECT_EQ(by_path(sealed)["in/a.txt"].dump(),
              json::parse(R"({"path": "in/a.txt", "output": "enc/a.txt.enc", "status": "ok",
        "reason": null, "message": "Encrypted: a.txt", "bytes": 14})")
                  .dump());
    EXPECT_EQ(sealed[3], json::parse(R"({"summary":{"succeeded":3,"failed":0,"skipped":0,)"
                                     R"("cancelled":false,"exit":0}})"));
    // The log records went to standard error, standard output kept the JSON alone.
    EXPECT_NE(encrypted.err.find("INFO - Successfully encrypted: a.txt"), std::string::npos);

    // One altered, one with an edited fingerprint, one sidecar gone, one left as it was.
    std::string payload = read_file(cwd() / "enc" / "b.txt.enc");
    payload.back() = static_cast<char>(payload.back() ^ 1);
    write_file(cwd() / "enc" / "b.txt.enc", payload);
    auto sidecar = json::parse(read_file(cwd() / "enc" / "c.txt.enc.meta"));
    sidecar["original_checksum"] = std::string(64, '0');
    write_file(cwd() / "enc" / "c.txt.enc.meta", sidecar.dump());
    write_file(cwd() / "enc" / "d.txt.enc", "no sidecar");
    const ProcessResult opened =
        run({"decrypt", "-i", "enc", "-o", "dec", "--password", "pw", "--json"});
    EXPECT_EQ(opened.status, 1);
    const std::vector<json> lines = json_lines(opened);
    std::map<std::string, json> files = by_path(lines);
    ASSERT_EQ(files.size(), 4u) << opened.out;
    EXPECT_EQ(files["enc/a.txt.enc"].dump(),
              json::parse(R"({"path": "enc/a.txt.enc", "output": "dec/a.txt", "status": "ok",
        "reason": null, "message": "Decrypted: a.txt.enc", "bytes": 14})")
                  .dump());
    EXPECT_EQ(files["enc/b.txt.enc"].dump(),
              json::parse(R"({"path": "enc/b.txt.enc", "output": null, "status": "failed",
        "reason": "wrong_key_or_altered",
        "message": "Error decrypting b.txt.enc: Invalid password or corrupted file.",
        "bytes": null})")
                  .dump());
    EXPECT_EQ(files["enc/c.txt.enc"]["status"], "mismatch");
    EXPECT_EQ(files["enc/c.txt.enc"]["reason"], "checksum_mismatch");
    EXPECT_EQ(files["enc/c.txt.enc"]["output"], "dec/c.txt");
    EXPECT_EQ(files["enc/c.txt.enc"]["bytes"], 7);
    EXPECT_EQ(files["enc/d.txt.enc"]["status"], "skipped");
    EXPECT_EQ(files["enc/d.txt.enc"]["reason"], "missing_sidecar");
    EXPECT_EQ(files["enc/d.txt.enc"]["message"],
              "Warning: Metadata file not found for d.txt.enc. Skipping.");
    EXPECT_EQ(lines.back(), json::parse(R"({"summary":{"succeeded":1,"failed":2,"skipped":1,)"
                                        R"("cancelled":false,"exit":1}})"));

    // A verification reads the same pairs and writes nothing: no output, no bytes, and a
    // fingerprint that does not match fails the pair.
    const ProcessResult verified = run({"verify", "-i", "enc", "--password", "pw", "--json"});
    EXPECT_EQ(verified.status, 1);
    const std::vector<json> checked = json_lines(verified);
    files = by_path(checked);
    ASSERT_EQ(files.size(), 4u) << verified.out;
    EXPECT_EQ(files["enc/a.txt.enc"]["status"], "ok");
    EXPECT_EQ(files["enc/a.txt.enc"]["output"], nullptr);
    EXPECT_EQ(files["enc/b.txt.enc"]["reason"], "wrong_key_or_altered");
    EXPECT_EQ(files["enc/c.txt.enc"]["status"], "failed");
    EXPECT_EQ(files["enc/c.txt.enc"]["reason"], "checksum_mismatch");
    EXPECT_EQ(files["enc/d.txt.enc"]["status"], "skipped");
    EXPECT_EQ(checked.back(), json::parse(R"({"summary":{"succeeded":1,"failed":2,"skipped":1,)"
                                          R"("cancelled":false,"exit":1}})"));
}

TEST_F(Scripting, JsonSummarisesRunsThatNeverReachAFile) {
    write_private(cwd() / "empty", "", fs::perms::owner_read);
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{"decrypt", "-i", "missing", "-o", "o", "--password", "p", "--json"},
         {R"({"path":"missing","output":null,"status":"failed","reason":"not_found",)"
          R"("message":"The input path does not exist: 'missing'","bytes":null})",
          R"({"summary":{"succeeded":0,"failed":1,"skipped":0,"cancelled":false,"exit":1}})"}},
        {{"encrypt", "-i", ".", "-o", "o", "-a", "AES", "--password-file", "empty", "--json"},
         {R"({"summary":{"succeeded":0,"failed":0,"skipped":0,"cancelled":false,"exit":1}})"}},
    };
    for (const Case& c : cases) {
        const ProcessResult result = run(c.args);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_EQ(lines_of(result.out), c.lines);
    }
}

// A signal while a large file streams: its line says it was cancelled, and the summary carries the
// status the process ends with.
TEST_F(Scripting, JsonTellsOfACancelledJob) {
    write_file(cwd() / "in" / "a.txt", "first");
    // The files of a folder come before its subfolders: the large one streams second.
    testing::write_large_file(cwd() / "in" / "sub" / "big.bin");
    testing::write_key_file(cwd() / "k.key", 'k', /*line_feed=*/false);
    testing::ProcessOptions stopping = options();
    stopping.started_text = R"("status":"ok")";
    stopping.stop_after = std::chrono::milliseconds(100);
    const ProcessResult result = testing::run_orvane(
        {"encrypt", "-i", "in", "-o", "out", "-a", "AES", "--key-file", "k.key", "--json"},
        stopping);
    EXPECT_EQ(result.status, 143) << result.err;
    EXPECT_EQ(lines_of(result.out),
              (std::vector<std::string>{
                  R"({"path":"in/a.txt","output":"out/a.txt.enc","status":"ok","reason":null,)"
                  R"("message":"Encrypted: a.txt","bytes":5})",
                  R"({"path":"in/sub/big.bin","output":null,"status":"failed",)"
                  R"("reason":"cancelled","message":"Operation cancelled by user.",)"
                  R"("bytes":2147483648})",
                  R"({"summary":{"succeeded":1,"failed":1,"skipped":0,"cancelled":true,)"
                  R"("exit":143}})"}));
    EXPECT_FALSE(fs::exists(cwd() / "out" / "sub" / "big.bin.enc"));
}

// The reason words are fixed for programs to rely on; the manual lists each of them.
TEST(ScriptingDocs, ManPageListsEveryReasonWord) {
    const std::string page = read_file(fs::path(ORVANE_SOURCE_DIR) / "packaging" / "orvane.1.in");
    for (const std::string_view word : reason_words()) {
        EXPECT_NE(page.find("\n.TP\n.B " + std::string(word) + "\n"), std::string::npos) << word;
    }
}

TEST_F(Scripting, WithoutADisplayTheWindowSaysSoAndExitsWithTwo) {
    // An X display number no server listens on, then none at all.
    for (const std::string display : {":7391", ""}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{}, {"verifyy"}, {"-platform", "xcb"}}) {
            testing::ProcessOptions headless = options();
            headless.environment["DISPLAY"] = display;
            headless.environment["WAYLAND_DISPLAY"] = "";
            headless.environment["QT_QPA_PLATFORM"] = "";
            const ProcessResult result = testing::run_orvane(args, headless);
            EXPECT_EQ(result.status, 2) << display << " " << result.err;
            EXPECT_EQ(result.err,
                      "Cannot open the window: no display found. Use a command: encrypt, decrypt, "
                      "verify, gen-rsa or recipients (orvane -h lists them).\n");
            EXPECT_EQ(result.out, "");
        }
    }
    // The help it points to lists the commands.
    const ProcessResult help = run({"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("{encrypt,decrypt,verify,gen-rsa,recipients}"), std::string::npos)
        << help.out;
}

}  // namespace
}  // namespace orvane
