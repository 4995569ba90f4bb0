#include "foundation/logging_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/constants.h"
#include "foundation/logger.h"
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
        create_app_folders(app_paths());
    }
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
    ASSERT_EQ(app_paths().app_data_base_dir, dir_.path());
    AppSettings settings = {{"max_log_size_mb", 7}, {"enable_log_rotation", true}};
    testing::LogCapture console;
    configure_logging(settings);
    logger().info("first");
    configure_logging(settings);
    logger().info("second");
    EXPECT_EQ(file_records(), (std::vector<std::string>{
                                  "INFO - Log rotation enabled: Max size 7MB.", "INFO - first",
                                  "INFO - Log rotation enabled: Max size 7MB.", "INFO - second"}));
    EXPECT_EQ(console.records().size(), 4u);

    // Defaults when the members are missing: rotation on at 5 MB.
    configure_logging(AppSettings::object());
    EXPECT_EQ(file_records().back(), "INFO - Log rotation enabled: Max size 5MB.");
}

TEST_F(LogFileSetup, DisabledRotationWritesNoFileAndLeavesOldOnesAlone) {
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

}  // namespace
}  // namespace orvane
