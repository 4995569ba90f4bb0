#include "gui/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "gui/retranslated.h"

namespace orvane {

namespace {

constexpr WindowLanguage LANGUAGES[] = {
    {"en", "English"},
    {"de", "Deutsch"},
    {"es", "Español"},
    {"fr", "Français"},
    {"pt_BR", "Português (Brasil)"},
    {"ja", "日本語"},
    {"zh_CN", "简体中文"},
};

// The window's language for one locale name ("de_AT.UTF-8", "pt", "zh_CN@x"); empty when the
// window has none for it. Traditional Chinese is not Simplified Chinese: it gets none.
QString language_of_locale(QString name) {
    name = name.section('.', 0, 0).section('@', 0, 0).replace('-', '_');
    if (name.isEmpty() || name == "C" || name == "POSIX") return {};
    const QString language = name.section('_', 0, 0).toLower();
    const QString region = name.section('_', 1, 1).toUpper();
    if (language == "pt") return QStringLiteral("pt_BR");
    if (language == "zh") {
        const bool traditional = region == "TW" || region == "HK" || region == "MO";
        return traditional ? QString() : QStringLiteral("zh_CN");
    }
    for (const auto& known : LANGUAGES) {
        if (language == QLatin1String(known.code)) return language;
    }
    return {};
}

QString environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

bool is_known(const QString& code) {
    for (const auto& known : LANGUAGES) {
        if (code == QLatin1String(known.code)) return true;
    }
    return false;
}

// The translators in force; replaced together when the language changes.
std::unique_ptr<QTranslator>& window_translator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// The code shown now ("en" before any change: English needs no translator), and how many times
// it changed.
QString& code_in_force() {
    static QString code = QStringLiteral("en");
    return code;
}

int& changes_made() {
    static int changes = 0;
    return changes;
}

std::atomic<bool>& translated_now() {
    static std::atomic<bool> translated{false};
    return translated;
}

std::unique_ptr<QTranslator>& qt_translator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

void replace_translator(std::unique_ptr<QTranslator>& slot, std::unique_ptr<QTranslator> next) {
    if (slot) QCoreApplication::removeTranslator(slot.get());
    slot = std::move(next);
    if (slot) QCoreApplication::installTranslator(slot.get());
}

}  // namespace

std::span<const WindowLanguage> window_languages() {
    return {std::begin(LANGUAGES), std::end(LANGUAGES)};
}

QString system_window_language() {
    // As gettext reads them: the first locale variable that is set names the locale; LANGUAGE, a
    // list, comes before it unless that locale is C (or none is set).
    QString locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment(variable);
        if (!locale.isEmpty()) break;
    }
    const QString base = locale.section('.', 0, 0);
    if (!locale.isEmpty() && base != "C" && base != "POSIX") {
        for (const QString& entry : environment("LANGUAGE").split(':', Qt::SkipEmptyParts)) {
            if (const QString code = language_of_locale(entry); !code.isEmpty()) return code;
        }
    }
    const QString code = language_of_locale(locale);
    return code.isEmpty() ? QStringLiteral("en") : code;
}

QString window_language_for(const QString& preference) {
    return is_known(preference) ? preference : system_window_language();
}

QString apply_window_language(const QString& preference) {
    const QString code = window_language_for(preference);
    // The language in force already ("System Default" for the locale's own, say): nothing to do,
    // and no page sets its texts again.
    if (code == code_in_force()) return code;
    code_in_force() = code;
    ++changes_made();
    std::unique_ptr<QTranslator> ours;
    std::unique_ptr<QTranslator> qts;
    if (code != "en") {
        ours = std::make_unique<QTranslator>();
        if (!ours->load(QStringLiteral(":/i18n/orvane_") + code)) ours.reset();
        qts = std::make_unique<QTranslator>();
        if (!qts->load(QStringLiteral("qtbase_") + code,
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            qts.reset();
        }
    }
    // Installing or removing a translator posts the LanguageChange.
    replace_translator(qt_translator(), std::move(qts));
    translated_now().store(ours != nullptr);
    replace_translator(window_translator(), std::move(ours));
    retranslate_all();
    return code;
}

bool window_is_translated() { return translated_now().load(); }

int window_language_changes() { return changes_made(); }

}  // namespace orvane
