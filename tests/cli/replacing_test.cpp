// A job into an output folder that already holds its outputs: replacing stays the default but is
// never silent, and --no-clobber refuses each such file instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "command_line_run.h"
#include "job_fixtures.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using testing::lines_of;
using testing::ProcessResult;
using testing::read_file;
using testing::strip_log_time;
using testing::TempDir;
using testing::tree_snapshot;
using testing::write_file;

// Runs the orvane program in a scratch folder, over outputs that earlier runs or the test itself
// put there, and checks exit status, log records, JSON lines and the files on disk. The fixture
// writes one key file, and its encrypt and decrypt helpers both go through run(), which adds that
// key, so what one run seals a later one can open. Two free functions reduce a result to what the
// tests compare: the replacement warnings and the JSON objects by path. Steps within a test build
// on each other, since each run leaves its files for the next, so their order matters.
class Replacing : public testing::CommandLineTest {
protected:
    Replacing() { testing::write_key_file(cwd() / "k.key"); }

    ProcessResult run(std::vector<std::string> args) {
        // The key goes after the caller's arguments, extra options included. A command that must
        // run without a key file has to call testing::run_orvane directly, as the help test does.
        args.insert(args.end(), {"--key-file", "k.key"});
        return testing::run_orvane(args, options());
    }

    ProcessResult encrypt(const std::string& input, const std::string& output,
                          std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"encrypt", "-i", input, "-o", output, "-a", "AES"};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }

    ProcessResult decrypt(const std::string& input, const std::string& output,
                          std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"decrypt", "-i", input, "-o", output};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
};

// The log records and lines that mention a replaced file, time stamps removed.
std::vector<std::string> replaced_records(const std::string& text) {
    // Records keep the order they were printed in, so a caller expecting more than one sorts them
    // first. With the time stamp gone, a whole line can be compared exactly.
    std::vector<std::string> found;
    for (const std::string& line : lines_of(text)) {
        // The match is case-sensitive: the lower-case "replaced" member of a JSON line does not
        // count as a log record.
        if (line.find("Replaced") != std::string::npos) found.push_back(strip_log_time(line));
    }
    return found;
}

// The JSON objects of the files, by their paths.
std::map<std::string, json> json_files(const ProcessResult& result) {
    std::map<std::string, json> files;
    for (const std::string& line : lines_of(result.out)) {
        // A line that is not JSON makes parse throw and so fails the test; this holds standard
        // output to JSON alone. The type is ordered_json, so dump() gives the members back in the
        // order the program printed them.
        const json object = json::parse(line);
        // The summary line has no path and is dropped here, so the size of the map is the number
        // of files reported.
        if (object.contains("path")) files[object["path"]] = object;
    }
    return files;
}

TEST_F(Replacing, AnEncryptionOverExistingPairsReplacesEachWithOneWarning) {
    write_file(cwd() / "in" / "a.txt", "old a");
    write_file(cwd() / "in" / "sub" / "b.txt", "old b");
    ASSERT_EQ(encrypt("in", "out").status, 0);
    // The control: the same input into a new folder gives no warning, so the warnings below come
    // from the existing outputs.
    EXPECT_EQ(replaced_records(encrypt("in", "fresh").out), std::vector<std::string>{});

    write_file(cwd() / "in" / "a.txt", "new a");
    write_file(cwd() / "in" / "c.txt", "new c");
    // By now out holds the pairs of a.txt and b.txt but none for c.txt, so two warnings are due,
    // not three. Each pair is a payload and a .meta sidecar, yet it gets one warning, named after
    // the payload without its subfolder.
    const ProcessResult again = encrypt("in", "out");
    EXPECT_EQ(again.status, 0) << again.out;
    std::vector<std::string> warnings = replaced_records(again.out);
    // Sorting keeps the test independent of the order in which the files are processed.
    std::sort(warnings.begin(), warnings.end());
    EXPECT_EQ(warnings, (std::vector<std::string>{"WARNING - Replaced the existing a.txt.enc.",
                                                  "WARNING - Replaced the existing b.txt.enc."}));
    // Reading the content back shows that the payload and sidecar were replaced together: the new
    // pair opens and gives the new text.
    ASSERT_EQ(decrypt("out", "back").status, 0);
    EXPECT_EQ(read_file(cwd() / "back" / "a.txt"), "new a");

    // The same in JSON: the member is there on the lines of replaced files and nowhere else.
    write_file(cwd() / "in" / "d.txt", "new d");
    // The run before added c.txt to out, so a, b and c are replaced now and only d.txt is new:
    // four objects, three with the member.
    const ProcessResult json_run = encrypt("in", "out", {"--json"});
    EXPECT_EQ(json_run.status, 0) << json_run.err;
    std::map<std::string, json> files = json_files(json_run);
    ASSERT_EQ(files.size(), 4u) << json_run.out;
    EXPECT_EQ(files["in/a.txt"].dump(),
              R"({"path":"in/a.txt","output":"out/a.txt.enc","status":"ok","reason":null,)"
              R"("message":"Encrypted: a.txt","bytes":5,"replaced":true})");
    EXPECT_EQ(files["in/d.txt"].dump(),
              R"({"path":"in/d.txt","output":"out/d.txt.enc","status":"ok","reason":null,)"
              R"("message":"Encrypted: d.txt","bytes":5})");
    EXPECT_EQ(files["in/c.txt"]["replaced"], true);
    EXPECT_EQ(files["in/sub/b.txt"]["replaced"], true);
    // With --json the log records are looked for on standard error, while the plain runs above
    // have them on standard output.
    EXPECT_EQ(replaced_records(json_run.err).size(), 3u) << json_run.err;

    // A sidecar left alone without its payload is replaced too, and named.
    fs::remove(cwd() / "out" / "d.txt.enc");
    // Only the sidecar of d.txt is left in out, so the warning names the .meta file instead of the
    // payload.
    const ProcessResult orphan = encrypt("in/d.txt", "out");
    EXPECT_EQ(replaced_records(orphan.out),
              std::vector<std::string>{"WARNING - Replaced the existing d.txt.enc.meta."});
}

TEST_F(Replacing, ADecryptionOverExistingFilesReplacesEachWithOneWarning) {
    write_file(cwd() / "in" / "a.txt", "sealed a");
    write_file(cwd() / "in" / "b.txt", "sealed b");
    ASSERT_EQ(encrypt("in", "vault").status, 0);
    // Only a.txt has something in its way; b.txt is the control in the same run. The 8 bytes
    // expected below are the length of "sealed a", not the 13 of the edits it replaces.
    write_file(cwd() / "out" / "a.txt", "my edits to a");

    const ProcessResult json_run = decrypt("vault", "out", {"--json"});
    EXPECT_EQ(json_run.status, 0) << json_run.err;
    std::map<std::string, json> files = json_files(json_run);
    EXPECT_EQ(files["vault/a.txt.enc"].dump(),
              R"({"path":"vault/a.txt.enc","output":"out/a.txt","status":"ok","reason":null,)"
              R"("message":"Decrypted: a.txt.enc","bytes":8,"replaced":true})");
    EXPECT_FALSE(files["vault/b.txt.enc"].contains("replaced"));
    EXPECT_EQ(replaced_records(json_run.err),
              std::vector<std::string>{"WARNING - Replaced the existing a.txt."});
    EXPECT_EQ(read_file(cwd() / "out" / "a.txt"), "sealed a");
}

TEST_F(Replacing, NoClobberRefusesEachFileWhoseOutputExistsAndKeepsBothSides) {
    write_file(cwd() / "in" / "a.txt", "old a");
    write_file(cwd() / "in" / "b.txt", "old b");
    ASSERT_EQ(encrypt("in", "vault").status, 0);
    write_file(cwd() / "in" / "a.txt", "new a");
    write_file(cwd() / "in" / "c.txt", "new c");
    // This leaves vault with a whole pair for a.txt, a lone sidecar for b.txt and nothing for
    // c.txt, so the two refusals name different files: the payload for a, the sidecar for b.
    fs::remove(cwd() / "vault" / "b.txt.enc");  // a sidecar alone still stands in the way
    write_file(cwd() / "out" / "a.txt", "my edits to a");

    struct Case {
        std::string name;
        // Held as a function so that the command starts inside the loop, after the snapshot of its
        // folder is taken.
        std::function<ProcessResult()> run;
        fs::path kept;  // the folder whose files must stay as they were
        std::map<std::string, std::string> refused;  // input path -> message
        std::vector<std::string> written;            // the outputs written, below `kept`
    };
    // The order counts: the decryption can write c.txt only because the encryption before it put
    // the pair of c.txt into vault.
    const std::vector<Case> cases = {
        {"encrypt",
         [&] {
             return encrypt("in", "vault", {"-n", "--delete-original", "--json"});
         },
         "vault",
         {{"in/a.txt",
           "Error encrypting a.txt: 'vault/a.txt.enc' already exists; it was left as it was and "
           "nothing was written."},
          {"in/b.txt",
           "Error encrypting b.txt: 'vault/b.txt.enc.meta' already exists; it was left as it was "
           "and nothing was written."}},
         std::vector<std::string>{"c.txt.enc", "c.txt.enc.meta"}},
        {"decrypt",
         [&] {
             return decrypt("vault", "out", {"--no-clobber", "--json"});
         },
         "out",
         {{"vault/a.txt.enc",
           "Error decrypting a.txt.enc: 'out/a.txt' already exists; it was left as it was and "
           "nothing was written."}},
         std::vector<std::string>{"c.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, std::string> before = tree_snapshot(cwd() / c.kept);
        const ProcessResult result = c.run();
        // One refused file is enough for status 1, even though another file in the same run
        // succeeded.
        EXPECT_EQ(result.status, 1) << result.err;
        std::map<std::string, json> files = json_files(result);
        for (const auto& [path, message] : c.refused) {
            EXPECT_EQ(files[path]["status"], "failed") << path;
            EXPECT_EQ(files[path]["reason"], "exists") << path;
            // The output is null because nothing was written; the path in the way appears only in
            // the message.
            EXPECT_EQ(files[path]["output"], nullptr) << path;
            EXPECT_EQ(files[path]["message"], message) << path;
            EXPECT_FALSE(files[path].contains("replaced")) << path;
        }
        EXPECT_EQ(replaced_records(result.err), std::vector<std::string>{});
        const json summary = json::parse(lines_of(result.out).back());
        // Two refusals for the encryption and one for the decryption, each beside the single
        // success of c.txt.
        EXPECT_EQ(summary["summary"]["failed"], c.refused.size());
        EXPECT_EQ(summary["summary"]["succeeded"], 1);
        // What stood there is untouched; the new file's output is written beside it.
        std::map<std::string, std::string> after = tree_snapshot(cwd() / c.kept);
        // erase returns 1 only if the output was there, so this both checks the new file and takes
        // it out of the snapshot. What remains must equal the state before the run.
        for (const std::string& written : c.written) EXPECT_EQ(after.erase(written), 1u) << written;
        EXPECT_EQ(after, before);
    }
    // The refused originals stay; the one encrypted is gone, as asked.
    EXPECT_EQ(read_file(cwd() / "in" / "a.txt"), "new a");
    EXPECT_EQ(read_file(cwd() / "in" / "b.txt"), "old b");
    // --delete-original took effect for c.txt alone, so from here its text exists only in its
    // encrypted pair and in the decrypted copy checked next.
    EXPECT_FALSE(fs::exists(cwd() / "in" / "c.txt"));
    EXPECT_EQ(read_file(cwd() / "out" / "c.txt"), "new c");
}

TEST_F(Replacing, TheHelpOfEncryptAndDecryptNamesNoClobber) {
    for (const char* command : {"encrypt", "decrypt"}) {
        const ProcessResult help = testing::run_orvane({command, "-h"});
        EXPECT_EQ(help.status, 0);
        // The match includes the column spacing and the line break before "both", so rewording or
        // rewrapping the help text means changing this string too.
        EXPECT_NE(help.out.find("  -n, --no-clobber      Refuse each file whose output already "
                                "exists, keeping\n"
                                "                        both\n"),
                  std::string::npos)
            << help.out;
    }
    // The option belongs to the commands that write outputs. Status 2 marks a usage error, which
    // sets it apart from the 1 of a job that ran and failed.
    const ProcessResult verify =
        testing::run_orvane({"verify", "-n", "-i", "x", "--password", "p"});
    EXPECT_EQ(verify.status, 2);
}

}  // namespace
}  // namespace orvane
