// A whole decryption job over one fuzzed pair, with a fixed symmetric key file or a fixed
// password: the sidecar rules, Base64, the header MAC, chunk framing, decompression and the
// truncation rules all run as a job runs them.
//
// Input: one byte (bit 0 set: the password, else the key file), the sidecar's length in two bytes,
// the sidecar, then the payload.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/batch.h"
#include "format/sidecar.h"
#include "fuzz_support.h"
#include "null_reporter.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "fuzzing password";
// Base64 of the 32 bytes 0x00..0x1f: the seeds were sealed with it.
constexpr const char* kSymmetricKey = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
// Password pairs are opened only under the smallest Argon2id setting a reader accepts, so each
// input takes milliseconds rather than the default setting's second.
const orvane::Argon2Settings kFuzzArgon2{8192, 1, 1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const fs::path& root = fuzz::scratch();
    static const fs::path key_file = [&] {
        fuzz::write_file(root / "fuzz.key", kSymmetricKey);
        return root / "fuzz.key";
    }();
    fuzz::Input input(data, size);
    const bool with_password = input.byte() & 1;
    const std::string sidecar(input.part());
    const std::string payload(input.rest());
    if (with_password) {
        try {
            const SidecarView view = parse_sidecar_text(sidecar);
            if (view.format != 2 || view.kdf != kFuzzArgon2) return 0;
        } catch (const std::exception&) {
        }
    }
    const fs::path in = root / "in";
    const fs::path out = root / "out";
    std::error_code ignored;
    fs::remove_all(in, ignored);
    fs::remove_all(out, ignored);
    fs::create_directories(in);
    fs::create_directories(out);
    fuzz::write_file(in / "file.txt.enc", payload);
    fuzz::write_file(in / "file.txt.enc.meta", sidecar);

    BatchParams params;
    params.input_path = in.string();
    params.output_path = out.string();
    params.algo_name = "AES-256-GCM";
    set_key_choice(params, SecretString(with_password ? kPassword : ""), key_file.string());
    fuzz::NullReporter reporter;
    try {
        (void)run_batch_decryption(params, reporter, UnusableKeyFile::FailEachFile);
    } catch (const KeyFileError&) {
    }
    return 0;
}
