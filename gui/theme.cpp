#include "gui/theme.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyleHints>
#include <QSvgRenderer>
#include <QtGlobal>

#include "foundation/preferences.h"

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

// Every name the stylesheet uses, with its light and its dark value. The light values are the
// look the window has always had; the dark ones keep text at 4.5 : 1 or more against its
// background. The log levels are checked against the table's background, "surface".
struct NamedValue {
    const char* name;
    const char* light;
    const char* dark;
};
constexpr NamedValue PALETTE[] = {
    {"window", "#F8F9FA", "#212529"},
    {"text", "#212529", "#E9ECEF"},
    {"surface", "#FFFFFF", "#2B3035"},
    {"panel", "#E9ECEF", "#343A40"},
    // The header's title label takes the window's ground; the dark header matches it.
    {"header", "#FFFFFF", "#212529"},
    {"muted_text", "#495057", "#ADB5BD"},
    {"border", "#DEE2E6", "#495057"},
    {"hover", "#DEE2E6", "#3E444A"},
    {"button_top", "#FFFFFF", "#3A4046"},
    {"button_bottom", "#F0F0F0", "#30353B"},
    {"button_hover", "#E9ECEF", "#454C53"},
    {"button_pressed", "#DEE2E6", "#4F575E"},
    {"disabled_text", "#ADB5BD", "#6C757D"},
    {"focus", "#ADB5BD", "#868E96"},
    {"check", "#495057", "#ADB5BD"},
    {"progress", "#ADB5BD", "#6C757D"},
    {"selection", "#DEE2E6", "#495057"},
    {"menu_selection", "#E9ECEF", "#3E444A"},
    {"handle", "#ADB5BD", "#ADB5BD"},
    {"toggle_hover", "#E0E0E0", "#3E444A"},
    {"toggle_button", "#495057", "#495057"},
    {"toggle_button_hover", "#6c757d", "#6c757d"},
    {"sidebar_checked", "#ADB5BD", "#6C757D"},
    {"sidebar_selected", "#495057", "#495057"},
    {"on_accent", "white", "white"},
    {"arrow_down", ":/theme/combobox_arrow.svg", ":/theme/combobox_arrow_dark.svg"},
    {"arrow_up", ":/theme/chevron_up.svg", ":/theme/chevron_up_dark.svg"},
    {"log_error", "#D04141", "#F08080"},
    {"log_warning", "#A8552F", "#D08770"},
    {"log_info", "#4F7A34", "#A3BE8C"},
};

// The dynamic property by which a window tells the widgets in it which look it is drawn in.
constexpr const char* LOOK_PROPERTY = "orvaneLook";

const QString& named_stylesheet() {
    static const QString sheet = QString::fromUtf8(theme_file("style.qss"));
    return sheet;
}

QString filled_stylesheet(Look look) {
    static const QRegularExpression NAME(QStringLiteral("@([a-z_]+)"));
    const QString& named = named_stylesheet();
    QString sheet;
    qsizetype copied = 0;
    for (auto it = NAME.globalMatch(named); it.hasNext();) {
        const auto match = it.next();
        sheet += QStringView(named).mid(copied, match.capturedStart() - copied);
        const QString value = palette_value(look, match.captured(1));
        // A name the palette lacks stays, for Qt to complain about where it is used.
        sheet += value.isEmpty() ? match.captured() : value;
        copied = match.capturedEnd();
    }
    sheet += QStringView(named).mid(copied);
    return sheet;
}

}  // namespace

const QString COMBOBOX_ARROW_SVG = base64_of("combobox_arrow.svg");
const QString CHEVRON_UP_SVG = base64_of("chevron_up.svg");
const QString SIDEBAR_TOGGLE_SVG = base64_of("sidebar_toggle.svg");
const QString GITHUB_SVG = base64_of("github.svg");
const QString MAIL_SVG = base64_of("mail.svg");

const QString BLACK_AND_WHITE_STYLESHEET = filled_stylesheet(Look::Light);

QString palette_value(Look look, const QString& name) {
    for (const NamedValue& value : PALETTE) {
        if (name == QLatin1String(value.name)) {
            return QString::fromLatin1(look == Look::Dark ? value.dark : value.light);
        }
    }
    return {};
}

QString stylesheet_of(Look look) {
    static const QString DARK_STYLESHEET = filled_stylesheet(Look::Dark);
    return look == Look::Dark ? DARK_STYLESHEET : BLACK_AND_WHITE_STYLESHEET;
}

QColor level_colour(Look look, const QString& level) {
    if (level == "ERROR") return QColor(palette_value(look, "log_error"));
    if (level == "WARNING") return QColor(palette_value(look, "log_warning"));
    if (level == "INFO") return QColor(palette_value(look, "log_info"));
    return {};
}

QString stylesheet_for_font(Look look, const QString& family) {
    QString name;
    for (const QChar c : family) {
        if (c != '\'' && c != '"' && c != '\\' && c.category() != QChar::Other_Control) {
            name.append(c);
        }
    }
    if (name.trimmed().isEmpty()) return stylesheet_of(look);
    // The first rule (every widget) names the family; no other rule does.
    return stylesheet_of(look).replace("font-family: 'Segoe UI',", "font-family: '" + name + "',");
}

bool desktop_is_dark() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    switch (QGuiApplication::styleHints()->colorScheme()) {
        case Qt::ColorScheme::Dark:
            return true;
        case Qt::ColorScheme::Light:
            return false;
        default:
            break;
    }
#endif
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

Look look_of_theme(const QString& theme) {
    if (theme == DARK_THEME) return Look::Dark;
    if (theme == SYSTEM_THEME) return desktop_is_dark() ? Look::Dark : Look::Light;
    return Look::Light;
}

Look look_of_widget(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const QVariant look = widget->property(LOOK_PROPERTY);
        if (look.isValid()) return look.toString() == "dark" ? Look::Dark : Look::Light;
    }
    return Look::Light;
}

WindowTheme::WindowTheme(QWidget* window) : QObject(window), window_(window) {
    // The desktop's palette changes reach the application object; the colour scheme, where Qt
    // reports one, may change without the palette.
    qApp->installEventFilter(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            [this] { restyle(); });
#endif
}

void WindowTheme::apply(const QString& theme, const QString& family) {
    theme_ = theme;
    family_ = family;
    restyle();
}

bool WindowTheme::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange &&
        theme_ == SYSTEM_THEME) {
        restyle();
    }
    return QObject::eventFilter(watched, event);
}

void WindowTheme::restyle() {
    if (!window_) return;
    look_ = look_of_theme(theme_);
    // Told before the sheet changes, so that what restyles itself on the change sees the look.
    window_->setProperty(LOOK_PROPERTY, look_ == Look::Dark ? "dark" : "light");
    if (QString sheet = stylesheet_for_font(look_, family_); sheet != window_->styleSheet()) {
        window_->setStyleSheet(sheet);
    }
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
