#include "gui/windowed_face.h"

#include <gtest/gtest.h>

#include "gui_fixture.h"

namespace orvane {
namespace {

using testing::LogCapture;

class StartupFont : public testing::GuiTest {};

TEST_F(StartupFont, ComesFromTheSettingsFileOrFallsBackToSegoeUi) {
    struct Case {
        const char* file;  // nullptr: no settings file
        QString font;
        const char* error;  // the start of the one ERROR record, or nullptr for none
    };
    const Case cases[] = {
        {nullptr, "Segoe UI", nullptr},
        {R"({"font": "Courier New"})", "Courier New", nullptr},
        {R"({"theme": "black_and_white"})", "Segoe UI", nullptr},
        {"[1, 2]", "Segoe UI", nullptr},
        {R"({"font": "Courier New")", "Segoe UI",
         "ERROR - Failed to load settings for GUI startup: [json.exception.parse_error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        std::filesystem::remove(settings_file());
        if (c.file) write_settings_text(c.file);
        LogCapture capture;
        EXPECT_EQ(read_startup_font(), c.font);
        const auto records = capture.records();
        if (c.error) {
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].rfind(c.error, 0), 0u) << records[0];
        } else {
            EXPECT_TRUE(records.empty());
        }
    }
}

}  // namespace
}  // namespace orvane
