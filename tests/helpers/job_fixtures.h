#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/batch.h"

namespace orvane::testing {

// What a job needs that tests make over and over: key files, job parameters, large inputs.

// The Base64 text of a symmetric key of 32 bytes of `fill`, without a line feed.
std::string symmetric_key_text(char fill = 'k');

// Writes a symmetric key file of 32 bytes of `fill` (Base64, then a line feed unless
// `line_feed` is false) and returns its path.
std::string write_key_file(const std::filesystem::path& path, char fill = 'k',
                           bool line_feed = true);

// The parameters of a job from `input` into `output` under the key source "file" (`secret` the
// key file's path) or "password" (`secret` the password).
BatchParams job_params(const std::filesystem::path& input, const std::filesystem::path& output,
                       const std::string& key_source, const std::string& secret,
                       const std::string& algorithm = "AES-256-CBC", int format = 1);

// The same with a key file.
BatchParams key_file_job(const std::filesystem::path& input, const std::filesystem::path& output,
                         const std::filesystem::path& key);

// The compression a test table names: "No Compression" or a sidecar's name; any other text
// (a typo) throws, so a table never runs uncompressed by mistake.
Compression compression_called(std::string_view label);

// A sparse file of 2 GiB at `path` (its folders made): a job is surely still inside it when a
// cancel or a signal comes, yet it takes no room on the disk and reads fast.
std::filesystem::path write_large_file(const std::filesystem::path& path);

}  // namespace orvane::testing
