#pragma once

#include <string>

namespace orvane::testing {

// Whole files through the codecs' stream encoders and decoders, as the jobs drive them.

// Compresses a file into a new file in the format of "Gzip", "Bzip2" or "LZMA" at the given level
// (-1 for the format's default), streaming in fixed-size chunks. Logs the outcome; never throws.
// The output is written under a temporary name and renamed over the target when complete: a
// failure leaves no partial output and an existing file at the target untouched.
bool compress_file(const std::string& input_filepath, const std::string& output_filepath,
                   const std::string& algorithm, int level = -1);

// Reverses compress_file; also reads concatenated members or streams and LZMA-alone files.
// Logs the outcome; never throws. Staged like compress_file: a failure leaves no partial output.
bool decompress_file(const std::string& input_filepath, const std::string& output_filepath,
                     const std::string& algorithm);

}  // namespace orvane::testing
