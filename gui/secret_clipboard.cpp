#include "gui/secret_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QMimeData>
#include <QTimer>

#include "gui/secret_text.h"

namespace orvane {

namespace {

QByteArray digest_of(const QString& text) {
    return QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(text.constData()), text.size() * 2),
        QCryptographicHash::Sha256);
}

}  // namespace

void copy_secret_to_clipboard(const QString& text, std::chrono::milliseconds clear_after,
                              QObject* context, std::function<void()> cleared) {
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QApplication::clipboard()->setMimeData(data);

    // A later copy, of ours or of another program, is left alone: only this text is cleared.
    QTimer::singleShot(clear_after, context,
                       [digest = digest_of(text), cleared = std::move(cleared)] {
                           QClipboard* clipboard = QApplication::clipboard();
                           QString held = clipboard->text();
                           const bool same = !held.isEmpty() && digest_of(held) == digest;
                           wipe(held);
                           if (!same) return;
                           clipboard->clear();
                           if (cleared) cleared();
                       });
}

}  // namespace orvane
