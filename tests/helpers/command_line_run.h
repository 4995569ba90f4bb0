#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"

namespace orvane::testing {

// A working folder and a private per-user folder for each test, and the built binary run in them.
class CommandLineTest : public ::testing::Test {
protected:
    CommandLineTest() { std::filesystem::create_directories(cwd()); }

    std::filesystem::path cwd() const { return dir_ / "cwd"; }
    std::filesystem::path data_home() const { return dir_ / "data"; }
    std::filesystem::path key_store() const {
        return data_home() / "Orvane Encryptor Suite" / "keys" / "key_store.json";
    }

    // Runs in the working folder with the per-user folder below the test's own.
    ProcessOptions options() const {
        ProcessOptions options;
        options.working_dir = cwd();
        options.environment["XDG_DATA_HOME"] = data_home().string();
        return options;
    }

    ProcessResult run(const std::vector<std::string>& args,
                      std::optional<std::string> input = {}) const {
        ProcessOptions with_input = options();
        with_input.standard_input = std::move(input);
        return run_orvane(args, with_input);
    }

    TempDir dir_;
};

}  // namespace orvane::testing
