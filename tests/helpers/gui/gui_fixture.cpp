#include "gui_fixture.h"

#include <QApplication>
#include <cstdlib>

#include "foundation/constants.h"
#include "foundation/logger.h"

namespace orvane::testing {

GuiTest::GuiTest() {
    std::filesystem::remove_all(app_paths().app_specific_dir);
    create_app_folders(app_paths());
}

GuiTest::~GuiTest() {
    // A window's log file output would outlive the folder it writes to.
    logger().remove_rotating_file_outputs();
}

std::filesystem::path GuiTest::settings_file() { return app_paths().settings_file; }

void GuiTest::write_settings_text(const std::string& text) { write_file(settings_file(), text); }

}  // namespace orvane::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Resolved on first use, so this must come before anything asks for the per-user paths.
    const orvane::testing::TempDir data_home;
    setenv("XDG_DATA_HOME", data_home.path().c_str(), 1);
    // The window speaks the language of the locale it starts under; its tests read the English
    // texts, whatever the locale of the shell that runs them.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    setenv("LC_MESSAGES", "C.UTF-8", 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
