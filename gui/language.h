#pragma once

#include <QString>
#include <span>

namespace orvane {

// A language the window can be shown in: its code, as the settings file stores it and the
// translation files are named, and its name in its own language.
struct WindowLanguage {
    const char* code;
    const char* own_name;
};

// English first, then the translations.
std::span<const WindowLanguage> window_languages();

// The window's language under the locale the program started with, read as gettext reads it:
// LANGUAGE (a colon-separated list whose first known entry counts, unless the locale is C), then
// the first of LC_ALL, LC_MESSAGES and LANG that is set; "en" when none names a language the
// window has.
QString system_window_language();

// The code a stored preference stands for: "system" (or anything unknown) is the start locale's.
QString window_language_for(const QString& preference);

// Shows the window's texts, and Qt's own (standard buttons, file dialogs, context menus), in the
// language `preference` stands for from now on; Qt then sends every widget a LanguageChange.
// Returns the code now in force.
QString apply_window_language(const QString& preference);

// Whether the window shows a language other than English now; safe on any thread.
bool window_is_translated();

// How many times apply_window_language changed the language shown: a widget that sets its texts
// again on a LanguageChange can tell from it whether the change is one it has not seen yet.
int window_language_changes();

}  // namespace orvane
