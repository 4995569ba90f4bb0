/*
 * Builds what a job test starts from: key files, filled-in parameters and a large input. The
 * parameter builders only store paths and secrets, so the files they name must be made separately.
 */
#include "job_fixtures.h"

#include <stdexcept>

#include "support/base64.h"
#include "test_support.h"

namespace orvane::testing {

std::string symmetric_key_text(char fill) { return base64_encode(std::string(32, fill)); }

std::string write_key_file(const std::filesystem::path& path, char fill, bool line_feed) {
    write_file(path, symmetric_key_text(fill) + (line_feed ? "\n" : ""));
    return path.string();
}

BatchParams job_params(const std::filesystem::path& input, const std::filesystem::path& output,
                       const std::string& key_source, const std::string& secret,
                       const std::string& algorithm, int format) {
    BatchParams params;
    params.input_path = input.string();
    params.output_path = output.string();
    if (key_source == "file") {
        params.key_choice = KeyFile{secret};
    } else {
        // Any key source other than "file" ends up here, with the secret taken as the password
        // itself.
        params.key_choice = Password{SecretString(secret)};
    }
    params.algo_name = algorithm;
    params.file_format = format;
    return params;
}

Compression compression_called(std::string_view label) {
    if (label == "No Compression") return Compression::None;
    if (const auto named = compression_named(label)) return *named;
    throw std::invalid_argument("no compression is called " + std::string(label));
}

BatchParams key_file_job(const std::filesystem::path& input, const std::filesystem::path& output,
                         const std::filesystem::path& key) {
    return job_params(input, output, "file", key.string());
}

std::filesystem::path write_large_file(const std::filesystem::path& path) {
    // resize_file needs an existing file, and write_file also makes the folders. Extending the
    // empty file to 2 << 30 = 2147483648 bytes leaves a hole that reads as zeros; the wide type
    // keeps the shift from overflowing an int.
    write_file(path, "");
    std::filesystem::resize_file(path, std::uintmax_t{2} << 30);
    return path;
}

}  // namespace orvane::testing
