// The Encrypt and Decrypt pages ask before a job replaces files in its output folder.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/main_window.h"
#include "gui/pages/decrypt_tab.h"
#include "gui/pages/encrypt_tab.h"
#include "gui_fixture.h"
#include "job_fixtures.h"
#include "job_pages.h"
#include "page_helpers.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::JOB_TIMEOUT_MS;
using testing::read_file;
using testing::TempDir;
using testing::tree_snapshot;
using testing::write_file;

// Gives each test an open window and a key file, and the helpers to run a page and to tell what it
// asked. Tests note the number of dialogs and started jobs before a step and compare afterwards,
// so earlier runs in the same window do not count.
class ReplaceQuestion : public testing::JobPagesTest {
protected:
    ReplaceQuestion() {
        write_key("k.key", 'k');
        open_window();
    }

    // Uses the key file written by the constructor, so a page can run without a password being
    // typed. Call it before press.
    void prepare(CryptoPage& page, const fs::path& input, const fs::path& output) {
        fill(page, input, output);
        use_key_file(page, (dir / "k.key").string());
    }

    // Presses the action button and waits until the page is idle again (the question answered,
    // and the job run when one was started).
    static void press(CryptoPage& page) { run_job(page); }

    // The dialogs shown since `from`.
    std::vector<ShownDialog> shown_since(std::size_t from) const {
        // Clamping `from` to the number of dialogs keeps the start iterator in range: with 2
        // shown, shown_since(5) is empty instead of reading past the end.
        const auto& shown = dialogs.shown();
        return {shown.begin() + static_cast<std::ptrdiff_t>(std::min(from, shown.size())),
                shown.end()};
    }

    // Counts the log panel's entries that announce a start. The total covers the window's whole
    // life, so only the difference between two calls tells whether a step began a job.
    std::size_t started_jobs() const {
        const auto entries = testing::panel_entries(*window);
        return static_cast<std::size_t>(
            std::count_if(entries.begin(), entries.end(), [](const std::string& entry) {
                return entry.find(" started: ") != std::string::npos;
            }));
    }

    // Idle means all three at once: nothing running, the action button ready and Cancel greyed
    // out.
    static void expect_idle(const CryptoPage& page) {
        EXPECT_FALSE(page.is_running());
        EXPECT_TRUE(page.action_button->isEnabled());
        EXPECT_FALSE(page.cancel_button->isEnabled());
    }
};

TEST_F(ReplaceQuestion, AnEncryptionOverPairsAsksOnceAndNoChangesNothing) {
    EncryptTab& enc = *window->encrypt_tab;
    std::set<QString> pairs;
    for (int i = 1; i <= 7; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        write_file(dir / "in" / name, "first " + name);
        pairs.insert(QString::fromStdString(name + ".enc"));
    }
    // The first run creates the seven pairs that the second run would replace.
    prepare(enc, dir / "in", dir / "vault");
    press(enc);
    // Nothing stood there: no question.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "7 file(s) encrypted successfully!");

    for (int i = 1; i <= 7; ++i) {
        write_file(dir / "in" / ("f" + std::to_string(i) + ".txt"), "second");
    }
    // An eighth input without a pair. It separates the two counts below: the question speaks of 7
    // files to replace, the result of 8 files encrypted.
    write_file(dir / "in" / "new.txt", "new");
    // With deletion on, a job that ran in spite of No would also show in the input folder.
    enc.delete_original_checkbox->setChecked(true);
    const auto vault = tree_snapshot(dir / "vault");
    const auto originals = tree_snapshot(dir / "in");
    const std::size_t jobs = started_jobs();

    // No answer is queued for this press, and the checks below expect the question to count as
    // declined.
    press(enc);
    const std::vector<ShownDialog> asked = shown_since(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, DialogKind::Question);
    EXPECT_EQ(asked[0].title, "Replace Files?");
    // The count, then five of the pairs by name (in the job's own order), then the mark of more.
    const QStringList lines = asked[0].text.split('\n');
    // One line for the count, five names and the closing mark make 7, though 7 names were at hand.
    ASSERT_EQ(lines.size(), 7) << asked[0].text.toStdString();
    EXPECT_EQ(lines.front(), "7 file(s) in the output folder will be replaced:");
    // Drops the first and last line. A set of five also proves that no name was repeated.
    const std::set<QString> named(lines.begin() + 1, lines.end() - 1);
    EXPECT_EQ(named.size(), 5u);
    // std::includes needs both ranges sorted the same way, which two sets of the same type are.
    EXPECT_TRUE(std::includes(pairs.begin(), pairs.end(), named.begin(), named.end()));
    EXPECT_EQ(lines.back(), QString::fromUtf8("\u2026"));
    EXPECT_EQ(dialogs.question_defaults().back(), QMessageBox::No);

    // No: the job never started, and not a byte changed on either side.
    EXPECT_EQ(started_jobs(), jobs);
    EXPECT_EQ(tree_snapshot(dir / "vault"), vault);
    EXPECT_EQ(tree_snapshot(dir / "in"), originals);
    expect_idle(enc);

    dialogs.queue_answer(QMessageBox::Yes);
    press(enc);
    // Two dialogs came before this press, the first result and the declined question, so counting
    // starts at 2.
    const std::vector<ShownDialog> second = shown_since(2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], asked[0]);
    EXPECT_EQ(second[1].text, "8 file(s) encrypted successfully!");
    EXPECT_EQ(started_jobs(), jobs + 1);
    EXPECT_NE(tree_snapshot(dir / "vault"), vault);
    // The originals go only now that the job was allowed to run.
    EXPECT_TRUE(fs::is_empty(dir / "in"));
    expect_idle(enc);
}

TEST_F(ReplaceQuestion, ADecryptionOverFilesNamesThemInTheOutputFolder) {
    write_file(dir / "in" / "sub" / "notes.txt", "sealed notes");
    write_file(dir / "in" / "other.txt", "sealed other");
    EncryptTab& enc = *window->encrypt_tab;
    prepare(enc, dir / "in", dir / "vault");
    press(enc);
    // Of the two files the vault decrypts to, one already stands in the output folder, so the
    // question must count 1 and leave other.txt out.
    write_file(dir / "out" / "sub" / "notes.txt", "my edits");

    DecryptTab& dec = *window->decrypt_tab;
    prepare(dec, dir / "vault", dir / "out");
    const std::size_t before = dialogs.shown().size();
    press(dec);
    // The path is relative to the output folder, keeps its subfolder and has lost the .enc ending.
    const ShownDialog question{DialogKind::Question,
                               "Replace Files?",
                               "1 file(s) in the output folder will be replaced:\nsub/notes.txt",
                               {},
                               {}};
    // Comparing the whole list also shows that no result dialog followed the declined question.
    EXPECT_EQ(shown_since(before), std::vector<ShownDialog>{question});
    EXPECT_EQ(dialogs.question_defaults().back(), QMessageBox::No);
    EXPECT_EQ(read_file(dir / "out" / "sub" / "notes.txt"), "my edits");
    // No holds for the whole job: even the file that would have replaced nothing is not written.
    EXPECT_FALSE(fs::exists(dir / "out" / "other.txt"));
    expect_idle(dec);

    dialogs.queue_answer(QMessageBox::Yes);
    press(dec);
    EXPECT_EQ(shown_since(before + 1).front(), question);
    EXPECT_EQ(shown_since(before + 1).back().text, "2 file(s) decrypted successfully!");
    EXPECT_EQ(read_file(dir / "out" / "sub" / "notes.txt"), "sealed notes");

    // Verifying writes nothing, so it asks nothing.
    const std::size_t verified = dialogs.shown().size();
    // Both outputs exist by now, so a verification that looked at them as a decryption does would
    // have had something to ask.
    dec.verify_button->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dec.is_running(); }, JOB_TIMEOUT_MS));
    ASSERT_EQ(shown_since(verified).size(), 1u);
    EXPECT_EQ(shown_since(verified)[0].text, "2 pair(s) opened, 0 did not.");
}

TEST_F(ReplaceQuestion, CancelWhileTheOutputsAreLookedForStartsNothing) {
    write_file(dir / "in" / "a.txt", "first");
    EncryptTab& enc = *window->encrypt_tab;
    prepare(enc, dir / "in", dir / "vault");
    // Without this first pair there would be nothing to replace, and the missing question would
    // prove nothing.
    press(enc);
    write_file(dir / "in" / "a.txt", "second");
    const auto vault = tree_snapshot(dir / "vault");
    const std::size_t shown = dialogs.shown().size();
    const std::size_t jobs = started_jobs();

    // The look at the outputs reports back through the event loop, so Cancel pressed at once
    // comes first; the answer that arrives later must not start the job after all.
    dialogs.queue_answer(QMessageBox::Yes);
    enc.action_button->click();
    // The page counts as running from the click on, before any question, which is what makes
    // Cancel available here.
    EXPECT_TRUE(enc.is_running());
    EXPECT_FALSE(enc.action_button->isEnabled());
    ASSERT_TRUE(enc.cancel_button->isEnabled());
    enc.cancel_button->click();
    expect_idle(enc);
    // Gives the late report time to arrive; checking at once would pass even if it started the job
    // afterwards.
    QTest::qWait(300);
    EXPECT_EQ(dialogs.shown().size(), shown);
    EXPECT_EQ(started_jobs(), jobs);
    EXPECT_EQ(testing::status_of(*window), "Operation cancelled.");
    EXPECT_EQ(tree_snapshot(dir / "vault"), vault);
    // The queued Yes is still there, so the question was never put. Had it been asked, that Yes
    // would have let the job start.
    EXPECT_EQ(dialogs.pending(), 1u);
}

}  // namespace
}  // namespace orvane
