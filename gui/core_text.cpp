#include "gui/core_text.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/localization.h"
#include "gui/catalogue_texts.h"
#include "gui/core_texts.h"
#include "gui/language.h"
#include "gui/qt_text.h"

namespace orvane {

namespace {

// One English text the core may report, read as a pattern: its words as they stand, each `{name}`
// any run of characters.
struct KnownText {
    const char* context;
    const char* source;
    QString lead;  // the words before the first value: a quick test before the pattern
    QRegularExpression pattern;
    std::vector<std::string> names;
    qsizetype words = 0;  // how much of it is fixed text: the more, the surer a match
};

std::optional<KnownText> known_text(const char* context, const char* source) {
    KnownText known{context, source, {}, {}, {}, 0};
    const QString text = QString::fromUtf8(source);
    QString pattern = QStringLiteral("^");
    qsizetype at = 0;
    bool first = true;
    while (at < text.size()) {
        const qsizetype open = text.indexOf('{', at);
        const QString words = text.mid(at, open < 0 ? -1 : open - at);
        if (first) known.lead = words;
        first = false;
        known.words += words.size();
        pattern += QRegularExpression::escape(words);
        if (open < 0) break;
        const qsizetype close = text.indexOf('}', open);
        const QString name = text.mid(open + 1, close - open - 1);
        // A formatted number ("{percent:.1f}") or a brace written twice is the catalogue's own
        // business: such a text is not read back.
        if (close < 0 || name.isEmpty() || name.contains(':') || name.contains('{')) {
            return std::nullopt;
        }
        known.names.push_back(std_text(name));
        pattern += QStringLiteral("(.*?)");
        at = close + 1;
    }
    // A text that is all values would match anything.
    if (known.words == 0) return std::nullopt;
    known.pattern = QRegularExpression(pattern + QStringLiteral("$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return known;
}

// The core's texts and the catalogue's window texts, surest first.
const std::vector<KnownText>& known_texts() {
    static const std::vector<KnownText> texts = [] {
        std::vector<KnownText> all;
        for (const char* source : core_window_texts()) {
            if (auto known = known_text("CoreText", source)) all.push_back(std::move(*known));
        }
        for (const char* source : catalogue_window_texts()) {
            if (auto known = known_text("Catalogue", source)) all.push_back(std::move(*known));
        }
        std::stable_sort(all.begin(), all.end(),
                         [](const KnownText& a, const KnownText& b) { return a.words > b.words; });
        return all;
    }();
    return texts;
}

constexpr int kDeepest = 3;

std::optional<QString> translated(const QString& english, int depth) {
    for (const KnownText& known : known_texts()) {
        if (!english.startsWith(known.lead)) continue;
        const QRegularExpressionMatch match = known.pattern.match(english);
        if (!match.hasMatch()) continue;
        CatalogueArgs values;
        bool reasons_known = true;
        for (std::size_t i = 0; i < known.names.size(); ++i) {
            const QString value = match.captured(static_cast<int>(i) + 1);
            std::optional<QString> inner =
                depth < kDeepest ? translated(value, depth + 1) : std::nullopt;
            if ((known.names[i] == "reason" || known.names[i] == "field") && !inner) {
                reasons_known = false;
            }
            values.emplace_back(known.names[i], std_text(inner ? *inner : value));
        }
        if (!reasons_known) continue;
        try {
            return qt_text(fill_placeholders(
                std_text(QCoreApplication::translate(known.context, known.source)), values));
        } catch (const std::exception&) {
            return english;  // a translation that cannot be filled: the report as it came
        }
    }
    return std::nullopt;
}

}  // namespace

QString core_text(std::string_view english) {
    const QString text = qt_text(std::string(english));
    if (!window_is_translated()) return text;
    return translated(text, 0).value_or(text);
}

std::string core_string(std::string_view english) {
    if (!window_is_translated()) return std::string(english);
    return std_text(core_text(english));
}

}  // namespace orvane
