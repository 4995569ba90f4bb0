#include "gui/secret_text.h"

#include <openssl/crypto.h>

namespace orvane {

void wipe(QString& text) {
    // data() detaches a shared buffer first, so only this copy is touched.
    if (!text.isEmpty()) OPENSSL_cleanse(text.data(), static_cast<std::size_t>(text.size()) * 2);
    text.clear();
}

void wipe(QByteArray& bytes) {
    if (!bytes.isEmpty()) OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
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
