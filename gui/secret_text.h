#pragma once

#include <QByteArray>
#include <QString>

#include "support/secret.h"

namespace orvane {

// Overwrites the characters of a copy the window took of a secret, then empties it. Only the
// buffer this copy owns is wiped: take the copy, use it, wipe it, and hand nothing else around.
void wipe(QString& text);
void wipe(QByteArray& bytes);

// The UTF-8 bytes of a secret typed into a field, with the intermediate copies wiped.
SecretString to_secret(QString text);

}  // namespace orvane
