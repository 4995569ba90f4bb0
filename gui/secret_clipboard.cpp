#include "gui/secret_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QMimeData>
#include <QTimer>
#include <QVariant>

#include "gui/secret_text.h"

namespace orvane {

namespace {

// The digests of the secrets a context copied whose timers have not fired yet.
constexpr const char* PENDING_PROPERTY = "orvane_pending_secret_digests";

QByteArray digest_of(const QString& text) {
    return QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(text.constData()), text.size() * 2),
        QCryptographicHash::Sha256);
}

QByteArrayList pending_of(const QObject* context) {
    return context->property(PENDING_PROPERTY).value<QByteArrayList>();
}

void set_pending(QObject* context, const QByteArrayList& digests) {
    context->setProperty(PENDING_PROPERTY, QVariant::fromValue(digests));
}

// Whether the clipboard holds a text with one of these digests.
bool clipboard_holds(const QByteArrayList& digests) {
    QString held = QApplication::clipboard()->text();
    const bool holds = !held.isEmpty() && digests.contains(digest_of(held));
    wipe(held);
    return holds;
}

}  // namespace

void copy_secret_to_clipboard(const QString& text, std::chrono::milliseconds clear_after,
                              QObject* context, std::function<void()> cleared) {
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QApplication::clipboard()->setMimeData(data);

    const QByteArray digest = digest_of(text);
    QByteArrayList pending = pending_of(context);
    pending.append(digest);
    set_pending(context, pending);

    // A later copy, of ours or of another program, is left alone: only this text is cleared.
    QTimer::singleShot(clear_after, context, [context, digest, cleared = std::move(cleared)] {
        QByteArrayList still = pending_of(context);
        still.removeOne(digest);
        set_pending(context, still);
        if (!clipboard_holds({digest})) return;
        QApplication::clipboard()->clear();
        if (cleared) cleared();
    });
}

void clear_secret_clipboard_now(QObject* context) {
    const QByteArrayList pending = pending_of(context);
    if (pending.isEmpty() || !QApplication::instance()) return;
    set_pending(context, {});
    if (clipboard_holds(pending)) QApplication::clipboard()->clear();
}

}  // namespace orvane
