#pragma once

#include <QColor>
#include <QEvent>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace orvane {

// The two looks of the window. The `theme` setting chooses one, or the one matching the desktop.
enum class Look { Light, Dark };

// The icons, as SVG coloured the way they are shown, Base64-encoded. Each SVG is one line between
// two line breaks; the files are the resources ":/theme/<name>.svg".
extern const QString COMBOBOX_ARROW_SVG;
extern const QString CHEVRON_UP_SVG;
extern const QString SIDEBAR_TOGGLE_SVG;
extern const QString GITHUB_SVG;
extern const QString MAIL_SVG;

// The one stylesheet of the window, the resource ":/theme/style.qss", names its colours and arrow
// images as "@name"; each look fills them in from its palette. This is the sheet of the light
// look. Its images are resources under ":/theme/".
extern const QString BLACK_AND_WHITE_STYLESHEET;

// The stylesheet of `look`.
QString stylesheet_of(Look look);

// The named value of `look`'s palette ("#212529", or a resource path for "arrow_down" and
// "arrow_up"); empty for a name the palette lacks.
QString palette_value(Look look, const QString& name);

// The text colour of a log level's cell in `look` ("INFO", "WARNING", "ERROR"); invalid for a
// level without one.
QColor level_colour(Look look, const QString& level);

// The stylesheet of `look` with `family` in place of 'Segoe UI' as the widgets' first font family;
// every other character stays as it is. Quotes, backslashes and control characters are left out of
// the name, as they cannot stand in a quoted family; a name left empty keeps 'Segoe UI'.
QString stylesheet_for_font(Look look, const QString& family);
inline QString stylesheet_for_font(const QString& family) {
    return stylesheet_for_font(Look::Light, family);
}

// Whether the desktop asks for a dark look: its colour scheme where Qt reports one, else window
// colours darker than their text in the application palette.
bool desktop_is_dark();

// The look a stored `theme` value stands for: "dark" is dark, "system" follows the desktop, and
// anything else is the light look.
Look look_of_theme(const QString& theme);

// The look a widget is drawn in: the one set on the nearest window around it by WindowTheme, the
// light look when none is.
Look look_of_widget(const QWidget* widget);

// Keeps a window in the chosen look: sets the stylesheet for the theme and the font family, and
// for "system" sets it anew whenever the desktop's palette turns dark or light.
class WindowTheme : public QObject {
    Q_OBJECT

public:
    explicit WindowTheme(QWidget* window);

    // Sets the window's stylesheet unless it already is the one for `theme` and `family`.
    void apply(const QString& theme, const QString& family);
    // The look the window is drawn in.
    Look look() const { return look_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();

    QPointer<QWidget> window_;
    QString theme_;
    QString family_;
    Look look_ = Look::Light;
};

// A button icon from one of the Base64 icon constants. Null when the SVG image format is missing.
QIcon icon_from_svg_base64(const QString& base64_svg);

}  // namespace orvane
