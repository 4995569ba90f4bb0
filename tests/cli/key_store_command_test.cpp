// gen-rsa never destroys a key, and the key store, however hostile, is read only by the commands
// that use it and never takes the program down.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "command_line_run.h"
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

// Drives the real binary's gen-rsa, and the encrypt, decrypt and verify commands around it, then
// judges each run by exit status, printed lines, files on disk and the JSON key store.
// transcript() and contents() turn a run and a folder into values that compare with ==, so a
// refused run can be shown to have changed nothing by a snapshot before and after. The tests cover
// a folder that already holds a key file, several runs racing for one folder, and a store too deep
// or too large to read.
class KeyStoreCommands : public testing::CommandLineTest {
protected:
    // Standard output without the time stamps and the records of loaded plugins.
    static std::vector<std::string> transcript(const ProcessResult& result) {
        std::vector<std::string> lines;
        for (const auto& line : lines_of(result.out)) {
            const std::string plain = strip_log_time(line);
            // With a start position of 0, rfind matches only at the beginning of the line, so a
            // line that merely mentions the phrase further on is kept.
            if (plain.rfind("INFO - Loaded plugin: ", 0) != 0) lines.push_back(plain);
        }
        return lines;
    }

    // Every file below a folder with its content.
    static std::map<std::string, std::string> contents(const fs::path& folder) {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // The link test has to come first: is_regular_file() follows links, so a link to a
            // file would be recorded as that file's content and a dangling one would be left out
            // of the map.
            if (entry.is_symlink()) {
                found[entry.path().string()] = "-> " + fs::read_symlink(entry.path()).string();
            } else if (entry.is_regular_file()) {
                found[entry.path().string()] = read_file(entry.path());
            }
        }
        return found;
    }
};

TEST_F(KeyStoreCommands, GenRsaRefusesAFolderHoldingEitherKeyFileAndTheOldKeyStillOpens) {
    fs::create_directories(cwd() / "keys");
    // The leading "./" and the trailing slash must both be gone from the path recorded in the
    // store.
    ASSERT_EQ(run({"gen-rsa", "-o", "./keys/"}).status, 0);
    // The record holds the absolute, normalised path, whatever folder reads it later.
    const auto records = nlohmann::json::parse(read_file(key_store()));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["path"], (fs::canonical(cwd()) / "keys" / "private_key.pem").string());

    write_file(cwd() / "in" / "letter.txt", "sealed for the first key");
    ASSERT_EQ(
        run({"encrypt", "-i", "in", "-o", "enc", "-a", "RSA", "--key-file", "keys/private_key.pem"})
            .status,
        0);

    struct Case {
        const char* label;
        const char* folder;
        // A plain function pointer, so the lambdas below can capture nothing and get the working
        // folder as an argument.
        void (*prepare)(const fs::path& cwd);
        const char* refused;  // the file named in the refusal
    };
    // The order matters: the second case copies the public key that the first gen-rsa run left in
    // keys/.
    const Case cases[] = {
        {"both files", "keys", [](const fs::path&) {}, "keys/private_key.pem"},
        {"the public key only", "pub",
         [](const fs::path& cwd) {
             fs::create_directories(cwd / "pub");
             fs::copy_file(cwd / "keys" / "public_key.pem", cwd / "pub" / "public_key.pem");
         },
         "pub/public_key.pem"},
        {"a dangling link in place of the private key", "link",
         [](const fs::path& cwd) {
             fs::create_directories(cwd / "link");
             // The target does not exist, so a check that follows links would find the name free.
             // Writing through the link would create nowhere.pem, which the snapshot comparison
             // would show.
             fs::create_symlink(cwd / "nowhere.pem", cwd / "link" / "private_key.pem");
         },
         "link/private_key.pem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.prepare(cwd());
        // Taken after prepare(), so the files a case sets up count as part of the state to be
        // preserved.
        const auto before = contents(cwd());
        const std::string store_before = read_file(key_store());
        const ProcessResult refused = run({"gen-rsa", "-o", c.folder});
        EXPECT_EQ(refused.status, 1);
        // The refusal is printed twice, as a log record and as a plain line, and nothing else may
        // appear.
        EXPECT_EQ(transcript(refused),
                  (std::vector<std::string>{
                      "ERROR - Error generating RSA keys: " + std::string(c.refused) +
                          " already exists; move it away or choose another folder.",
                      "Error generating RSA keys: " + std::string(c.refused) +
                          " already exists; move it away or choose another folder."}));
        EXPECT_EQ(contents(cwd()), before);
        EXPECT_EQ(read_file(key_store()), store_before);
    }

    // Decrypting the letter sealed before the refusals shows that the private key still fits.
    ASSERT_EQ(
        run({"decrypt", "-i", "enc", "-o", "dec", "--key-file", "keys/private_key.pem"}).status, 0);
    EXPECT_EQ(read_file(cwd() / "dec" / "letter.txt"), "sealed for the first key");
}

// Runs racing for one folder: exactly one writes the pair and registers it.
TEST_F(KeyStoreCommands, GenRsaRunsRacingForOneFolderLeaveOneWholePair) {
    fs::create_directories(cwd() / "keys");
    constexpr int kRuns = 4;
    std::vector<pid_t> runs;
    for (int i = 0; i < kRuns; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child may leave only through execl or _exit; returning would run the rest of the
        // test a second time. Its failure codes 125 to 127 lie outside the 0 and 1 accepted below,
        // so a failed setup is not mistaken for a refusal.
        if (pid == 0) {
            if (chdir(cwd().c_str()) != 0) _exit(126);
            setenv("XDG_DATA_HOME", data_home().c_str(), 1);
            if (!freopen("/dev/null", "w", stdout)) _exit(125);
            execl(ORVANE_BINARY, ORVANE_BINARY, "gen-rsa", "-o", "keys", nullptr);
            _exit(127);
        }
        runs.push_back(pid);
    }
    int succeeded = 0;
    for (const pid_t pid : runs) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        // 0 is the run that won the folder, 1 a run that was refused.
        EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1) << WEXITSTATUS(status);
        if (WEXITSTATUS(status) == 0) ++succeeded;
    }
    EXPECT_EQ(succeeded, 1);
    // Two files are the private and the public key, so the losing runs have left no temporaries
    // behind.
    EXPECT_EQ(contents(cwd() / "keys").size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(read_file(key_store())).size(), 1u);
    // The public key is the private key's own half.
    const ProcessResult derived =
        testing::run_process({"/usr/bin/openssl", "pkey", "-in",
                              (cwd() / "keys" / "private_key.pem").string(), "-pubout"});
    // A private key from one run beside a public key from another would pass the counts above but
    // fail here.
    EXPECT_EQ(derived.out, read_file(cwd() / "keys" / "public_key.pem"));
}

// A store nested deep enough to exhaust a recursive reader's stack, or large enough to cost
// memory, is kept aside by gen-rsa, which goes on with a new store; verify never reads it.
TEST_F(KeyStoreCommands, AHostileStoreIsKeptAsideByGenRsaAndNeverReadByVerify) {
    struct Case {
        const char* label;
        std::string store;
        const char* error;
    };
    // Both texts are well-formed JSON, so only the limits can reject them. The first is 400,000
    // bytes, below 1 MiB, and trips on depth; the second is one level deep but holds 83,886,080
    // letters and trips on size.
    const Case cases[] = {
        {"200000 levels", std::string(200000, '[') + std::string(200000, ']'),
         "the file is nested more than 64 levels deep"},
        {"80 MB", "[\"" + std::string(80u << 20, 'k') + "\"]", "the file is larger than 1 MiB"},
    };
    fs::create_directories(cwd() / "empty");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path backup = key_store().string() + ".bak";
        // Clears the backup left by the previous case, which would otherwise fail the check that
        // verify makes none.
        fs::remove(backup);
        write_file(key_store(), c.store);

        const ProcessResult verified = run({"verify", "-i", "empty", "--password", "pw"});
        EXPECT_EQ(verified.status, 0) << verified.err;
        EXPECT_EQ(verified.out.find("key store"), std::string::npos) << verified.out;
        EXPECT_FALSE(fs::exists(backup));

        // Each case gets a folder of its own, because gen-rsa refuses one that already holds a
        // key.
        const fs::path folder = cwd() / c.label;
        fs::create_directories(folder);
        const ProcessResult generated = run({"gen-rsa", "-o", folder.string()});
        EXPECT_EQ(generated.status, 0) << generated.err;
        const auto lines = transcript(generated);
        for (const std::string& record :
             {"ERROR - Failed to load key store: " + std::string(c.error),
              "WARNING - Unreadable file kept as " + backup.string() + "."}) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), record), lines.end()) << record;
        }
        EXPECT_EQ(read_file(backup), c.store);
        const auto records = nlohmann::json::parse(read_file(key_store()));
        // One record in the second round too: the hostile text replaced the first round's store,
        // and gen-rsa starts afresh.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]["path"], (fs::canonical(folder) / "private_key.pem").string());
    }
}

}  // namespace
}  // namespace orvane
