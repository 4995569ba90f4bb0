#include "gui/secret_text.h"

#include <openssl/crypto.h>

namespace orvane {

// A buffer shared with another holder (a field's own text) is that holder's to wipe: detaching it
// here would only make one more copy of the secret.
void wipe(QString& text) {
    if (!text.isEmpty() && text.isDetached()) {
        OPENSSL_cleanse(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    }
    text.clear();
}

void wipe(QByteArray& bytes) {
    if (!bytes.isEmpty() && bytes.isDetached()) {
        OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
    }
    bytes.clear();
}

SecretString to_secret(QString text) {
    QByteArray utf8 = text.toUtf8();
    SecretString secret(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    wipe(utf8);
    wipe(text);
    return secret;
}

}  // namespace orvane
