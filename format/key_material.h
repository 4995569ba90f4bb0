#pragma once

#include "format/crypto.h"
#include "support/secret.h"

namespace orvane {

// A key read from a key file: symmetric bytes, an RSA public or private key, or a key of another
// public-key algorithm that every consumer refuses.
struct KeyMaterial {
    enum class Kind { Symmetric, RsaPublic, RsaPrivate, Other };

    Kind kind = Kind::Symmetric;
    SecretBytes symmetric;  // Kind::Symmetric
    PKeyPtr key;            // the other kinds
    // Kind::Symmetric: whether the key file's text is Base64 as format 2 reads it. Format 1 reads
    // a ".key" file leniently (skipping stray characters), format 2 takes only clean text.
    bool strict_text = true;

    static KeyMaterial from_symmetric(SecretBytes bytes) {
        KeyMaterial material;
        material.kind = Kind::Symmetric;
        material.symmetric = std::move(bytes);
        return material;
    }
    static KeyMaterial from_key(Kind kind, PKeyPtr key) {
        KeyMaterial material;
        material.kind = kind;
        material.key = std::move(key);
        return material;
    }
};

}  // namespace orvane
