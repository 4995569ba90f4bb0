/*
 * Compresses and decompresses whole files for the tests. Both functions hand their work as a step
 * to logged, which turns any exception into an error record and a false result, so callers see no
 * exception from the step. Inside the step, copy_chunks reads the input piece by piece into an
 * encoder or decoder, whose output goes to a staged file. The codec must be finished before the
 * staged file is committed, since the commit puts the result in place.
 */
#include "file_compression.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "format/codecs.h"
#include "foundation/logger.h"
#include "support/file_io.h"

namespace orvane::testing {
namespace {

// An upper limit for one read: the memory used for copying stays the same however large the input
// is.
constexpr std::size_t COPY_CHUNK_SIZE = 256 * 1024;

// Feeds the whole input through `write` in fixed-size chunks.
template <class Write>
void copy_chunks(FileReader& input, Write&& write) {
    std::vector<unsigned char> buffer(COPY_CHUNK_SIZE);
    while (const std::size_t n = input.read(buffer.data(), buffer.size())) write(buffer.data(), n);
}

// Runs `step` and logs how it went: "{done} {input} to {output} using {algorithm}", or
// "Error {doing} file {input}: {reason}". Answers whether it ran through.
template <class Step>
bool logged(const char* done, const char* doing, const std::string& input_filepath,
            const std::string& output_filepath, const std::string& algorithm, Step&& step) {
    // Kept outside the try block so that both handlers can fill it and the error is logged in one
    // place.
    std::string reason;
    try {
        step();
        logger().info(std::string(done) + " " + input_filepath + " to " + output_filepath +
                      " using " + algorithm);
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "unknown error";
    }
    logger().error(std::string("Error ") + doing + " file " + input_filepath + ": " + reason);
    return false;
}

}  // namespace

bool compress_file(const std::string& input_filepath, const std::string& output_filepath,
                   const std::string& algorithm, int level) {
    return logged("Compressed", "compressing", input_filepath, output_filepath, algorithm, [&] {
        const std::optional<Compression> compression = compression_named(algorithm);
        // Caught by logged: for an unknown name "foo" the record ends in "Unsupported compression
        // algorithm: foo" and the function returns false, before the input is opened.
        if (!compression) throw CodecError("Unsupported compression algorithm: " + algorithm);
        FileReader input(input_filepath);
        GzipHeaderInfo header;
        header.file_name = std::filesystem::path(output_filepath).filename().string();
        // The output is staged beside its target and renamed over it only when complete, so a
        // failure leaves no partial file and any earlier output untouched.
        std::optional<StagedFile> output;
        // The output is still empty here, so if make_encoder throws, nothing has been staged. The
        // callback dereferences it, which is valid only after the emplace below; data must not be
        // written to the encoder earlier.
        auto encoder = make_encoder(
            *compression, level,
            [&output](const unsigned char* data, std::size_t size) { output->write(data, size); },
            header);
        output.emplace(output_filepath);
        copy_chunks(input, [&](const unsigned char* data, std::size_t size) {
            encoder->write(data, size);
        });
        // Lets the encoder pass on what it still holds; committing first would leave the end of
        // the data out of the result.
        encoder->finish();
        output->commit();
    });
}

bool decompress_file(const std::string& input_filepath, const std::string& output_filepath,
                     const std::string& algorithm) {
    return logged("Decompressed", "decompressing", input_filepath, output_filepath, algorithm, [&] {
        const std::optional<Compression> compression = compression_named(algorithm);
        if (!compression) throw CodecError("Unsupported decompression algorithm: " + algorithm);
        FileReader input(input_filepath);
        StagedFile output(output_filepath);
        auto decoder = make_decoder(
            *compression,
            [&output](const unsigned char* data, std::size_t size) { output.write(data, size); });
        copy_chunks(input, [&](const unsigned char* data, std::size_t size) {
            decoder->write(data, size);
        });
        // If finishing throws, the commit below is not reached and the target is not replaced.
        decoder->finish();
        output.commit();
    });
}

}  // namespace orvane::testing
