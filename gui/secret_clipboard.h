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

}  // namespace orvane
