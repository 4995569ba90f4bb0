// The key file reader: a ".key" file (Base64 symmetric key) or a ".pem" file (public or private
// key, plain or under a password, which is refused), then the checks each job makes of what it
// read.
//
// Input: one byte (bit 0 set: ".pem", else ".key"; bit 1 set: read for format 2 alone), then the
// file's content.

#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/key_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    fuzz::Input input(data, size);
    const std::uint8_t choice = input.byte();
    const auto path = fuzz::scratch() / ((choice & 1) ? "fuzzed.pem" : "fuzzed.key");
    fuzz::write_file(path, input.rest());
    try {
        const KeyMaterial loaded = load_key_from_file(
            path.string(), (choice & 2) ? KeyFileFormats::Format2 : KeyFileFormats::Any);
        try {
            check_for_decryption(loaded);
        } catch (const KeyRefusedError&) {
        }
        try {
            check_format2_key(loaded);
        } catch (const Format2KeyError&) {
        }
        (void)accept_for_encryption(loaded);
    } catch (const KeyFileLoadError&) {
    } catch (const KeyRefusedError&) {
    }
    return 0;
}
