#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/app_settings.h"
#include "gui/dialogs.h"
#include "test_support.h"

namespace orvane::testing {

// Each window test starts from an empty per-user folder (XDG_DATA_HOME points to a temporary
// folder for the whole process) and answers its dialogs from a script.
class GuiTest : public ::testing::Test {
protected:
    GuiTest();
    ~GuiTest() override;

    static std::filesystem::path settings_file();
    // Writes the settings file as given, byte for byte.
    static void write_settings_text(const std::string& text);

    DialogScript dialogs;
};

}  // namespace orvane::testing
