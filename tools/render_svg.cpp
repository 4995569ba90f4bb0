// Renders an SVG file into a PNG of the given size: render_svg IN.svg OUT.png WIDTH HEIGHT.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    // The application object gives the renderer its fonts.
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    bool width_ok = false;
    bool height_ok = false;
    const int width = args.size() == 5 ? args[3].toInt(&width_ok) : 0;
    const int height = args.size() == 5 ? args[4].toInt(&height_ok) : 0;
    if (!width_ok || !height_ok || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: render_svg IN.svg OUT.png WIDTH HEIGHT\n");
        return 2;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(args[2], "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
