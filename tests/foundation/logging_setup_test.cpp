/*
 * Checks where the per-user paths point and how the log file is set up inside them. The path test
 * changes the environment and resolves the paths afresh. The fixture tests send the whole per-user
 * folder into a temporary one, call configure_logging with different settings, log through the
 * shared logger, and compare the file with what the console capture saw. The last test also saves
 * settings and a key, so that the modes of the resulting files can be read.
 */
#include "foundation/logging_setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/constants.h"
#include "foundation/logger.h"
#include "foundation/settings_file.h"
#include "keys/key_manager.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::lines_of;
using testing::read_file;
using testing::strip_log_time;
using testing::TempDir;

TEST(AppPaths, FollowXdgDataHomeOrTheHomeFolder) {
    ::setenv("HOME", "/home/ana", 1);
    ::unsetenv("XDG_DATA_HOME");
    AppPaths paths = resolve_app_paths();
    EXPECT_EQ(paths.settings_file, "/home/ana/.local/share/Orvane Encryptor Suite/settings.json");
    EXPECT_EQ(paths.log_file,
              "/home/ana/.local/share/Orvane Encryptor Suite/logs/orvane_encryptor_suite.log");
    EXPECT_EQ(paths.key_store_file,
              "/home/ana/.local/share/Orvane Encryptor Suite/keys/key_store.json");

    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    // HOME is still set at this point, so the changed result shows that XDG_DATA_HOME takes
    // precedence over it.
    paths = resolve_app_paths();
    EXPECT_EQ(paths.app_specific_dir, "/data/xdg/Orvane Encryptor Suite");
    EXPECT_EQ(paths.settings_dir, paths.app_specific_dir);
}

// Each test runs in a process of its own, so the per-user folder can be redirected before the
// paths are first resolved.
class LogFileSetup : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
        // This call resolves app_paths(), so the variable has to be set before it.
        create_app_folders(app_paths());
    }
    // The logger outlives the test, so its file output is dropped here, while dir_ still exists:
    // members of a fixture are destroyed after TearDown.
    void TearDown() override { logger().remove_rotating_file_outputs(); }

    std::vector<std::string> file_records() const {
        std::vector<std::string> records;
        for (const auto& line : lines_of(read_file(app_paths().log_file))) {
            records.push_back(strip_log_time(line));
        }
        return records;
    }

    TempDir dir_;
};

TEST_F(LogFileSetup, EachSaveReplacesTheFileOutputAndStartsWithItsRecord) {
    // Stops the test before anything is logged if the paths were resolved to some other folder.
    ASSERT_EQ(app_paths().app_data_base_dir, dir_.path());
    AppSettings settings = {{"max_log_size_mb", 7}, {"enable_log_rotation", true}};
    testing::LogCapture console;
    configure_logging(settings);
    logger().info("first");
    configure_logging(settings);
    logger().info("second");
    // Had the first file output stayed attached, "second" would be in the file twice. The earlier
    // two records remain, so setting up again appends to the file.
    EXPECT_EQ(file_records(), (std::vector<std::string>{
                                  "INFO - Log rotation enabled: Max size 7MB.", "INFO - first",
                                  "INFO - Log rotation enabled: Max size 7MB.", "INFO - second"}));
    // Two setup records and two messages.
    EXPECT_EQ(console.records().size(), 4u);

    // Defaults when the members are missing: rotation on at 5 MB.
    configure_logging(AppSettings::object());
    EXPECT_EQ(file_records().back(), "INFO - Log rotation enabled: Max size 5MB.");
}

TEST_F(LogFileSetup, DisabledRotationWritesNoFileAndLeavesOldOnesAlone) {
    // The name the first backup gets when the log rotates.
    const fs::path old_backup = app_paths().log_file.string() + ".1";
    testing::write_file(old_backup, "earlier run\n");
    testing::LogCapture console;
    configure_logging(AppSettings{{"enable_log_rotation", false}});
    logger().info("console only");
    EXPECT_FALSE(fs::exists(app_paths().log_file));
    EXPECT_EQ(read_file(old_backup), "earlier run\n");
    EXPECT_EQ(console.records(),
              (std::vector<std::string>{"INFO - Log rotation disabled.", "INFO - console only"}));
}

// Gives the permission bits without the file type. A failed stat gives 07777, which equals neither
// 0600 nor 0700, so a missing file fails the comparison.
unsigned mode_of(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 07777u;
}

// The names in the per-user files tell which files a user encrypts and where the keys are: every
// folder and file there is for its owner alone, also when an older version left them open.
TEST_F(LogFileSetup, EveryPerUserFolderAndFileIsPrivate) {
    const AppPaths& paths = app_paths();
    const std::vector<fs::path> folders = {paths.app_specific_dir, paths.log_dir, paths.keys_dir,
                                           paths.user_plugins_dir};
    // SetUp has already created these folders; opening them up makes the second create_app_folders
    // call prove that it tightens existing ones too.
    for (const auto& folder : folders) ::chmod(folder.c_str(), 0755);
    create_app_folders(paths);

    configure_logging(AppSettings{{"enable_log_rotation", true}});
    logger().info("a record");
    ASSERT_TRUE(save_settings(default_settings(), paths.settings_file));
    KeyManager store(paths.key_store_file);
    store.add_key("k", "Symmetric", "/keys/k.key");
    // The key store has to be on disk before its mode, and that of the lock file beside it, can be
    // compared.
    ASSERT_TRUE(store.last_change_saved());

    for (const auto& folder : folders) EXPECT_EQ(mode_of(folder), 0700u) << folder;
    for (const auto& file : {paths.log_file, paths.settings_file, paths.key_store_file}) {
        EXPECT_EQ(mode_of(file), 0600u) << file;
    }
    EXPECT_EQ(mode_of(paths.key_store_file.string() + ".lock"), 0600u);
}

}  // namespace
}  // namespace orvane
