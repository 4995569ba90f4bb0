/*
 * Runs key file reading, exporting, deleting and saving against real files in a temporary folder,
 * next to a key store kept there as JSON. Deletion goes in two steps: plan_key_deletion turns a
 * record into the files to remove and the files to keep with their reasons, and
 * delete_key_and_files then carries out the plan it is handed, so the tests look at the plan
 * before it is acted on. Saving goes the other way, from text to a file and then to a record in
 * the store. Results are checked in the returned value, on disk and in the store, and for some
 * deletions in the log too.
 */
#include "keys/key_file_actions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/file_descriptor.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky bits,
// so the result compares directly with an octal mode. A failed stat is reported as a test failure,
// but the function still returns.
mode_t mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Builds a record that no store knows, enough for the export functions, which take only the
// record. The fourth field stays empty.
KeyRecord record(const std::string& name, std::optional<std::string> type,
                 std::optional<std::string> path) {
    return {name, std::move(type), std::move(path), std::nullopt};
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and a
// store whose file does not exist yet.
class KeyFiles : public ::testing::Test {
protected:
    // Writes the file only. The store knows nothing of it until a test calls add_key with the
    // returned path, which is how partner files without a record are set up.
    fs::path key(const std::string& name, const std::string& content = "key") {
        write_file(dir / name, content);
        return dir / name;
    }

    // Must stay declared before `store`: members are built in this order and the store's path
    // comes from the folder. On destruction the store goes first, then the folder.
    TempDir dir;
    KeyManager store{dir / "key_store.json"};
};

// The text reader accepts only valid UTF-8 from a regular file within the size limit, while
// read_key_file returns the same bytes unjudged.
TEST_F(KeyFiles, ViewingReadsUtf8TextAndRefusesEverythingElse) {
    EXPECT_EQ(read_key_file_text(key("a.pem", "-----BEGIN-----\n").string()).view(),
              "-----BEGIN-----\n");
    // Covers each multi-byte length: two bytes for the u with umlaut, three for the check mark,
    // four for the key symbol. The last three bytes are U+FFFF, the highest three-byte code point,
    // which is valid UTF-8 although it is no assigned character.
    const std::string accented = "Schl\u00fcssel \u2713 \U0001F511 \xEF\xBF\xBF";
    EXPECT_EQ(read_key_file_text(key("b.key", accented).string()).view(), accented);
    // An empty file is valid text, not an error.
    EXPECT_EQ(read_key_file_text(key("empty.key", "").string()).view(), "");

    // Each entry breaks one rule of UTF-8. C0 AF and E0 80 AF both decode to 2F, which fits in one
    // byte; ED A0 80 gives D800, the first surrogate; F4 90 80 80 gives 110000, one past the last
    // code point; E2 9C is the check mark without its third byte.
    const std::pair<const char*, std::string> not_text[] = {
        {"stray continuation byte", "ab\x80"},    {"overlong slash", "\xC0\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF"}, {"surrogate", "\xED\xA0\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},  {"cut short", "key \xE2\x9C"},
        {"lead byte F5", "\xF5\x80\x80\x80"},
    };
    for (const auto& [what, content] : not_text) {
        SCOPED_TRACE(what);
        EXPECT_THROW(read_key_file_text(key("bad.key", content).string()), std::runtime_error);
        // The bytes themselves are still a key file's content.
        EXPECT_EQ(read_key_file(key("bad.key", content).string()).view(), content);
    }

    fs::create_directory(dir / "folder.pem");
    EXPECT_THROW(read_key_file_text((dir / "folder.pem").string()), FileError);
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would hang
    // the test instead of failing it. The refusal has to come without waiting for a writer.
    ASSERT_EQ(::mkfifo((dir / "fifo.pem").c_str(), 0600), 0);
    // Caught by hand because the message is compared too, which EXPECT_THROW cannot do.
    try {
        read_key_file_text((dir / "fifo.pem").string());
        ADD_FAILURE() << "a FIFO was read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Not a regular file: '" + (dir / "fifo.pem").string() + "'");
    }
    // The limit is inclusive: one byte more is refused, exactly the limit is read in full. The
    // content is plain ASCII, so the refusal by the text reader can only be about size.
    key("huge.key", std::string(MAX_KEY_FILE_BYTES + 1, 'k'));
    EXPECT_THROW(read_key_file_text((dir / "huge.key").string()), std::runtime_error);
    EXPECT_EQ(read_key_file(key("full.key", std::string(MAX_KEY_FILE_BYTES, 'k')).string()).size(),
              MAX_KEY_FILE_BYTES);
}

// The type alone selects the filters and the proposed extension; the path only supplies the base
// name.
TEST_F(KeyFiles, ExportOffersTheTypesFiltersAndName) {
    struct Case {
        std::optional<std::string> type;
        std::string path;
        std::string filters;
        std::string proposed;
    };
    // No file is created for these paths, so the proposal comes from the path's text. Only the
    // last extension is replaced: legacy.key becomes legacy.pem, and backup.keys.key keeps its
    // inner .keys. An extension is not doubled: both.key.pem loses .pem and stays both.key, not
    // both.key.key. An unknown or absent type gets no extension, so old.key becomes old.
    const Case cases[] = {
        {"RSA", "/k/work_private.pem", "PEM Files (*.pem);;All Files (*.*)", "work_private.pem"},
        {"RSA", "/k/legacy.key", "PEM Files (*.pem);;All Files (*.*)", "legacy.pem"},
        {"Symmetric", "/k/symmetric_key.key",
         "Key Files (*.key);;Text Files (*.txt);;All Files (*.*)", "symmetric_key.key"},
        {"Symmetric", "backup.keys.key", "Key Files (*.key);;Text Files (*.txt);;All Files (*.*)",
         "backup.keys.key"},
        {"Symmetric", "/k/both.key.pem", "Key Files (*.key);;Text Files (*.txt);;All Files (*.*)",
         "both.key"},
        {"Other", "/k/old.key", "All Files (*.*)", "old"},
        {std::nullopt, "/k/untyped.pem", "All Files (*.*)", "untyped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const KeyExportChoice choice = key_export_choice(record("k", c.type, c.path));
        EXPECT_EQ(choice.filters, c.filters);
        EXPECT_EQ(choice.proposed_name, c.proposed);
    }
}

TEST_F(KeyFiles, ExportCopiesContentAndModeAndNeverTheFileOntoItself) {
    const fs::path source = key("work_private.pem", "private key text");
    // 0640 is neither the owner-only mode of a private key nor the usual mode of a new file, so
    // finding it on the target shows that it was copied from the source.
    fs::permissions(source, fs::perms(0640));
    const KeyRecord work = record("work", "RSA", source.string());
    const fs::path target = dir / "out" / "copy.pem";
    fs::create_directory(dir / "out");
    // The target exists already, so the export has to replace its content and its mode, not just
    // create a file.
    write_file(target, "older content");
    export_key_file(work, target.string());
    EXPECT_EQ(read_file(target), "private key text");
    EXPECT_EQ(mode_of(target), 0640u);

    // The extra "." makes the target differ from the source as text while naming the same file, so
    // comparing the two strings would miss it. The source is read back afterwards because opening
    // it for writing could have emptied it.
    EXPECT_THROW(export_key_file(work, (dir / "." / "work_private.pem").string()),
                 std::runtime_error);
    EXPECT_EQ(read_file(source), "private key text");
    // A target folder that is missing leaves nothing behind.
    EXPECT_THROW(export_key_file(work, (dir / "nowhere" / "copy.pem").string()), FileError);
    // The export does not create missing folders.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

// The partner is found by name, "_private.pem" against "_public.pem", and goes along only when no
// other record needs either file of the pair.
TEST_F(KeyFiles, DeletingAnRsaKeyTakesItsPublicPartnerUnlessAnotherKeyUsesIt) {
    const fs::path private_file = key("x_private.pem");
    const fs::path public_file = key("x_public.pem");
    store.add_key("x", "RSA", private_file.string());
    // A copy, so it stays usable for the deletion and the checks after the store has dropped the
    // record.
    const KeyRecord x = *store.get_key_by_name("x");
    const KeyDeletionPlan plan = plan_key_deletion(store, x);
    // The comparison depends on order: the private file comes first, which matters because
    // deletion stops at the first file that fails.
    EXPECT_EQ(plan.files, (std::vector<std::string>{private_file.string(), public_file.string()}));
    // Starts after planning, so the captured list holds only what the deletion itself logs.
    LogCapture log;
    const KeyDeletion deletion = delete_key_and_files(store, x, plan);
    EXPECT_TRUE(deletion.record_deleted);
    // The text names the private file alone although the partner is removed as well, and the log
    // gets this same text as its single record.
    EXPECT_EQ(deletion.removed_text, "Deleted key file(s): " + private_file.string());
    EXPECT_TRUE(deletion.failure.empty());
    EXPECT_EQ(log.records(), (std::vector<std::string>{"INFO - " + deletion.removed_text}));
    EXPECT_FALSE(fs::exists(private_file));
    EXPECT_FALSE(fs::exists(public_file));
    EXPECT_FALSE(store.get_key_by_name("x"));

    // A key from the command line ("private_key.pem") has no partner by name.
    const fs::path cli_private = key("private_key.pem");
    // The file exists, so its absence from the plan below comes from the naming rule and not from
    // a missing file.
    key("public_key.pem");
    store.add_key("cli", "RSA", cli_private.string());
    EXPECT_EQ(plan_key_deletion(store, *store.get_key_by_name("cli")).files,
              (std::vector<std::string>{cli_private.string()}));

    // A public file that another record names stays, and the plan says why.
    const fs::path y_private = key("y_private.pem");
    const fs::path y_public = key("y_public.pem");
    store.add_key("y", "RSA", y_private.string());
    store.add_key("other", "Public", y_public.string());
    const KeyRecord y = *store.get_key_by_name("y");
    const KeyDeletionPlan kept = plan_key_deletion(store, y);
    EXPECT_EQ(kept.files, (std::vector<std::string>{y_private.string()}));
    EXPECT_EQ(kept.kept_reason(), y_public.string() + " is kept because key 'other' also uses it.");
    // The result carries the plan it was given, so a caller can still report what was kept after
    // the deletion.
    EXPECT_EQ(delete_key_and_files(store, y, kept).plan.kept, kept.kept);
    EXPECT_TRUE(fs::exists(y_public));

    // A private file shared with another record keeps the whole pair.
    const fs::path z_private = key("z_private.pem");
    key("z_public.pem");
    store.add_key("z", "RSA", z_private.string());
    store.add_key("z copy", "RSA", z_private.string());
    const KeyDeletionPlan shared = plan_key_deletion(store, *store.get_key_by_name("z"));
    // No record names z_public.pem, yet it is not in the plan: 'z copy' still uses the private
    // file, and the partner follows its private half.
    EXPECT_TRUE(shared.files.empty());
    EXPECT_EQ(shared.kept_reason(),
              z_private.string() + " is kept because key 'z copy' also uses it.");
}

// The record goes even when its file cannot, and the failure is reported in the result instead of
// thrown.
TEST_F(KeyFiles, DeletionStopsAtTheFirstFileThatCannotGoAndOnlyRemovesWhatWasConfirmed) {
    // A folder nobody may change: unlink refuses its files (root may, hence the ordinary user).
    if (testing::rerun_as_unprivileged_user()) return;
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    write_file(locked / "stuck_private.pem", "private");
    write_file(locked / "stuck_public.pem", "public");
    const fs::path stuck = locked / "stuck_private.pem";
    const fs::path partner = locked / "stuck_public.pem";
    // Removing a file needs write permission on its folder, not on the file. Reading and searching
    // stay allowed, so both files can still be found.
    fs::permissions(locked, fs::perms(0555));
    store.add_key("stuck", "RSA", stuck.string());
    const KeyRecord record_of_stuck = *store.get_key_by_name("stuck");
    LogCapture log;
    const KeyDeletion deletion =
        delete_key_and_files(store, record_of_stuck, plan_key_deletion(store, record_of_stuck));
    // Given back right after the deletion, because the temporary folder could not be emptied at
    // the end of the test otherwise.
    fs::permissions(locked, fs::perms(0755));
    EXPECT_TRUE(deletion.record_deleted);
    EXPECT_EQ(deletion.failure, "Error deleting key file " + stuck.string() +
                                    ": Permission denied: '" + stuck.string() + "'");
    EXPECT_TRUE(deletion.removed_text.empty());
    // The partner lies in the same locked folder and would fail as well, so it is the single ERROR
    // record that shows the deletion stopped at the first file.
    EXPECT_EQ(log.records(), (std::vector<std::string>{"ERROR - " + deletion.failure}));
    EXPECT_TRUE(fs::exists(stuck));
    EXPECT_TRUE(fs::exists(partner));
    EXPECT_FALSE(store.get_key_by_name("stuck"));

    // Files the user was not asked about stay, and a record that is gone already is refused.
    const fs::path a_private = key("a_private.pem");
    const fs::path a_public = key("a_public.pem");
    store.add_key("a", "RSA", a_private.string());
    const KeyRecord a = *store.get_key_by_name("a");
    // A plan made by hand: the first list holds the files to remove, the second those kept. It
    // leaves out a_public.pem, which plan_key_deletion would have listed as the partner.
    const KeyDeletion partial = delete_key_and_files(store, a, {{a_private.string()}, {}});
    EXPECT_FALSE(fs::exists(a_private));
    EXPECT_TRUE(fs::exists(a_public));
    EXPECT_EQ(partial.removed_text, "Deleted key file(s): " + a_private.string());
    // This plan names a file that does exist, so its survival shows that a missing record stops
    // the deletion before any file is touched.
    const KeyDeletion again = delete_key_and_files(store, a, {{a_public.string()}, {}});
    EXPECT_FALSE(again.record_deleted);
    EXPECT_TRUE(fs::exists(a_public));

    // No file at the record's path: the record goes, nothing is removed or logged.
    store.add_key("ghost", "Symmetric", (dir / "ghost.key").string());
    const KeyRecord ghost = *store.get_key_by_name("ghost");
    const KeyDeletion gone = delete_key_and_files(store, ghost, plan_key_deletion(store, ghost));
    EXPECT_TRUE(gone.record_deleted);
    EXPECT_TRUE(gone.removed_text.empty());
    // A missing file counts as nothing to do, not as a failure.
    EXPECT_TRUE(gone.failure.empty());
}

// Only a record's own regular file goes with it, and a link only as a link: what else stands at
// its path is kept, and the question says why.
TEST_F(KeyFiles, DeletionKeepsWhatIsNotTheRecordsOwnRegularFile) {
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    write_file(elsewhere / "real.pem", "the real key");
    fs::create_directory(dir / "folder_private.pem");
    // A real partner file, to show that it stays when its private half is kept.
    key("folder_public.pem");
    ::mkfifo((dir / "pipe.key").c_str(), 0600);
    fs::create_symlink(elsewhere / "real.pem", dir / "link_private.pem");
    key("link_public.pem");
    // From here "relative.key" leads to an existing file, so the plan keeps it for being relative
    // and not for being absent.
    fs::current_path(dir.path());
    key("relative.key");

    const std::string d = dir.path().string() + "/";
    struct Case {
        const char* name;
        const char* type;
        std::string path;
        std::vector<std::string> removed;
        std::vector<std::string> reasons;
    };
    // `removed` and `reasons` are independent of each other: the first three cases remove nothing,
    // while the link case removes the link and its public partner and still gives a reason, for
    // the file the link points to.
    const Case cases[] = {
        {"folder",
         "RSA",
         d + "folder_private.pem",
         {},
         {d + "folder_private.pem is kept because it is a folder."}},
        {"fifo",
         "Symmetric",
         d + "pipe.key",
         {},
         {d + "pipe.key is kept because it is not a regular file."}},
        {"relative",
         "Symmetric",
         "relative.key",
         {},
         {"relative.key is kept because its path is not absolute."}},
        {"link",
         "RSA",
         d + "link_private.pem",
         {d + "link_private.pem", d + "link_public.pem"},
         {(elsewhere / "real.pem").string() + " is kept because " + d +
          "link_private.pem is a symbolic link to it; only the link is removed."}},
    };
    // The store makes every new path absolute; a relative one comes from a store written by hand
    // or by an older version.
    write_file(dir / "old_store.json",
               "[{\"name\": \"relative\", \"type\": \"Symmetric\", \"path\": \"relative.key\"}]");
    KeyManager old_store{dir / "old_store.json"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool relative = !fs::path(c.path).is_absolute();
        // The hand-written store already holds the relative record under the case's name, so only
        // the absolute cases are added to a store here.
        KeyManager& records = relative ? old_store : store;
        if (!relative) store.add_key(c.name, c.type, c.path);
        const KeyRecord doomed = *records.get_key_by_name(c.name);
        const KeyDeletionPlan plan = plan_key_deletion(records, doomed);
        EXPECT_EQ(plan.files, c.removed);
        std::vector<std::string> reasons;
        for (const KeptFile& kept : plan.kept) reasons.push_back(kept.reason);
        EXPECT_EQ(reasons, c.reasons);
        const KeyDeletion deletion = delete_key_and_files(records, doomed, plan);
        EXPECT_TRUE(deletion.record_deleted);
        EXPECT_TRUE(deletion.failure.empty()) << deletion.failure;
        for (const std::string& file : c.removed) {
            // symlink_status looks at the link itself. Following it would report a link as gone as
            // soon as its target was missing, even if the link still stood there.
            EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file;
        }
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder_private.pem"));
    EXPECT_TRUE(fs::exists(dir / "folder_public.pem"));  // its private half stayed
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.key"));
    EXPECT_EQ(read_file(dir / "relative.key"), "key");
    EXPECT_EQ(read_file(elsewhere / "real.pem"), "the real key");
}

// Two records may share a name (a store edited by hand): deleting one leaves the other, and the
// file they share, alone.
TEST_F(KeyFiles, DeletingOneOfTwoRecordsOfANameLeavesTheOther) {
    const fs::path shared = key("shared.key");
    const fs::path own = key("own.key");
    // Record 0 has its own file, records 1 and 2 are equal and share one. In each raw string the
    // quote before the closing parenthesis belongs to the JSON text. The paths go in without
    // escaping, so they must hold no quote or backslash.
    write_file(dir / "key_store.json",
               R"([{"name": "twin", "type": "Symmetric", "path": ")" + own.string() +
                   R"("}, {"name": "twin", "type": "Symmetric", "path": ")" + shared.string() +
                   R"("}, {"name": "twin", "type": "Symmetric", "path": ")" + shared.string() +
                   R"("}])");
    // The fixture's store was built before this file was written, so a new one is opened on the
    // same path.
    KeyManager twins(dir / "key_store.json");
    ASSERT_EQ(twins.get_keys().size(), 3u);
    const KeyRecord second = twins.get_keys()[1];
    // The other user of the file is a record equal to this one in every field, so it must be
    // counted as a separate record and not skipped as the same key.
    const KeyDeletionPlan plan = plan_key_deletion(twins, second);
    EXPECT_TRUE(plan.files.empty());
    EXPECT_EQ(plan.kept_reason(), shared.string() + " is kept because key 'twin' also uses it.");
    EXPECT_TRUE(delete_key_and_files(twins, second, plan).record_deleted);
    // The first element is compared with itself, so this line checks that two records are left and
    // that the last equals `second`; the next line checks that the first is the one with its own
    // file.
    EXPECT_EQ(twins.get_keys(), (std::vector<KeyRecord>{twins.get_keys()[0], second}));
    EXPECT_EQ(twins.get_keys()[0].path, own.string());

    // The last record of the file takes it along; the first record and its file stay.
    const KeyDeletionPlan last = plan_key_deletion(twins, second);
    EXPECT_EQ(last.files, (std::vector<std::string>{shared.string()}));
    EXPECT_TRUE(delete_key_and_files(twins, second, last).record_deleted);
    EXPECT_FALSE(fs::exists(shared));
    EXPECT_TRUE(fs::exists(own));
    ASSERT_EQ(twins.get_keys().size(), 1u);
    EXPECT_EQ(twins.get_keys()[0].path, own.string());
}

TEST(KeyGenerationAlgorithm, RsaIsTheNameContainingRsaInAnyCase) {
    // The long s is the two bytes C5 BF. Its literal is split before the "a" because a hex escape
    // takes in every hex digit that follows, and "a" is one. The letters must stand together, so
    // "R S A" does not count.
    const std::pair<const char*, bool> cases[] = {
        {"RSA", true},
        {"rsa-oaep", true},
        {"My Rsa Plugin", true},
        {"r\xC5\xBF"
         "a",
         true},  // the long s upper-cases to S
        {"Fernet", false},
        {"R S A", false},
        {"No Plugins Found", false},
        {"", false},
    };
    for (const auto& [name, rsa] : cases) EXPECT_EQ(is_rsa_algorithm(name), rsa) << name;
}

TEST_F(KeyFiles, SavingAGeneratedKeyWritesItAndRegistersPrivateAndSymmetricKeys) {
    struct Case {
        GeneratedKeyFile kind;
        const char* file;
        mode_t mode;
        std::optional<std::string> type;
    };
    ::umask(022);
    // With the umask set to 022, an ordinary new file gets 0666 without 022, which is 0644,
    // whatever umask the tests were started with. An absent type means that no record is expected.
    const Case cases[] = {
        {GeneratedKeyFile::Private, "work_private.pem", 0600, "RSA"},
        {GeneratedKeyFile::Public, "work_public.pem", 0644, std::nullopt},
        {GeneratedKeyFile::Symmetric, "symmetric_key.key", 0600, "Symmetric"},
    };
    // The order matters: all three ask for the name "work", the private key takes it first, the
    // public key takes none, and the symmetric key has to make do with "work_1".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (dir / c.file).string();
        const SavedKey saved = save_generated_key(store, c.kind, path, "key text", "work");
        EXPECT_EQ(read_file(path), "key text");
        EXPECT_EQ(mode_of(path), c.mode);
        EXPECT_EQ(saved.saved_text(), "Key saved to " + path);
        // Also true for the public key, which gets no record, so this flag does not tell whether a
        // key was registered; registered_name does.
        EXPECT_TRUE(saved.registration_saved);
        const auto records = store.get_keys_by_file(path);
        if (!c.type) {
            EXPECT_FALSE(saved.registered_name);
            EXPECT_TRUE(records.empty());
            continue;
        }
        // Stops the test here if the count is wrong, since the lines below read the first element.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].type, c.type);
        EXPECT_EQ(saved.registered_name, records[0].name);
    }
    // The symmetric key's name was taken by the private key.
    EXPECT_EQ(store.get_keys_by_file((dir / "symmetric_key.key").string())[0].name, "work_1");
    // Saving over the same file replaces its record, which frees its name; a name still taken by
    // another record is made unique.
    const std::string private_path = (dir / "work_private.pem").string();
    // The file's old record gives up "work" before the new name is chosen. Otherwise the key would
    // collide with its own earlier record.
    const SavedKey again =
        save_generated_key(store, GeneratedKeyFile::Private, private_path, "newer", "work");
    EXPECT_EQ(read_file(private_path), "newer");
    EXPECT_EQ(store.get_keys_by_file(private_path).size(), 1u);
    EXPECT_EQ(again.registered_name, "work");
    // "work_1" belongs to the symmetric key. The suffix is added to the whole requested name,
    // giving "work_1_1", and the existing number is not counted up to "work_2".
    EXPECT_EQ(save_generated_key(store, GeneratedKeyFile::Private, private_path, "newest", "work_1")
                  .registered_name,
              "work_1_1");

    // A file that cannot be written registers nothing.
    const std::string nowhere = (dir / "missing" / "k.key").string();
    EXPECT_THROW(save_generated_key(store, GeneratedKeyFile::Symmetric, nowhere, "k", "k.key"),
                 std::exception);
    EXPECT_TRUE(store.get_keys_by_file(nowhere).empty());
    // The wording follows the kind of algorithm: the public half is reported as an RSA key,
    // without saying which half it was.
    EXPECT_EQ(key_save_failure_text(GeneratedKeyFile::Symmetric, "disk full"),
              "Error saving symmetric key to file: disk full");
    EXPECT_EQ(key_save_failure_text(GeneratedKeyFile::Public, "disk full"),
              "Error saving RSA key to file: disk full");
}

}  // namespace
}  // namespace orvane
