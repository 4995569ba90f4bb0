// Pairs sealed for a list of RSA keys, through the real binary: each recipient opens them, anyone
// else is told so, the list cannot be changed without the master key, and the recipients command
// rewrites the sidecar alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::read_file;
using testing::strip_log_time;
using testing::TempDir;
using testing::write_file;
using Json = nlohmann::ordered_json;

// Each test works in its own dir_, which is also the working directory of the commands it runs, so
// they can name "in" and "enc" by relative paths. The keys are shared by the whole suite, so a
// test must only read them.
class Recipients : public ::testing::Test {
protected:
    // Keys made once: a plain and a protected pair by gen-rsa, one by the openssl tool, and two
    // it refuses as recipients (1024 bits, and an EC key).
    static void SetUpTestSuite() {
        // This has to come first: key() and gen_rsa() dereference keys_, which is null until now.
        keys_ = std::make_unique<TempDir>();
        write_file(*keys_ / "pw", "sesame sesame\n");
        // fs::permissions replaces the mode by default, so the file ends up readable and writable
        // by its owner alone, whatever the umask gave it.
        fs::permissions(*keys_ / "pw", fs::perms::owner_read | fs::perms::owner_write);
        gen_rsa("plain", {});
        // The password file must exist by now, since gen-rsa is given its path here.
        gen_rsa("locked", {"--password-file", key("pw")});
        // genpkey writes only a private key, so other.pem has no public file beside it. The tests
        // use the same file both to open pairs and to name a recipient.
        testing::run_to_success({"/usr/bin/openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt",
                                 "rsa_keygen_bits:2048", "-out", key("other.pem")});
        testing::run_to_success({"/usr/bin/openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt",
                                 "rsa_keygen_bits:1024", "-out", key("small.pem")});
        testing::run_to_success({"/usr/bin/openssl", "genpkey", "-algorithm", "EC", "-pkeyopt",
                                 "ec_paramgen_curve:P-256", "-out", key("ec.pem")});
    }
    // Destroys the directory object when the suite ends, not later during static destruction.
    static void TearDownTestSuite() { keys_.reset(); }

    // Two files, one of them in a subfolder, make two pairs. The "2 pair(s)" and "2 did not" lines
    // the tests compare come from this count, so a file added here changes them.
    void SetUp() override {
        write_file(cwd() / "in" / "a.txt", "attack at dawn");
        write_file(cwd() / "in" / "sub" / "b.txt", std::string(200000, 'b'));
    }

    // Joins the path without checking that the file exists, because the set-up also uses it for
    // files about to be created.
    static std::string key(const std::string& name) { return (*keys_ / name).string(); }
    // private_key.pem and public_key.pem are the names gen-rsa writes into its -o folder, and the
    // path helpers below rely on both.
    static std::string plain_private() { return key("plain/private_key.pem"); }
    static std::string plain_public() { return key("plain/public_key.pem"); }
    static std::string locked_private() { return key("locked/private_key.pem"); }
    static std::string locked_public() { return key("locked/public_key.pem"); }
    fs::path cwd() const { return dir_.path(); }

    // The key id as the openssl tool computes it: SHA-256 of the DER public key.
    static std::string key_id(const std::string& key_file) {
        // The first openssl call reads the file as a public key. For a private key it fails with
        // its message hidden, and the second call derives the public half, so both kinds of file
        // give the same id. The path reaches the script as $0, which keeps spaces in it intact.
        // cut keeps the 64 hex digits and drops the file name column of sha256sum.
        const ProcessResult digest = testing::run_process(
            {"/bin/sh", "-c",
             "{ openssl pkey -in \"$0\" -pubin -pubout -outform DER 2>/dev/null || openssl pkey "
             "-in \"$0\" -pubout -outform DER; } | sha256sum | cut -c1-64",
             key_file},
            {});
        EXPECT_EQ(digest.status, 0);
        return testing::lines_of(digest.out).at(0);
    }

    ProcessResult run(const std::vector<std::string>& args) const {
        testing::ProcessOptions options;
        options.working_dir = cwd();
        // Points the user data folder into the test's own directory, so that it is neither the
        // real one nor shared between tests.
        options.environment["XDG_DATA_HOME"] = (cwd() / "data").string();
        return testing::run_orvane(args, options);
    }

    // Looks at standard output only. Usage errors, with status 2, go to standard error and are
    // read with lines_of instead.
    static std::vector<std::string> plain_lines(const ProcessResult& result) {
        return testing::plain_lines(result.out);
    }

    // Turns each entry into its own --recipient option, in the order given, which is the order the
    // stanzas take in the sidecar. It returns void because ASSERT_EQ can only be used in such a
    // function.
    void seal_for(const std::vector<std::string>& recipients, const std::string& folder = "enc") {
        std::vector<std::string> args = {"encrypt", "-i", "in",  "-o",
                                         folder,    "-a", "AES", "--checksum"};
        for (const auto& recipient : recipients) {
            args.push_back("--recipient");
            args.push_back(recipient);
        }
        const ProcessResult sealed = run(args);
        ASSERT_EQ(sealed.status, 0) << sealed.out << sealed.err;
    }

    // Opens the pairs in "enc", the default folder of seal_for. The entries of more go at the end
    // of the command line, such as --json or a password file.
    ProcessResult verify_with(const std::string& key_file,
                              const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args = {"verify", "-i", "enc", "--key-file", key_file};
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    }

    // The name is relative to "enc" and lacks the suffix: "a.txt" reads enc/a.txt.enc.meta. Json
    // is the ordered variety, so members keep their order in the file when a test reads, edits and
    // writes it back.
    Json sidecar(const std::string& name = "a.txt") const {
        return Json::parse(read_file(cwd() / "enc" / (name + ".enc.meta")));
    }
    void write_sidecar(const Json& value, const std::string& name = "a.txt") const {
        write_file(cwd() / "enc" / (name + ".enc.meta"), value.dump(4));
    }

    TempDir dir_;

private:
    // Static, so it has no cwd() to work in and cannot go through run(). It starts the binary
    // itself, with the data folder placed beside the keys. An empty password list gives an
    // unprotected pair.
    static void gen_rsa(const std::string& folder, const std::vector<std::string>& password) {
        fs::create_directories(*keys_ / folder);
        testing::ProcessOptions options;
        options.environment["XDG_DATA_HOME"] = (*keys_ / "data").string();
        std::vector<std::string> argv = {ORVANE_BINARY, "gen-rsa", "-o", key(folder)};
        argv.insert(argv.end(), password.begin(), password.end());
        testing::run_to_success(argv, options);
    }

    // A pointer, so that the directory is made in SetUpTestSuite and not during static
    // initialisation.
    static std::unique_ptr<TempDir> keys_;
};

std::unique_ptr<TempDir> Recipients::keys_;

// Sealed from two public keys alone: each private key opens every pair (the protected one with
// its password), a third key is told the pair is not for it, and the sidecar lists the two.
TEST_F(Recipients, EachRecipientOpensThePairsAndAThirdKeyIsRefused) {
    // The third entry is the private file of the first key. It has the same key id, so three
    // options give two stanzas.
    seal_for({plain_public(), locked_public(), plain_private()});

    const Json meta = sidecar();
    EXPECT_EQ(meta["key_source"], "recipients");
    EXPECT_EQ(meta["salt"], nullptr);
    EXPECT_EQ(meta["kdf"], nullptr);
    EXPECT_EQ(meta["key_path"], nullptr);
    EXPECT_EQ(meta["format"], 2);
    // Fatal, because the lines below index both stanzas.
    ASSERT_EQ(meta["recipients"].size(), 2u) << "a key given twice is kept once";
    EXPECT_EQ(meta["recipients"][0]["key_id"], key_id(plain_public()));
    EXPECT_EQ(meta["recipients"][1]["key_id"], key_id(locked_public()));

    const ProcessResult opened =
        run({"decrypt", "-i", "enc", "-o", "dec", "--key-file", plain_private()});
    ASSERT_EQ(opened.status, 0) << opened.out << opened.err;
    EXPECT_EQ(read_file(cwd() / "dec" / "a.txt"), "attack at dawn");
    EXPECT_EQ(read_file(cwd() / "dec" / "sub" / "b.txt"), std::string(200000, 'b'));

    const ProcessResult locked = verify_with(locked_private(), {"--key-password-file", key("pw")});
    EXPECT_EQ(locked.status, 0) << locked.out << locked.err;
    EXPECT_EQ(plain_lines(locked),
              (std::vector<std::string>{"OK: enc/a.txt.enc", "OK: enc/sub/b.txt.enc",
                                        "2 pair(s) opened, 0 did not."}));

    // The message comes on standard output and names the file without its folder, so it is
    // searched for within the output and not compared as a line.
    const ProcessResult without_password = verify_with(locked_private());
    EXPECT_EQ(without_password.status, 1);
    EXPECT_NE(
        without_password.out.find("Encrypted PEM key file 'private_key.pem' requires a password."),
        std::string::npos)
        << without_password.out;
    write_file(cwd() / "wrong", "not it\n");
    fs::permissions(cwd() / "wrong", fs::perms::owner_read | fs::perms::owner_write);
    const ProcessResult wrong = verify_with(locked_private(), {"--key-password-file", "wrong"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.out.find("Key file error: the password for private_key.pem is wrong."),
              std::string::npos)
        << wrong.out;

    // The error lines give the bare file name, even for the pair in "sub", while the OK lines
    // above give the path.
    const ProcessResult stranger = verify_with(key("other.pem"));
    EXPECT_EQ(stranger.status, 1);
    EXPECT_EQ(
        plain_lines(stranger),
        (std::vector<std::string>{"Error decrypting a.txt.enc: it is not addressed to this key.",
                                  "Error decrypting b.txt.enc: it is not addressed to this key.",
                                  "0 pair(s) opened, 2 did not."}));
    // With --json each line is an object of its own, and the first belongs to a.txt.
    const ProcessResult as_json = verify_with(key("other.pem"), {"--json"});
    EXPECT_EQ(Json::parse(testing::lines_of(as_json.out).at(0))["reason"], "not_a_recipient");
}

// The list is under the header MAC: a stanza edited, dropped or added without the master key,
// or a list added to a pair of another kind, makes the pair fail as altered for every key.
TEST_F(Recipients, AListChangedWithoutTheMasterKeyFailsAsAltered) {
    // The opener is a key whose id is still in the list after the edit. With any other key the
    // answer would be "not_a_recipient", and the altered list would not be what is tested.
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        std::string opener;
    };
    // Computed before the table because two of the lambdas capture it by reference and run later,
    // in the loop.
    const std::string other_id = key_id(key("other.pem"));
    const std::vector<Case> cases = {
        {"key id of a stanza edited to another key's",
         [&](Json& m) { m["recipients"][1]["key_id"] = other_id; }, key("other.pem")},
        {"wrapped key of a stanza edited",
         [](Json& m) {
             std::string wrapped = m["recipients"][0]["wrapped_key"];
             // An 'A' becomes 'B' and anything else becomes 'A', so the text always changes while
             // its length stays the same.
             wrapped[10] = wrapped[10] == 'A' ? 'B' : 'A';
             m["recipients"][0]["wrapped_key"] = wrapped;
         },
         plain_private()},
        {"a stanza dropped", [](Json& m) { m["recipients"].erase(1); }, plain_private()},
        {"a stanza added, copied from another",
         [&](Json& m) {
             // The new stanza has the third key's id but the wrapped key of the first. The
             // opener's own stanza is untouched, so the failure comes from the longer list alone.
             Json added = m["recipients"][0];
             added["key_id"] = other_id;
             m["recipients"].push_back(added);
         },
         plain_private()},
        {"the stanzas reordered",
         [](Json& m) { std::swap(m["recipients"][0], m["recipients"][1]); }, plain_private()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from newly sealed pairs, so no edit carries over into the next.
        fs::remove_all(cwd() / "enc");
        seal_for({plain_public(), locked_public()});
        Json meta = sidecar();
        c.edit(meta);
        // Only the sidecar of a.txt is changed, which is why the first output line is the one
        // checked, and its path with it.
        write_sidecar(meta);
        const ProcessResult verified = verify_with(c.opener, {"--json"});
        EXPECT_EQ(verified.status, 1);
        const Json line = Json::parse(testing::lines_of(verified.out).at(0));
        EXPECT_EQ(line["path"], "enc/a.txt.enc");
        EXPECT_EQ(line["reason"], "wrong_key_or_altered") << line.dump();
    }
}

// Adding and then removing a recipient rewrites the sidecars alone: the payloads cannot even be
// read meanwhile, and keep their bytes and modification time.
TEST_F(Recipients, AddThenRemoveRewritesOnlyTheSidecars) {
    seal_for({plain_public()});
    const fs::path payload = cwd() / "enc" / "sub" / "b.txt.enc";
    const std::string bytes = read_file(payload);
    // Taken before the chmod calls, which change the mode but not the modification time, so the
    // comparison at the end still holds.
    const auto mtime = fs::last_write_time(payload);
    for (const char* name : {"a.txt.enc", "sub/b.txt.enc"})
        ::chmod((cwd() / "enc" / name).c_str(), 0);

    const std::string plain = key_id(plain_public());
    const std::string other = key_id(key("other.pem"));
    // The added key is given as a private file, and the change is made with the key of the one
    // current recipient. The new id is listed after the existing one.
    const ProcessResult added =
        run({"recipients", "-i", "enc", "--add", key("other.pem"), "--key-file", plain_private()});
    EXPECT_EQ(added.status, 0) << added.out << added.err;
    EXPECT_EQ(plain_lines(added), (std::vector<std::string>{
                                      "enc/a.txt.enc: " + plain + " " + other,
                                      "enc/sub/b.txt.enc: " + plain + " " + other,
                                  }));
    // Listing takes a single pair as well as a folder and needs no key. The payloads are still
    // unreadable here.
    const ProcessResult listed = run({"recipients", "-i", "enc/a.txt.enc", "--list"});
    EXPECT_EQ(plain_lines(listed),
              (std::vector<std::string>{"enc/a.txt.enc: " + plain + " " + other}));

    // Verifying reads the payloads, so their modes must be restored first.
    for (const char* name : {"a.txt.enc", "sub/b.txt.enc"})
        ::chmod((cwd() / "enc" / name).c_str(), 0644);
    EXPECT_EQ(verify_with(key("other.pem")).status, 0);

    // Removed by its key id, through the key it was added with.
    const ProcessResult removed =
        run({"recipients", "-i", "enc", "--remove", other, "--key-file", key("other.pem")});
    EXPECT_EQ(removed.status, 0) << removed.out << removed.err;
    // Only the closing count is compared. The removed key now opens neither pair, though it made
    // the change itself.
    EXPECT_EQ(plain_lines(verify_with(key("other.pem"))).back(), "0 pair(s) opened, 2 did not.");
    EXPECT_EQ(verify_with(plain_private()).status, 0);
    EXPECT_EQ(read_file(payload), bytes);
    EXPECT_EQ(fs::last_write_time(payload), mtime);
}

// What is refused, and how: bad recipient keys before the first file, command lines that mix the
// key sources, and changes that would leave a pair without recipients or that the key cannot
// make.
TEST_F(Recipients, Refusals) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string expected;  // a line of standard output, or standard error for status 2
    };
    // With one recipient, removing plain_public would leave none, and other.pem is a key the pairs
    // are not for. Two of the cases below depend on this.
    seal_for({plain_public()});
    const std::vector<Case> cases = {
        {"a 1024-bit key",
         {"encrypt", "-i", "in", "-o", "x", "-a", "AES", "--recipient", key("small.pem")},
         1,
         "CLI Encryption Error: Recipient key " + key("small.pem") +
             " is too small (1024 bits); use 2048 bits or more."},
        {"an EC key",
         {"encrypt", "-i", "in", "-o", "x", "-a", "AES", "--recipient", plain_public(),
          "--recipient", key("ec.pem")},
         1,
         "CLI Encryption Error: Recipient key " + key("ec.pem") + " is not an RSA key."},
        {"format 1",
         {"encrypt", "-i", "in", "-o", "x", "-a", "AES", "--format", "1", "--recipient",
          plain_public()},
         2,
         "orvane encrypt: error: argument --format: 1 is not allowed with argument --recipient"},
        {"with a password",
         {"encrypt", "-i", "in", "-o", "x", "-a", "AES", "--password", "pw", "--recipient",
          plain_public()},
         2,
         "orvane encrypt: error: argument --recipient: not allowed with argument --password"},
        {"with a key file",
         {"encrypt", "-i", "in", "-o", "x", "-a", "AES", "--key-file", plain_private(),
          "--recipient", plain_public()},
         2,
         "orvane encrypt: error: argument --recipient: not allowed with argument --key-file"},
        {"every recipient removed",
         {"recipients", "-i", "enc/a.txt.enc", "--remove", plain_public(), "--key-file",
          plain_private()},
         1,
         "Recipients of enc/a.txt.enc not changed: A pair must keep at least one recipient."},
        {"a key the pair is not for",
         {"recipients", "-i", "enc/a.txt.enc", "--add", key("other.pem"), "--key-file",
          key("other.pem")},
         1,
         "Recipients of enc/a.txt.enc not changed: it is not addressed to this key."},
        {"a change without a key",
         {"recipients", "-i", "enc", "--add", key("other.pem")},
         1,
         "CLI Recipients Error: Adding or removing recipients needs --key-file, the private key "
         "of a current recipient."},
        {"a list and a change",
         {"recipients", "-i", "enc", "--list", "--add", key("other.pem")},
         2,
         "orvane recipients: error: argument --list: not allowed with argument --add/--remove"},
    };
    // The cases share one sealed folder, so a refused change must leave the sidecar as it was. The
    // comparison after the loop covers them all.
    const std::string before = read_file(cwd() / "enc" / "a.txt.enc.meta");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult result = run(c.args);
        EXPECT_EQ(result.status, c.status) << result.out << result.err;
        const std::vector<std::string> lines =
            c.status == 2 ? testing::lines_of(result.err) : plain_lines(result);
        // The whole line must match, but other lines may stand around it.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expected), lines.end())
            << result.out << result.err;
        // "x" is the output folder of the encrypt cases. Its absence shows that they were refused
        // before anything was written, even where a good key came before the bad one.
        EXPECT_FALSE(fs::exists(cwd() / "x"));
    }
    EXPECT_EQ(read_file(cwd() / "enc" / "a.txt.enc.meta"), before);
}

}  // namespace
}  // namespace orvane
