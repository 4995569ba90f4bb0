#pragma once

#include <QIcon>
#include <QString>

namespace orvane {

// Text colours of the log panel's level cells.
inline constexpr const char* THEME_ERROR_RED = "#D04141";
inline constexpr const char* THEME_WARNING_ORANGE = "#D08770";
inline constexpr const char* THEME_SUCCESS_GREEN = "#A3BE8C";

// The icons, as SVG coloured the way they are shown, Base64-encoded. Each SVG is one line between
// two line breaks; the files are the resources ":/theme/<name>.svg".
extern const QString COMBOBOX_ARROW_SVG;
extern const QString CHEVRON_UP_SVG;
extern const QString SIDEBAR_TOGGLE_SVG;
extern const QString GITHUB_SVG;
extern const QString MAIL_SVG;

// The one stylesheet of the window, the resource ":/theme/style.qss". Its images are resources
// under ":/theme/" too.
extern const QString BLACK_AND_WHITE_STYLESHEET;

// The stylesheet with `family` in place of 'Segoe UI' as the widgets' first font family; every
// other character stays as it is. Quotes, backslashes and control characters are left out of the
// name, as they cannot stand in a quoted family; a name left empty keeps 'Segoe UI'.
QString stylesheet_for_font(const QString& family);

// A button icon from one of the Base64 icon constants. Null when the SVG image format is missing.
QIcon icon_from_svg_base64(const QString& base64_svg);

}  // namespace orvane
