#include "gui/theme.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// Outside any namespace, as the resource initialiser it names is.
static void init_theme_resource() { Q_INIT_RESOURCE(theme); }

namespace orvane {

namespace {

// The constants below are read while the program starts, before the resource's own static
// registration is known to have run (and from a static library nothing would pull that in), so
// the first read registers it.
QByteArray theme_file(const char* name) {
    static const bool registered = (init_theme_resource(), true);
    (void)registered;
    QFile file(QStringLiteral(":/theme/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString base64_of(const char* name) { return QString::fromLatin1(theme_file(name).toBase64()); }

}  // namespace

const QString COMBOBOX_ARROW_SVG = base64_of("combobox_arrow.svg");
const QString CHEVRON_UP_SVG = base64_of("chevron_up.svg");
const QString SIDEBAR_TOGGLE_SVG = base64_of("sidebar_toggle.svg");
const QString GITHUB_SVG = base64_of("github.svg");
const QString MAIL_SVG = base64_of("mail.svg");

const QString BLACK_AND_WHITE_STYLESHEET = QString::fromUtf8(theme_file("style.qss"));

QString stylesheet_for_font(const QString& family) {
    QString name;
    for (const QChar c : family) {
        if (c != '\'' && c != '"' && c != '\\' && c.category() != QChar::Other_Control) {
            name.append(c);
        }
    }
    if (name.trimmed().isEmpty()) return BLACK_AND_WHITE_STYLESHEET;
    // The first rule (every widget) names the family; no other rule does.
    return QString(BLACK_AND_WHITE_STYLESHEET)
        .replace("font-family: 'Segoe UI',", "font-family: '" + name + "',");
}

QIcon icon_from_svg_base64(const QString& base64_svg) {
    // Drawn by the SVG renderer itself: going through the image readers would first look
    // through every image format plugin, which the window's first frame would wait for.
    QSvgRenderer renderer(QByteArray::fromBase64(base64_svg.toLatin1()));
    if (!renderer.isValid()) return QIcon();
    // Rendered larger than the 24-pixel drawing so the icon stays sharp on dense screens.
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace orvane
