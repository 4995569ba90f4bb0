#pragma once

#include <QString>
#include <string_view>

#include "foundation/localization.h"
#include "gui/qt_text.h"

namespace orvane {

// The catalogue text of `key` with its placeholders filled, for a widget.
inline QString ui_text(std::string_view key, const CatalogueArgs& args = {}) {
    return qt_text(loc().get_string(key, args));
}

// A field's accessible name: its label without the trailing colon.
inline QString accessible_name_of(const QString& label) {
    return label.endsWith(':') ? label.chopped(1) : label;
}

}  // namespace orvane
