/*
 * Converts bytes to base64 text and back by moving 24-bit groups through an integer: three bytes
 * in, four 6-bit digits out, or the reverse. The encoder indexes an alphabet string directly,
 * while the two decoders share inverse tables built from the same strings. The lenient decoder
 * skips characters it does not know and throws when an incomplete group is left over; the strict
 * one returns nothing at the first irregularity.
 */
#include "support/base64.h"

#include <array>

namespace orvane {

namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

const char* table_for(Base64Alphabet alphabet) {
    return alphabet == Base64Alphabet::Standard ? kStandard : kUrlSafe;
}

std::array<int, 256> reverse_table(Base64Alphabet alphabet) {
    std::array<int, 256> reverse{};
    // Zero is the value of the letter A, so characters outside the alphabet need -1 to be told
    // apart.
    reverse.fill(-1);
    const char* table = table_for(alphabet);
    for (int i = 0; i < 64; ++i) reverse[static_cast<unsigned char>(table[i])] = i;
    return reverse;
}

const std::array<int, 256>& reverse_table_for(Base64Alphabet alphabet) {
    static const auto standard = reverse_table(Base64Alphabet::Standard);
    static const auto url_safe = reverse_table(Base64Alphabet::UrlSafe);
    return alphabet == Base64Alphabet::Standard ? standard : url_safe;
}

}  // namespace

std::string base64_encode(const unsigned char* data, std::size_t size, Base64Alphabet alphabet) {
    const char* table = table_for(alphabet);
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    // One or two bytes remain, and the missing ones count as zero bits. The single byte 0x4D gives
    // v = 0x4D0000, whose first two digits are 19 and 16, so the text is "TQ==".
    if (const std::size_t rest = size - i; rest > 0) {
        unsigned v = data[i] << 16;
        if (rest == 2) v |= data[i + 1] << 8;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += rest == 2 ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

SecretBytes base64_decode(std::string_view text, Base64Alphabet alphabet) {
    const auto& reverse = reverse_table_for(alphabet);

    SecretBytes out;
    out.reserve(text.size() / 4 * 3 + 3);
    unsigned accumulator = 0;
    int quad_position = 0;
    int pads = 0;
    for (const char c : text) {
        if (c == '=') {
            // Padding counts only after two data characters of a group; the padding that
            // completes the group ends the data.
            if (quad_position >= 2 && quad_position + ++pads >= 4) {
                // Two digits hold 12 bits, 4 more than a byte; three hold 18, 2 more than two
                // bytes. The surplus is dropped unchecked here.
                if (quad_position == 2) {
                    out.push_back(static_cast<unsigned char>(accumulator >> 4));
                } else {
                    out.push_back(static_cast<unsigned char>(accumulator >> 10));
                    out.push_back(static_cast<unsigned char>(accumulator >> 2));
                }
                return out;
            }
            continue;
        }
        const int value = reverse[static_cast<unsigned char>(c)];
        if (value < 0) continue;
        // Padding that did not complete a group is forgotten once data follows: in "TQ=Q=" the
        // first "=" has no effect.
        pads = 0;
        accumulator = (accumulator << 6) | static_cast<unsigned>(value);
        if (++quad_position == 4) {
            out.push_back(static_cast<unsigned char>(accumulator >> 16));
            out.push_back(static_cast<unsigned char>(accumulator >> 8));
            out.push_back(static_cast<unsigned char>(accumulator));
            accumulator = 0;
            quad_position = 0;
        }
    }
    // A lone digit carries 6 bits, too few for a byte, so no padding could complete it; two or
    // three digits merely lack theirs.
    if (quad_position == 1) {
        throw Base64Error(
            "Invalid base64-encoded string: number of data characters cannot be 1 more than a "
            "multiple of 4");
    }
    if (quad_position != 0) throw Base64Error("Incorrect padding");
    return out;
}

std::optional<SecretBytes> base64_decode_strict(std::string_view text, Base64Alphabet alphabet) {
    const auto& reverse = reverse_table_for(alphabet);
    // From here on the padding fixes the last group: two pads leave two digits, one leaves three.
    // An empty text passes and decodes to an empty result.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (text.ends_with("==")) {
        padding = 2;
    } else if (text.ends_with('=')) {
        padding = 1;
    }

    SecretBytes out;
    out.reserve(text.size() / 4 * 3);
    const std::size_t data_size = text.size() - padding;
    unsigned accumulator = 0;
    for (std::size_t i = 0; i < data_size; ++i) {
        const int value = reverse[static_cast<unsigned char>(text[i])];
        if (value < 0) return std::nullopt;  // also a "=" before the final ones
        accumulator = (accumulator << 6) | static_cast<unsigned>(value);
        if (i % 4 == 3) {
            out.push_back(static_cast<unsigned char>(accumulator >> 16));
            out.push_back(static_cast<unsigned char>(accumulator >> 8));
            out.push_back(static_cast<unsigned char>(accumulator));
            accumulator = 0;
        }
    }
    // The bits of the last group that no byte takes must be zero, so each text has one decoding.
    if (padding == 2) {
        // "TQ==" leaves 19 * 64 + 16 = 1232, whose low four bits are zero, and gives 1232 >> 4 =
        // 77. "TR==" leaves 1233 and is refused, though the lenient decoder reads the same byte
        // from it.
        if ((accumulator & 0xF) != 0) return std::nullopt;
        out.push_back(static_cast<unsigned char>(accumulator >> 4));
    } else if (padding == 1) {
        if ((accumulator & 0x3) != 0) return std::nullopt;
        out.push_back(static_cast<unsigned char>(accumulator >> 10));
        out.push_back(static_cast<unsigned char>(accumulator >> 2));
    }
    return out;
}

}  // namespace orvane
