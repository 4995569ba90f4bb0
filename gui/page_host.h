#pragma once

#include <QString>

namespace orvane {

// What a page may ask of the window it sits in, and all it knows of it. The main window is the
// host; a page built on its own has none.
class PageHost {
public:
    virtual ~PageHost() = default;

    // Shows the text in the status bar for `timeout` milliseconds (0: until replaced), replacing
    // what was shown.
    virtual void show_status_message(const QString& message, int timeout = 3000) = 0;
    // Clears the status bar if it still shows `message`.
    virtual void clear_status_message(const QString& message) = 0;
    // Posts an entry to the log panel.
    virtual void log(const QString& message, const QString& level) = 0;

    // Writes the settings file now; false when it could not be written.
    virtual bool save_settings() = 0;
    // Writes the settings file soon, off the window's thread; `stored` names what changed.
    virtual void schedule_settings_save(const QString& stored) = 0;
    // The Font setting changed: the window takes the family.
    virtual void apply_font(const QString& font_name) = 0;
    // The Theme setting changed: the window takes the look.
    virtual void apply_theme() = 0;
    // A log setting changed: the log file is installed anew.
    virtual void configure_logging() = 0;

    // Plugins were enabled, disabled or reloaded: every algorithm list is refilled.
    virtual void plugins_changed() = 0;
    // The key store changed: the list of keys is read again.
    virtual void keys_changed() = 0;
    // Puts a secret on the clipboard for a short while and says so.
    virtual void copy_to_clipboard(const QString& text) = 0;
};

}  // namespace orvane
