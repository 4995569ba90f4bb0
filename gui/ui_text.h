#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>
#include <string_view>

#include "foundation/localization.h"
#include "gui/qt_text.h"

namespace orvane {

// The catalogue's texts reach the window in the user's language through here alone: the English
// text is the source text of the "Catalogue" context, and its `{name}` placeholders are filled
// after translation, so a translation may put them in any order. The command line reads the
// catalogue untranslated.
inline std::string ui_string(std::string_view key, const CatalogueArgs& args = {}) {
    const auto& english = loc().default_english_translations;
    const std::string* source = english ? english->find(key) : nullptr;
    if (source == nullptr) return loc().get_string(key, args);  // logs the missing key once
    const QString translated = QCoreApplication::translate("Catalogue", source->c_str());
    try {
        return fill_placeholders(std_text(translated), args);
    } catch (const std::exception&) {
        // A translation that cannot be filled shows the English text, which logs why.
        return loc().get_string(key, args);
    }
}

// The catalogue text of `key` in the user's language with its placeholders filled, for a widget.
inline QString ui_text(std::string_view key, const CatalogueArgs& args = {}) {
    return qt_text(ui_string(key, args));
}

// A field's accessible name: its label without the trailing colon (a full-width one, or one after
// a space as French sets it, included).
inline QString accessible_name_of(const QString& label) {
    if (label.endsWith(':') || label.endsWith(QChar(0xFF1A))) return label.chopped(1).trimmed();
    return label;
}

}  // namespace orvane
