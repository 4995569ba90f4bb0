/*
 * Drives KeyManager against real files in a temporary folder and checks what it stores, how it
 * names records and how it behaves when the disk fails it. A typical test writes or builds a store
 * file, opens a KeyManager on it, makes a change, then compares the list in memory, the text on
 * disk and the list a second KeyManager reads from the same path. That second reader matters: a
 * change held in memory alone would pass the first check and fail the last. Loading happens in the
 * constructor, so a LogCapture has to exist before the store whose messages it collects. The
 * permission tests take rights away from the file or folder and give them back before reading the
 * result.
 */
#include "keys/key_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <thread>

#include "test_support.h"

namespace orvane {
namespace {

using testing::LogCapture;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Entries of a folder other than the store's lock file.
long entries_besides_the_lock(const std::filesystem::path& folder) {
    long count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // extension() yields the part from the last dot on, so a name such as "a.json.lock" counts
        // as a lock file too.
        if (entry.path().extension() != ".lock") ++count;
    }
    return count;
}

// Names come in list order with repeats kept, so callers can check position and count. They are
// copies, so the result stays valid when the argument is a temporary such as KeyManager(file).
std::vector<std::string> names_of(const KeyManager& store) {
    std::vector<std::string> names;
    for (const auto& key : store.get_keys()) names.push_back(key.name);
    return names;
}

// Google Test builds a new fixture object for each test, so a test starts with its own folder and
// no store file in it.
class KeyStore : public ::testing::Test {
protected:
    TempDir dir;
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path file = dir / "key_store.json";
};

TEST_F(KeyStore, WritesRecordsInTheirLayoutAndReadsThemBack) {
    KeyManager store(file);
    // A missing file is an empty store, and opening one creates nothing; the file appears with the
    // first change.
    EXPECT_TRUE(store.get_keys().empty());
    EXPECT_FALSE(std::filesystem::exists(file));

    EXPECT_EQ(store.add_key("first", "RSA", "/k/private_key.pem"), "first");
    // A relative path is stored absolute and normalised: another process may stand elsewhere.
    EXPECT_EQ(
        store.add_key("Schl\u00fcssel \u2713 \U0001F511", "Symmetric", "keys/./old/../a b.key"),
        "Schl\u00fcssel \u2713 \U0001F511");
    const auto& keys = store.get_keys();
    // Stops the test on a wrong size, since keys[0] and keys[1] below would otherwise read past
    // the end.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(read_file(file),
              "[\n"
              "    {\n"
              "        \"name\": \"first\",\n"
              "        \"type\": \"RSA\",\n"
              "        \"path\": \"/k/private_key.pem\",\n"
              "        \"added_on\": \"" +
                  *keys[0].added_on +
                  "\"\n"
                  "    },\n"
                  "    {\n"
                  "        \"name\": \"Schl\\u00fcssel \\u2713 \\ud83d\\udd11\",\n"
                  "        \"type\": \"Symmetric\",\n"
                  "        \"path\": \"" +
                  (std::filesystem::current_path() / "keys" / "a b.key").string() +
                  "\",\n"
                  "        \"added_on\": \"" +
                  *keys[1].added_on +
                  "\"\n"
                  "    }\n"
                  "]");

    // Whole records are compared, so the escaped name has to decode to the same UTF-8 text it was
    // added with.
    KeyManager reread(file);
    EXPECT_EQ(reread.get_keys(), store.get_keys());

    EXPECT_TRUE(reread.delete_key("first"));
    EXPECT_TRUE(reread.delete_key("Schl\u00fcssel \u2713 \U0001F511"));
    // A store whose last record is deleted remains as an empty array; the file is not removed.
    EXPECT_EQ(read_file(file), "[]");
    // Only the store file itself: no temporary files left beside it.
    EXPECT_EQ(entries_besides_the_lock(dir.path()), 1);
}

TEST_F(KeyStore, TakenNamesGetSuffixesBuiltOnTheRequestedName) {
    struct Case {
        std::vector<std::string> existing;
        std::string requested;
        std::string stored;
    };
    // The suffix is the lowest free number from 1 up, so "k" next to "k" and "k_2" fills the gap
    // with "k_1". It is put behind the whole requested name: a taken "k_1" becomes "k_1_1", not
    // "k_2". Names differing in case do not clash, and the empty name follows the same rule,
    // giving "_1".
    const std::vector<Case> cases = {
        {{}, "k", "k"},
        {{"k"}, "k", "k_1"},
        {{"k", "k_1"}, "k", "k_2"},
        {{"k", "k_2"}, "k", "k_1"},
        {{"k", "k_1"}, "k_1", "k_1_1"},
        {{"K"}, "k", "k"},
        {{}, "", ""},
        {{""}, "", "_1"},
    };
    for (const auto& c : cases) {
        const std::string context = "requesting '" + c.requested + "' after " +
                                    std::to_string(c.existing.size()) + " names";
        // The rows share one fixture, so names left by the row before would count as taken here.
        std::filesystem::remove(file);
        KeyManager store(file);
        // Checks the setup as well: an existing name that came back with a suffix would make the
        // row test something else.
        for (const auto& name : c.existing) ASSERT_EQ(store.add_key(name, "RSA", "p"), name);
        EXPECT_EQ(store.add_key(c.requested, "Symmetric", "q.key"), c.stored) << context;
        // A new record goes to the end of the list, whatever name it ends up with.
        EXPECT_EQ(store.get_keys().back().name, c.stored) << context;
        EXPECT_EQ(names_of(KeyManager(file)), names_of(store)) << context;
    }
}

// A hand-edited file: compact layout, a name used twice.
constexpr const char* EDITED_STORE =
    R"([{"name":"a","type":"RSA","path":"first.pem","added_on":"2024-01-01T10:00:00"},)"
    R"({"name":"b","type":"Symmetric","path":"b.key","added_on":"2024-01-02T10:00:00.5"},)"
    R"({"name":"a","type":"RSA","path":"second.pem","added_on":"2024-01-03T10:00:00"}])";

TEST_F(KeyStore, LooksUpTheFirstRecordWithExactlyThatName) {
    write_file(file, EDITED_STORE);
    KeyManager store(file);
    // Loading keeps both records named "a"; names are made unique when a key is added, not when a
    // file is read.
    ASSERT_EQ(store.get_keys().size(), 3u);
    const auto found = store.get_key_by_name("a");
    ASSERT_TRUE(found);
    // Of the two records named "a" the earlier in the file wins. Its relative path comes back as
    // written, unlike a path given to add_key.
    EXPECT_EQ(found->path, "first.pem");
    EXPECT_EQ(found->added_on, "2024-01-01T10:00:00");
    // Upper and lower case are told apart, so "A" finds nothing although "a" is there twice.
    EXPECT_FALSE(store.get_key_by_name("A"));
    EXPECT_FALSE(store.get_key_by_name("c"));
}

TEST_F(KeyStore, DeletesEveryRecordOfANameAndLeavesTheFileAloneWhenNoneMatches) {
    write_file(file, EDITED_STORE);
    KeyManager store(file);

    EXPECT_FALSE(store.delete_key("c"));
    EXPECT_FALSE(store.delete_key("A"));
    // A rewrite would turn the compact text into the indented layout, so equal text shows that a
    // delete without a match wrote nothing.
    EXPECT_EQ(read_file(file), EDITED_STORE);

    // One call removes both records named "a", the first and the third, and leaves "b" between
    // them.
    EXPECT_TRUE(store.delete_key("a"));
    EXPECT_EQ(names_of(store), std::vector<std::string>{"b"});
    // The file now has the program's own layout, but the values are carried over untouched: the
    // stamp keeps its single digit ".5" and is not padded to six.
    EXPECT_EQ(read_file(file),
              "[\n"
              "    {\n"
              "        \"name\": \"b\",\n"
              "        \"type\": \"Symmetric\",\n"
              "        \"path\": \"b.key\",\n"
              "        \"added_on\": \"2024-01-02T10:00:00.5\"\n"
              "    }\n"
              "]");
    EXPECT_FALSE(store.delete_key("a"));
}

// Builds a time point from local calendar fields, so the expected texts below hold in whatever
// time zone the test runs.
std::chrono::system_clock::time_point local_time(int year, int month, int day, int hour, int minute,
                                                 int second, int micros) {
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0: February 2024 becomes 124 and 1.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies; 0 would put a
    // summer time off by the saving.
    parts.tm_isdst = -1;
    // mktime knows whole seconds only, so the microseconds are added to the finished time point.
    return std::chrono::system_clock::from_time_t(std::mktime(&parts)) +
           std::chrono::microseconds(micros);
}

TEST(AddedOn, IsLocalTimeWithMicrosecondsUnlessTheyAreZero) {
    struct Case {
        int micros;
        const char* text;
    };
    // The fraction has six digits or is absent: 1 microsecond gives ".000001", half a second gives
    // ".500000" rather than ".5", and 0 drops the point as well.
    for (const auto& c : std::vector<Case>{{0, "2024-02-29T13:05:09"},
                                           {1, "2024-02-29T13:05:09.000001"},
                                           {123, "2024-02-29T13:05:09.000123"},
                                           {500000, "2024-02-29T13:05:09.500000"},
                                           {999999, "2024-02-29T13:05:09.999999"}}) {
        EXPECT_EQ(format_added_on(local_time(2024, 2, 29, 13, 5, 9, c.micros)), c.text);
    }
    EXPECT_EQ(format_added_on(local_time(1999, 12, 31, 23, 59, 59, 0)), "1999-12-31T23:59:59");
}

TEST_F(KeyStore, StampsNewRecordsWithTheCurrentTime) {
    KeyManager store(file);
    // The stamp cannot be known beforehand, so it is held between two times taken just before and
    // just after the add.
    const auto before = format_added_on(std::chrono::system_clock::now());
    store.add_key("k", "RSA", "k.pem");
    const auto after = format_added_on(std::chrono::system_clock::now());
    const std::string stamp = store.get_keys()[0].added_on.value();
    // The fraction is optional in the pattern because a stamp that falls on zero microseconds has
    // none.
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{6})?)")))
        << stamp;
    // The form sorts like the time it shows (within one second, at least).
    EXPECT_LE(before.substr(0, 19), stamp.substr(0, 19));
    // The first 19 characters run from the year to the seconds, as in "2024-02-29T13:05:09", which
    // leaves the optional fraction out of the comparison.
    EXPECT_GE(after.substr(0, 19), stamp.substr(0, 19));
}

TEST_F(KeyStore, AFileThatIsNotASmallJsonArrayIsKeptAsBackupAndReplaced) {
    struct Case {
        std::string content;
        std::string error;  // the whole message, or its start when ending in "..."
    };
    // An empty file counts as damaged, not as an empty store, and valid JSON that is no array is
    // refused too. The bracket row is 400000 bytes, under the size limit, so the depth check is
    // what stops it. The last row is 1048576 letters plus four characters of JSON, 1048580 bytes,
    // just over 1 MiB. The first two rows leave the message open with a bare "...".
    const std::vector<Case> cases = {
        {"[{\"name\": \"a\",", "..."},
        {"", "..."},
        {R"({"name": "a", "type": "RSA", "path": "a.pem", "added_on": "x"})",
         "the key store is not a JSON array"},
        {R"("key_store")", "the key store is not a JSON array"},
        {"null", "the key store is not a JSON array"},
        // Refused before they are parsed: the reader would exhaust the stack, or the memory.
        {std::string(200000, '[') + std::string(200000, ']'),
         "the file is nested more than 64 levels deep"},
        {"[\"" + std::string(1u << 20, 'k') + "\"]", "the file is larger than 1 MiB"},
    };
    std::filesystem::path backup = file;
    // Appends to the file name, giving "key_store.json.bak"; the / operator would name an entry
    // inside a folder instead.
    backup += ".bak";
    for (const auto& c : cases) {
        // The folder is not cleared between rows, so from the second row on a backup already
        // exists and has to give way to the new content.
        write_file(file, c.content);
        LogCapture log;
        KeyManager store(file);
        EXPECT_TRUE(store.get_keys().empty()) << c.content;
        SCOPED_TRACE(c.content);
        testing::expect_unreadable_file_records(
            log.records(), "ERROR - Failed to load key store: ", c.error, backup);
        EXPECT_EQ(read_file(backup), c.content);
        EXPECT_EQ(read_file(file), c.content) << "loading must not touch the file";

        // The first change is what replaces the damaged file. It starts from an empty list, so
        // "new" is the one record a second reader finds.
        EXPECT_EQ(store.add_key("new", "RSA", "n.pem"), "new");
        EXPECT_EQ(names_of(KeyManager(file)), std::vector<std::string>{"new"});
        // The save must leave the backup alone, as it is now the last copy of the old content.
        EXPECT_EQ(read_file(backup), c.content);
    }
}

using Json = nlohmann::ordered_json;

// Elements the program does not fully understand, each with the record it is listed as (none
// when it is not listed). Every one must come back unchanged, in its place, after changes.
TEST_F(KeyStore, ElementsItDoesNotFullyUnderstandAreKeptAsTheyAre) {
    struct Case {
        std::string element;
        // Empty for an element that is kept in the file but does not appear in get_keys().
        std::optional<KeyRecord> listed;
    };
    // A record is listed when its name is text, the empty string included. In a listed record, a
    // member that is absent or not text reads as nullopt, while "" stays a value of its own. A
    // name of 7 or null therefore hides the element, whereas a type of 5 merely leaves the type
    // unset.
    const std::vector<Case> cases = {
        {R"({"name": "untyped", "path": "u.key", "added_on": "2024-01-01T10:00:00"})",
         KeyRecord{"untyped", std::nullopt, "u.key", "2024-01-01T10:00:00"}},
        {R"({"name": "pathless", "type": "RSA", "added_on": "x"})",
         KeyRecord{"pathless", "RSA", std::nullopt, "x"}},
        {R"({"name": "undated", "type": "Symmetric", "path": "d.key"})",
         KeyRecord{"undated", "Symmetric", "d.key", std::nullopt}},
        // Members that are not text count as missing, and stay as they are.
        {R"({"name": "odd", "type": 5, "path": null, "added_on": ["2024"]})",
         KeyRecord{"odd", std::nullopt, std::nullopt, std::nullopt}},
        // Members the program does not know, in an order of their own.
        {R"({"note": {"by": "hand", "tags": [1, 2.5, true, null]}, "path": "n.pem", )"
         R"("name": "noted", "type": "RSA", "added_on": "y", "backup": "\u00e9"})",
         KeyRecord{"noted", "RSA", "n.pem", "y"}},
        {R"({"name": "", "type": "", "path": "", "added_on": ""})", KeyRecord{"", "", "", ""}},
        {R"({"type": "RSA", "path": "nameless.pem", "added_on": "x"})", std::nullopt},
        {R"({"name": 7, "type": "RSA", "path": "seven.pem"})", std::nullopt},
        {R"({"name": null})", std::nullopt},
        {R"({})", std::nullopt},
        {"1", std::nullopt},
        {R"("a text")", std::nullopt},
        {"null", std::nullopt},
        {R"([{"name": "nested"}])", std::nullopt},
    };
    // An ordinary record in front puts the tested element at index 1, so a change of place would
    // show.
    const std::string known =
        R"({"name": "known", "type": "RSA", "path": "k.pem", "added_on": "2024-02-02T10:00:00"})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const std::string text = "[" + known + ", " + c.element + "]";
        write_file(file, text);
        LogCapture log;
        KeyManager store(file);
        // An element that is incomplete or of an unexpected kind is no reason for a message; the
        // file still counts as readable.
        EXPECT_TRUE(log.records().empty());
        std::vector<KeyRecord> expected = {{"known", "RSA", "k.pem", "2024-02-02T10:00:00"}};
        if (c.listed) expected.push_back(*c.listed);
        EXPECT_EQ(store.get_keys(), expected);

        // A change writes every element back in its place, members and their order included.
        EXPECT_EQ(store.add_key("new", "Symmetric", "new.key"), "new");
        Json written = Json::parse(read_file(file));
        ASSERT_EQ(written.size(), 3u);
        // Both sides are ordered_json, which keeps members in file order and compares them in that
        // order. The plain json type sorts them and would hide a reordering.
        EXPECT_EQ(written[1], Json::parse(c.element));
        EXPECT_EQ(written[2]["name"], "new");
        // Removing the records on both sides of the element forces two more rewrites, and the
        // element has to survive them as well.
        EXPECT_TRUE(store.delete_key("known"));
        EXPECT_TRUE(store.delete_key("new"));
        written = Json::parse(read_file(file));
        EXPECT_EQ(written, Json::parse("[" + c.element + "]"));
        // Skips "known", which was deleted. What remains is the record of the tested element, or
        // an empty list if it has none.
        EXPECT_EQ(KeyManager(file).get_keys(),
                  std::vector<KeyRecord>(expected.begin() + 1, expected.end()));
    }
}

TEST_F(KeyStore, DeletingANameLeavesUnlistedElementsWithThatNameAlone) {
    write_file(file, R"([{"name": 1}, {"name": "a", "path": "a.pem"}, {"path": "a.pem"}, )"
                     R"({"name": "a", "type": "RSA"}])");
    KeyManager store(file);
    // Both elements named "a" are listed although one lacks a type and the other a path.
    EXPECT_EQ(names_of(store), (std::vector<std::string>{"a", "a"}));
    // The name 1 in the file is a number, so the text "1" does not match it.
    EXPECT_FALSE(store.delete_key("1"));
    EXPECT_TRUE(store.delete_key("a"));
    // The element without a name shares its path with a deleted record; deletion goes by name, so
    // it stays.
    EXPECT_EQ(Json::parse(read_file(file)), Json::parse(R"([{"name": 1}, {"path": "a.pem"}])"));
}

// Saving a key over a file the store already names replaces that record: the file now holds the
// new key.
TEST_F(KeyStore, AKeySavedOverARegisteredFileReplacesItsRecords) {
    const auto p = [this](const char* name) { return (dir / name).string(); };
    write_file(dir / "x_private.pem", "key");
    write_file(file, R"([{"name": "x", "type": "RSA", "path": ")" + p("x_private.pem") +
                         R"(", "added_on": "old", "note": "dropped with the record"}, )"
                         R"({"path": ")" +
                         p("x_private.pem") +
                         R"("}, )"
                         R"({"name": "y", "type": "Symmetric", "path": ")" +
                         p("y.key") +
                         R"(", "added_on": "old"}, )"
                         R"({"name": "x_again", "type": "RSA", "path": ")" +
                         p("sub/../x_private.pem") + R"(", "added_on": "old"}])");
    // The folder has to exist for "sub/../x_private.pem" to lead to the file, since the system
    // cannot step through a missing folder.
    std::filesystem::create_directory(dir / "sub");
    KeyManager store(file);
    // Three elements carry this file's path, but the one without a name is not listed and so is
    // not counted.
    ASSERT_EQ(store.get_keys_by_file(p("x_private.pem")).size(), 2u);

    // Both records of the file (one spelled differently) give way to one in the first's place;
    // the element without a name stays. The replaced name is free again.
    EXPECT_EQ(store.add_or_replace_key("x", "RSA", p("x_private.pem")), "x");
    Json written = Json::parse(read_file(file));
    // Four elements become three: the new record, the nameless element and "y". "x_again" is gone
    // although its path was written in another form.
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0]["name"], "x");
    EXPECT_NE(written[0]["added_on"], "old");
    // The new record is built afresh, so extra members of the replaced one are not carried over.
    EXPECT_FALSE(written[0].contains("note"));
    EXPECT_EQ(written[1], Json::parse(R"({"path": ")" + p("x_private.pem") + R"("})"));
    EXPECT_EQ(written[2]["name"], "y");
    EXPECT_EQ(names_of(KeyManager(file)), (std::vector<std::string>{"x", "y"}));

    // The new name is made unique among the records that stay.
    EXPECT_EQ(store.add_or_replace_key("x", "Symmetric", p("y.key")), "x_1");
    EXPECT_EQ(names_of(store), (std::vector<std::string>{"x", "x_1"}));
    EXPECT_EQ(store.get_keys()[1].type, "Symmetric");
    // A file no record names is added as add_key does.
    EXPECT_EQ(store.add_or_replace_key("x", "RSA", p("z_private.pem")), "x_2");
    EXPECT_EQ(names_of(KeyManager(file)), (std::vector<std::string>{"x", "x_1", "x_2"}));
}

TEST_F(KeyStore, FailuresToReadOrWriteAreLoggedAndTheStoreGoesOnInMemory) {
    // A folder where the store file should be: it can be neither read, copied nor replaced.
    std::filesystem::create_directory(file);
    LogCapture log;
    KeyManager store(file);
    EXPECT_EQ(store.add_key("k", "RSA", "k.pem"), "k");
    EXPECT_EQ(names_of(store), std::vector<std::string>{"k"});
    // The order follows the steps: the constructor fails to read, then fails to make the backup,
    // and the add fails to save. In spite of the three messages add_key returns the name and the
    // record is listed.
    EXPECT_EQ(log.records(),
              (std::vector<std::string>{
                  "ERROR - Failed to load key store: Is a directory: '" + file.string() + "'",
                  "WARNING - Unreadable file could not be kept as " + file.string() +
                      ".bak: Is a directory: '" + file.string() + "'",
                  "ERROR - Failed to save key store: Is a directory: '" + file.string() + "'",
              }));
    // The one entry is the folder that stands in the place of the store file.
    EXPECT_EQ(entries_besides_the_lock(dir.path()), 1) << "no temporary file may stay behind";
}

TEST_F(KeyStore, MissingFolderFailsTheSaveOnly) {
    const auto nowhere = dir / "missing" / "key_store.json";
    LogCapture log;
    KeyManager store(nowhere);
    // The parent folder does not exist, so the save fails, yet the record stays in memory; that is
    // why the delete below finds it and returns true.
    EXPECT_EQ(store.add_key("k", "RSA", "k.pem"), "k");
    EXPECT_TRUE(store.delete_key("k"));
    const std::string failure =
        "ERROR - Failed to save key store: No such file or directory: '" + nowhere.string() + "'";
    // Two messages, one for the add and one for the delete. Loading adds none, because a file that
    // is not there is simply an empty store.
    EXPECT_EQ(log.records(), (std::vector<std::string>{failure, failure}));
}

// Stores that change at the same time (the window and command-line runs) lose no record: each
// change is applied to the store as it is on disk, under a lock.
TEST_F(KeyStore, SimultaneousChangesLoseNoRecord) {
    std::vector<KeyManager> stores;
    // The vector is filled before a thread starts: growing it later could move the stores while
    // threads use them.
    for (int i = 0; i < 8; ++i) stores.emplace_back(file);  // all read the empty store
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // The index is captured by value because the loop goes on changing i while the thread
        // runs. Each thread works on its own store, so the file is what they contend for.
        threads.emplace_back([&, i] {
            for (int j = 0; j < 5; ++j) stores[i].add_key("key", "RSA", std::to_string(i) + ".pem");
        });
    }
    // Joined before the count, which would otherwise run while records are still being added;
    // destroying a running std::thread would also end the program.
    for (auto& thread : threads) thread.join();
    // 8 stores times 5 adds make 40 records. A store that numbered names from its own stale list
    // would overwrite what the others wrote.
    EXPECT_EQ(KeyManager(file).get_keys().size(), 40u);

    // A store that only saves what it loaded at the start would drop the others' records.
    EXPECT_TRUE(stores[0].delete_key("key"));
    const auto left = names_of(KeyManager(file));
    // One record goes, not several: the requests for "key" all received different names, so a
    // single record bears the bare one.
    EXPECT_EQ(left.size(), 39u);
    EXPECT_EQ(std::count(left.begin(), left.end(), "key"), 0);
}

// A store that exists but cannot be read is never replaced by a change.
TEST_F(KeyStore, UnreadableStoreIsNeverReplaced) {
    // Root is not bound by permission bits, so the test means something for an ordinary user only;
    // a true result ends it here.
    if (testing::rerun_as_unprivileged_user()) return;
    KeyManager(file).add_key("precious", "RSA", "p.pem");
    const std::string before = read_file(file);
    // Without read permission the file exists but cannot be loaded, which must not be taken for an
    // empty store.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    LogCapture log;
    KeyManager store(file);
    store.add_key("new", "RSA", "n.pem");
    EXPECT_FALSE(store.last_change_saved());
    // The test needs read access itself to compare the content.
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(read_file(file), before);
    const auto records = log.records();
    ASSERT_FALSE(records.empty());
    // Looks at the last message alone; those from the failed load come before it and are not
    // pinned here.
    EXPECT_EQ(records.back(),
              "ERROR - Failed to save key store: Permission denied: '" + file.string() + "'");
}

// A store read under the lock but not writable takes the change once, in memory only.
TEST_F(KeyStore, AChangeThatCannotBeWrittenIsMadeOnceInMemory) {
    if (testing::rerun_as_unprivileged_user()) return;
    KeyManager(file).add_key("k", "RSA", "k.pem");  // leaves the lock file behind
    const std::string before = read_file(file);
    // Mode 0555 allows reading and entering the folder but not creating or renaming entries. The
    // store file can still be loaded, while a new file cannot take its place. The lock file has to
    // be there already, as it could not be created now.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
    LogCapture log;
    KeyManager store(file);
    // "k" was loaded from disk, so the new record becomes "k_1". Applying the change a second time
    // after the failed write would add a third name to the list checked below.
    EXPECT_EQ(store.add_key("k", "RSA", "k2.pem"), "k_1");
    EXPECT_FALSE(store.last_change_saved());
    EXPECT_EQ(names_of(store), (std::vector<std::string>{"k", "k_1"}));
    // Entries of a folder cannot be removed without write access to it, so the right is given back
    // before the test ends.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    EXPECT_EQ(read_file(file), before);
    const auto records = log.records();
    // A single message shows that loading succeeded and that the failed save was reported once.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].starts_with("ERROR - Failed to save key store: Permission denied"))
        << records[0];
}

}  // namespace
}  // namespace orvane
