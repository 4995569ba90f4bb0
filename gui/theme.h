#pragma once

#include <QIcon>
#include <QString>

namespace orvane {

// Text colours of the log panel's level cells.
inline constexpr const char* THEME_ERROR_RED = "#D04141";
inline constexpr const char* THEME_WARNING_ORANGE = "#D08770";
inline constexpr const char* THEME_SUCCESS_GREEN = "#A3BE8C";

// The icons as SVG with the colour left open ("currentColor"). Each is one line between two line
// breaks.
inline constexpr const char* COMBOBOX_ARROW_SVG_BASE =
    "\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" "
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"><path d=\"m6 9 6 6 6-6\"/></svg>\n";

inline constexpr const char* CHEVRON_UP_SVG_BASE =
    "\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" "
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"><path d=\"m18 15-6-6-6 6\"/></svg>\n";

inline constexpr const char* SIDEBAR_TOGGLE_SVG_BASE =
    "\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" "
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"><line x1=\"4\" x2=\"20\" y1=\"12\" y2=\"12\"/>"
    "<line x1=\"4\" x2=\"20\" y1=\"6\" y2=\"6\"/><line x1=\"4\" x2=\"20\" y1=\"18\" y2=\"18\"/>"
    "</svg>\n";

// A ring around a cat's head and shoulders, drawn as one even-odd filled path.
inline constexpr const char* GITHUB_SVG_BASE =
    "\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" "
    "fill=\"currentColor\"><path fill-rule=\"evenodd\" d=\"M12 1.5a10.5 10.5 0 1 0 0 21a10.5 "
    "10.5 0 1 0 0-21zM12 3.4a8.6 8.6 0 1 1 0 17.2a8.6 8.6 0 1 1 0-17.2zM7.6 6.6l2.1 1.5a6.3 6.3 "
    "0 0 1 4.6 0l2.1-1.5l.5 3a4.8 4.8 0 0 1-2.3 5.2c.6.5.9 1.2.9 2v3.3a8.6 8.6 0 0 1-7 0v-1.6c-1.7"
    ".3-2.6-.4-3.1-1.6c-.3-.7-.8-1.1-1.3-1.3c.8-.2 1.5.2 2 .9c.5.7 1.2 1.1 2.4.8c.1-.6.4-1.1.8-1.5"
    "a4.8 4.8 0 0 1-2.3-5.2z\"/></svg>\n";

inline constexpr const char* MAIL_SVG_BASE =
    "\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" "
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\"><rect width=\"20\" height=\"16\" x=\"2\" y=\"4\" rx=\"2\"/>"
    "<path d=\"m22 7-8.97 5.7a1.94 1.94 0 0 1-2.06 0L2 7\"/></svg>\n";

// The coloured icons, Base64-encoded.
extern const QString COMBOBOX_ARROW_SVG;
extern const QString CHEVRON_UP_SVG;
extern const QString SIDEBAR_TOGGLE_SVG;
extern const QString GITHUB_SVG;
extern const QString MAIL_SVG;

// The one stylesheet of the window.
extern const QString BLACK_AND_WHITE_STYLESHEET;

// The stylesheet with `family` in place of 'Segoe UI' as the widgets' first font family; every
// other character stays as it is. Quotes, backslashes and control characters are left out of the
// name, as they cannot stand in a quoted family; a name left empty keeps 'Segoe UI'.
QString stylesheet_for_font(const QString& family);

// A button icon from one of the Base64 icon constants. Null when the SVG image format is missing.
QIcon icon_from_svg_base64(const QString& base64_svg);

}  // namespace orvane
