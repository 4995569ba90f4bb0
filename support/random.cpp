/*
 * Fills a buffer from OpenSSL's generator in chunks, because RAND_bytes takes an int length; a
 * failure midway throws with the earlier chunks already written.
 */
#include "support/random.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "support/openssl_error.h"

namespace orvane {

void fill_random(unsigned char* out, std::size_t size) {
    while (size > 0) {
        const int chunk = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
        if (RAND_bytes(out, chunk) != 1) {
            throw CryptoError(openssl_error_text("random number generator failed"));
        }
        out += chunk;
        size -= static_cast<std::size_t>(chunk);
    }
}

}  // namespace orvane
