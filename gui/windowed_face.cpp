#include "gui/windowed_face.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <exception>

#include "app/app_settings.h"
#include "app/logger.h"
#include "engine/file_io.h"
#include "gui/main_window.h"

namespace orvane {

QString read_startup_font(const std::filesystem::path& settings_file) {
    AppSettings settings = AppSettings::object();
    std::error_code missing;
    if (std::filesystem::exists(settings_file, missing)) {
        try {
            settings = AppSettings::parse(read_whole_file(settings_file));
        } catch (const std::exception& e) {
            logger().error(std::string("Failed to load settings for GUI startup: ") + e.what());
        }
    }
    const auto font = settings.is_object() ? settings.find("font") : settings.end();
    if (font != settings.end() && font->is_string()) {
        return QString::fromStdString(font->get<std::string>());
    }
    return QStringLiteral("Segoe UI");
}

void set_application_font(const QString& family) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setFamily(family);
    QApplication::setFont(font);
}

int run_windowed_face(int& argc, char** argv) {
    QApplication app(argc, argv);
    set_application_font(read_startup_font());

    if (const auto logo = logo_path(); !std::filesystem::exists(logo)) {
        logger().warning("Orvane logo not found at " + logo.string() +
                         ". Please add it to the assets folder.");
    }

    OrvaneEncryptorSuite window;
    window.show();
    return app.exec();
}

}  // namespace orvane
