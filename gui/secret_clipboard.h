#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

namespace orvane {

// Puts `text` on the clipboard marked as a secret ("x-kde-passwordManagerHint: secret", which
// clipboard managers honour by keeping it out of their history), and clears the clipboard
// `clear_after` later if it still holds that text; `cleared` runs then. The timer dies with
// `context`. No copy of the text is kept for the check, only its digest.
void copy_secret_to_clipboard(const QString& text, std::chrono::milliseconds clear_after,
                              QObject* context, std::function<void()> cleared);

// Clears the clipboard at once if it still holds a text copied with `context` whose time has not
// run out yet: a window that closes must not leave a key behind for the next 30 seconds, or for
// good once its timers are gone.
void clear_secret_clipboard_now(QObject* context);

}  // namespace orvane
