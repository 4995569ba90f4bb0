// Writes the images that the window's stylesheet embeds as data URLs into a folder, with a
// resource collection file (stylesheet_images.qrc) that names each image by its data URL:
// stylesheet_images OUT_DIR.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <cstdio>

#include "gui/theme.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: stylesheet_images OUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(".")) return 1;

    QString collection = "<RCC>\n<qresource prefix=\"/stylesheet-data\">\n";
    QSet<QString> written;
    const QRegularExpression url(R"(url\(data:(image/svg\+xml;base64,([A-Za-z0-9+/=]+))\))");
    for (auto it = url.globalMatch(orvane::BLACK_AND_WHITE_STYLESHEET); it.hasNext();) {
        const auto match = it.next();
        const QString name = match.captured(1);
        if (written.contains(name)) continue;
        const QString file = QString("image_%1.svg").arg(written.size());
        QFile image(out.filePath(file));
        if (!image.open(QIODevice::WriteOnly) ||
            image.write(QByteArray::fromBase64(match.captured(2).toLatin1())) < 0) {
            return 1;
        }
        collection += "<file alias=\"" + name + "\">" + file + "</file>\n";
        written.insert(name);
    }
    collection += "</qresource>\n</RCC>\n";

    QFile qrc(out.filePath("stylesheet_images.qrc"));
    if (!qrc.open(QIODevice::WriteOnly) || qrc.write(collection.toUtf8()) < 0) return 1;
    return 0;
}
