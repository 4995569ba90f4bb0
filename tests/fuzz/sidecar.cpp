// The sidecar reader, both formats: any text gives a view or an exception, and every member a
// job decodes either decodes or throws.

#include "format/sidecar.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    SidecarView view;
    try {
        view = parse_sidecar_text(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    for (const Base64Member* member : {&view.salt_or_wrapped_key, &view.iv, &view.tag}) {
        try {
            (void)member->decode();
        } catch (const std::exception&) {
        }
    }
    try {
        view.require_nonce_and_tag();
        if (view.format == 2) view.check_format2_ranges("fuzzed.enc");
    } catch (const std::exception&) {
    }
    // A list of stanzas read is written back under the same MAC rules.
    if (view.recipients) {
        try {
            (void)sidecar_text_with_recipients(
                std::string(reinterpret_cast<const char*>(data), size), *view.recipients,
                [](const std::string& mac_text) { return mac_text.substr(0, 8); });
        } catch (const std::exception&) {
        }
    }
    return 0;
}
