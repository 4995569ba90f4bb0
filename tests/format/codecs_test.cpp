/*
 * Checks the streaming gzip, bzip2 and LZMA codecs against each other's direction and against the
 * command-line tools of the same formats. A name goes through compression_named() to
 * make_encoder() or make_decoder(); the stream then takes input through write(), passes output to
 * a sink as it arises, and needs finish() to write or check the ending. encode() and decode() wrap
 * that sequence for whole strings, while the later tests drive streams directly to watch piece
 * sizes, progress and interruption. gzip, bzip2 and xz have to be on the PATH.
 */
#include "format/codecs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>

#include "test_support.h"

namespace orvane {
namespace {

using testing::read_file;
using testing::run_process;
using testing::TempDir;
using testing::write_file;

const char* const ALGORITHMS[] = {"Gzip", "Bzip2", "LZMA"};

// The compression a sidecar's name stands for.
Compression named(std::string_view name) {
    const std::optional<Compression> compression = compression_named(name);
    // ADD_FAILURE lets the function go on; the fatal ASSERT macros cannot be used where a value is
    // returned. The fallback to Gzip below then keeps an unknown name from reading an empty
    // optional, in a test that has already failed.
    if (!compression) ADD_FAILURE() << name << " names no compression";
    return compression.value_or(Compression::Gzip);
}

// Points into the string without copying: the pointer is valid as long as the text lives
// unchanged, and the length has to be passed separately.
const unsigned char* bytes_of(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Finds a command-line tool on the PATH (run_process takes a full path).
std::string tool(const std::string& name) {
    std::istringstream dirs(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const auto candidate = std::filesystem::path(dir) / name;
        if (std::filesystem::exists(candidate)) return candidate.string();
    }
    ADD_FAILURE() << name << " not found on the PATH";
    return name;
}

std::string standard_tool_for(const std::string& algorithm) {
    if (algorithm == "Gzip") return tool("gzip");
    if (algorithm == "Bzip2") return tool("bzip2");
    // Whatever is not one of the two names above goes to xz, so a fourth algorithm would need a
    // line of its own.
    return tool("xz");
}

// Compressible text with some noise, so every codec has real work to do.
std::string sample_content(std::size_t size) {
    std::string out;
    out.reserve(size);
    const std::string noise = testing::random_content(4096);
    for (std::size_t i = 0; out.size() < size; ++i) {
        out += "line " + std::to_string(i) + " of the sample ";
        // The offset is at most 3999, so 20 bytes from there end by 4019 and stay within the 4096
        // bytes of noise. The step of 37 gives neighbouring lines different pieces.
        out += noise.substr((i * 37) % 4000, 20);
        out += '\n';
    }
    out.resize(size);
    return out;
}

// Without header information a gzip stream stores no name and takes the current time, so two such
// results for the same data may differ in their time field.
std::string encode(const std::string& algorithm, int level, const std::string& data,
                   const GzipHeaderInfo& header = {}) {
    std::string out;
    auto encoder = make_encoder(
        named(algorithm), level,
        [&](const unsigned char* p, std::size_t n) {
            out.append(reinterpret_cast<const char*>(p), n);
        },
        header);
    encoder->write(bytes_of(data), data.size());
    encoder->finish();
    return out;
}

// Feeds the input in pieces of `piece` bytes.
std::string decode(const std::string& algorithm, const std::string& data,
                   std::size_t piece = 100000) {
    std::string out;
    auto decoder = make_decoder(named(algorithm), [&](const unsigned char* p, std::size_t n) {
        out.append(reinterpret_cast<const char*>(p), n);
    });
    // Empty input never enters the loop, so finish() alone has to report that there was no stream.
    for (std::size_t at = 0; at < data.size(); at += piece) {
        decoder->write(bytes_of(data) + at, std::min(piece, data.size() - at));
    }
    decoder->finish();
    return out;
}

TEST(Codecs, SupportedNamesAreExactAndCaseSensitive) {
    for (const char* name : ALGORITHMS) {
        const std::optional<Compression> compression = compression_named(name);
        ASSERT_TRUE(compression) << name;
        EXPECT_EQ(compression_name(*compression), name);
    }
    EXPECT_EQ(compression_name(Compression::None), std::nullopt);
    for (const char* name :
         {"gzip", "GZIP", "bzip2", "lzma", "Xz", "", "No Compression", "None", "Gzip "}) {
        EXPECT_EQ(compression_named(name), std::nullopt) << name;
    }
}

TEST(Codecs, LevelsTheFormatRefusesThrow) {
    // -1 picks the default and 9 is the highest level. Zero is valid for gzip, where it means
    // stored blocks, but not for bzip2.
    const struct {
        const char* algorithm;
        int level;
    } cases[] = {{"Gzip", 10},  {"Gzip", -2}, {"Bzip2", 0},
                 {"Bzip2", 10}, {"LZMA", 10}, {"LZMA", -2}};
    for (const auto& c : cases) {
        try {
            make_encoder(named(c.algorithm), c.level, [](const unsigned char*, std::size_t) {});
            ADD_FAILURE() << c.algorithm << " level " << c.level << " accepted";
        } catch (const CodecError& e) {
            EXPECT_NE(std::string(e.what()).find(std::to_string(c.level)), std::string::npos)
                << e.what();
        }
    }
}

TEST(Codecs, StandardToolsReadOurOutput) {
    TempDir dir;
    // Empty, one byte, compressible and incompressible input; the last makes the codecs handle
    // data that does not shrink.
    const std::string contents[] = {"", "x", sample_content(300000),
                                    testing::random_content(70000)};
    for (const char* algorithm : ALGORITHMS) {
        for (int level : {-1, 1}) {
            for (const auto& content : contents) {
                const auto file = dir / "data.compressed";
                write_file(file, encode(algorithm, level, content));
                const auto result =
                    run_process({standard_tool_for(algorithm), "-dc", file.string()});
                EXPECT_EQ(result.status, 0) << algorithm << ": " << result.err;
                // EXPECT_TRUE on a comparison instead of EXPECT_EQ, so a failure does not print
                // hundreds of kilobytes.
                EXPECT_TRUE(result.out == content)
                    << algorithm << " level " << level << ", " << content.size() << " bytes";
            }
        }
    }
}

TEST(Codecs, WeReadStandardToolOutputIncludingConcatenationsAndLzmaAlone) {
    TempDir dir;
    const std::string first = sample_content(150000);
    const std::string second = "and a second part\n";
    write_file(dir / "first", first);
    write_file(dir / "second", second);
    auto run = [&](std::vector<std::string> argv) {
        const auto result = run_process(argv);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    };
    // Concatenated streams are valid in these formats and decode to the joined contents, so a
    // decoder must not stop at the first stream's end. The last case uses the older lzma
    // container, which has no signature; it goes by the same name LZMA and has to be recognised
    // from the data.
    const struct {
        const char* algorithm;
        std::string compressed;
        std::string expected;
    } cases[] = {
        {"Gzip", run({tool("gzip"), "-c", (dir / "first").string()}), first},
        {"Gzip",
         run({tool("gzip"), "-c", (dir / "first").string()}) +
             run({tool("gzip"), "-c", (dir / "second").string()}),
         first + second},
        // Zero bytes after the last member are padding, not data.
        {"Gzip", run({tool("gzip"), "-c", (dir / "second").string()}) + std::string(7, '\0'),
         second},
        {"Bzip2",
         run({tool("bzip2"), "-c", (dir / "first").string()}) +
             run({tool("bzip2"), "-c", (dir / "second").string()}),
         first + second},
        {"LZMA",
         run({tool("xz"), "-c", (dir / "first").string()}) +
             run({tool("xz"), "-c", (dir / "second").string()}),
         first + second},
        {"LZMA", run({tool("xz"), "--format=lzma", "-c", (dir / "first").string()}), first},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(decode(c.algorithm, c.compressed) == c.expected) << c.algorithm;
        // One byte at a time crosses every header, member and stream boundary mid-way.
        EXPECT_TRUE(decode(c.algorithm, c.compressed, 1) == c.expected) << c.algorithm;
    }
}

TEST(Codecs, EmptyInputRoundTrips) {
    for (const char* algorithm : ALGORITHMS) {
        const std::string compressed = encode(algorithm, -1, "");
        // Even empty content has a header and an ending, which is how the decoder tells an empty
        // stream from a missing one.
        EXPECT_FALSE(compressed.empty()) << algorithm;
        EXPECT_EQ(decode(algorithm, compressed), "") << algorithm;
    }
}

TEST(Codecs, GzipHeaderFields) {
    // Flag 0x08 means that a file name follows the fixed header. The xfl byte is 2 for the
    // strongest level, 4 for the fastest and 0 for the others here; -1 gives 2 because the default
    // is level 9. Names are stored in Latin-1, so the UTF-8 bytes c3 a9 become the single byte e9,
    // and a name that cannot be converted is left out with its flag cleared.
    const struct {
        int level;
        std::string name;
        unsigned char flags;
        unsigned char xfl;
        std::string stored_name;
    } cases[] = {
        {9, "archive.gz", 0x08, 2, "archive.gz"},
        {-1, "archive.gz", 0x08, 2, "archive.gz"},
        {1, "", 0x00, 4, ""},
        {6, "", 0x00, 0, ""},
        {0, "", 0x00, 0, ""},
        {5, "caf\xc3\xa9.gz", 0x08, 0, "caf\xe9.gz"},             // Latin-1 fits
        {5, "\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb.gz", 0x00, 0, ""},  // Cyrillic does not
        {5, "bad\xff.gz", 0x00, 0, ""},                           // not UTF-8 at all
    };
    for (const auto& c : cases) {
        const std::string out = encode("Gzip", c.level, "payload", {c.name, 0x01020304});
        // The header takes 10 bytes and the closing checksum and length take 8, so a shorter
        // result cannot be a gzip stream. Stopping here also keeps the indexing below within
        // bounds.
        ASSERT_GE(out.size(), 18u);
        const auto at = [&](std::size_t i) { return static_cast<unsigned char>(out[i]); };
        EXPECT_EQ(at(0), 0x1F);
        EXPECT_EQ(at(1), 0x8B);
        EXPECT_EQ(at(2), 8) << "deflate";
        EXPECT_EQ(at(3), c.flags) << c.name;
        EXPECT_EQ(out.substr(4, 4), "\x04\x03\x02\x01") << "mtime, little-endian";
        EXPECT_EQ(at(8), c.xfl) << "level " << c.level;
        EXPECT_EQ(at(9), 255) << "operating system";
        if (c.flags & 0x08) {
            // Adding the character '\0' appends the terminator that ends the stored name; adding
            // the string literal "\0" would append nothing.
            EXPECT_EQ(out.substr(10, c.stored_name.size() + 1), c.stored_name + '\0');
        }
    }
}

TEST(Codecs, GzipHeaderCarriesTheTimeOfCompression) {
    const auto before = static_cast<std::uint32_t>(std::time(nullptr));
    const std::string out = encode("Gzip", -1, "payload");
    const auto after = static_cast<std::uint32_t>(std::time(nullptr));
    std::uint32_t mtime = 0;
    // Starts with the highest byte: for 04 03 02 01 the value grows from 0x01 through 0x0102 to
    // 0x01020304.
    for (int i = 3; i >= 0; --i) mtime = (mtime << 8) | static_cast<unsigned char>(out[4 + i]);
    EXPECT_GE(mtime, before);
    EXPECT_LE(mtime, after);
}

TEST(Codecs, DefaultLevelMatchesTheFormatsDefault) {
    const std::string data = sample_content(200000);
    // A fixed name and time, because gzip outputs can match byte for byte only if their headers
    // agree.
    const GzipHeaderInfo header{"same.gz", 1700000000};
    EXPECT_EQ(encode("Gzip", -1, data, header), encode("Gzip", 9, data, header));
    EXPECT_NE(encode("Gzip", -1, data, header), encode("Gzip", 6, data, header));
    EXPECT_EQ(encode("Bzip2", -1, data).substr(0, 4), "BZh9");
    EXPECT_EQ(encode("Bzip2", 1, data).substr(0, 4), "BZh1");
    EXPECT_EQ(encode("LZMA", -1, data), encode("LZMA", 6, data));
}

TEST(Codecs, LzmaWritesAnXzContainerWithCrc64AndOneLzma2Filter) {
    TempDir dir;
    write_file(dir / "data.xz", encode("LZMA", -1, sample_content(10000)));
    // --robot gives tab-separated rows that start with their kind, and -vv adds a row for every
    // block with its filter chain in the last column.
    const auto result =
        run_process({tool("xz"), "--robot", "--list", "-vv", (dir / "data.xz").string()});
    ASSERT_EQ(result.status, 0) << result.err;
    std::size_t blocks = 0;
    for (const auto& line : testing::lines_of(result.out)) {
        if (line.rfind("stream\t", 0) == 0) {
            EXPECT_NE(line.find("\tCRC64\t"), std::string::npos) << line;
        }
        if (line.rfind("block\t", 0) == 0) {
            ++blocks;
            EXPECT_NE(line.find("\tCRC64\t"), std::string::npos) << line;
            EXPECT_EQ(line.substr(line.rfind('\t') + 1), "--lzma2=dict=8MiB") << line;
        }
    }
    EXPECT_EQ(blocks, 1u) << result.out;
}

TEST(Codecs, GzipLevelZeroWritesStoredBlocks) {
    TempDir dir;
    const std::string data = testing::random_content(100000);
    const std::string out = encode("Gzip", 0, data);
    // Stored blocks only add a few bytes per block to the data itself.
    EXPECT_GT(out.size(), data.size());
    // A stored block holds at most 65535 bytes behind about 5 bytes of framing, so 100000 bytes
    // need at least two. With the 10-byte header and 8-byte trailer that adds about 28 bytes, well
    // under the 100 allowed.
    EXPECT_LT(out.size(), data.size() + 100);
    // First block header after the 10-byte gzip header: BTYPE bits 00 mean "stored".
    EXPECT_EQ(static_cast<unsigned char>(out[10]) & 0x06, 0);
    write_file(dir / "stored.gz", out);
    const auto result = run_process({tool("gzip"), "-dc", (dir / "stored.gz").string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out == data);
}

// Throws or not, whatever part of decoding notices the fault.
bool decoding_fails(const std::string& algorithm, const std::string& data) {
    try {
        decode(algorithm, data);
        return false;
    } catch (const CodecError&) {
        // Other exception types pass through and fail the test: damage has to be reported as
        // CodecError.
        return true;
    }
}

TEST(Codecs, DamagedTruncatedOrForeignInputFails) {
    const std::string data = sample_content(100000);
    for (const char* algorithm : ALGORITHMS) {
        const std::string good = encode(algorithm, -1, data);
        const std::string other =
            encode(std::string(algorithm) == "Gzip" ? "Bzip2" : "Gzip", -1, data);
        std::string flipped = good;
        flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
        std::string bad_check = good;
        // Ten bytes from the end lies in the checksum of the 12-byte xz footer, in the end marker
        // of bzip2, and two bytes before the 8-byte gzip trailer.
        bad_check[bad_check.size() - 10] = static_cast<char>(bad_check[bad_check.size() - 10] ^ 1);
        const struct {
            const char* fault;
            std::string input;
        } cases[] = {
            {"empty", ""},
            {"header only", good.substr(0, 12)},
            {"last byte missing", good.substr(0, good.size() - 1)},
            {"cut in half", good.substr(0, good.size() / 2)},
            {"byte flipped in the middle", flipped},
            {"byte flipped near the end", bad_check},
            {"trailing garbage", good + "garbage"},
            {"another format", other},
            {"plain text", data},
        };
        // The undamaged stream has to decode first, or the failures below would prove nothing.
        ASSERT_EQ(decode(algorithm, good), data);
        for (const auto& c : cases) {
            EXPECT_TRUE(decoding_fails(algorithm, c.input)) << algorithm << ": " << c.fault;
        }
    }
}

// A LZMA-alone header asking for a 4 GiB dictionary is refused before the dictionary is
// allocated, rather than taking that memory.
TEST(Codecs, LzmaHeaderAskingForAHugeDictionaryIsRefused) {
    const std::string header = std::string("\x5d\xff\xff\xff\xff") + std::string(8, '\xff');
    try {
        decode("LZMA", header + std::string(32, '\0'));
        FAIL() << "decoded";
    } catch (const CodecError& e) {
        // The exact message tells the memory limit apart from errors about malformed or truncated
        // data.
        EXPECT_STREQ(e.what(), "LZMA: memory limit reached");
    }
}

TEST(Codecs, StreamsManyMegabytesInSmallPiecesWithBoundedOutputPieces) {
    const std::string data = sample_content(6 << 20) + testing::random_content(2 << 20);
    for (const char* algorithm : ALGORITHMS) {
        std::string restored;
        std::size_t largest_piece = 0;
        // Made before the encoder, whose sink writes into it, and therefore destroyed after it.
        auto decoder = make_decoder(named(algorithm), [&](const unsigned char* p, std::size_t n) {
            largest_piece = std::max(largest_piece, n);
            restored.append(reinterpret_cast<const char*>(p), n);
        });
        auto encoder =
            make_encoder(named(algorithm), 1, [&](const unsigned char* p, std::size_t n) {
                largest_piece = std::max(largest_piece, n);
                decoder->write(p, n);
            });
        // Uneven piece sizes, so no boundary lines up with the codecs' own buffers.
        std::size_t at = 0;
        for (std::size_t i = 0; at < data.size(); ++i) {
            // Sizes range from 1 to 9000: first 1, then 7920, then 6839, with the final piece cut
            // to what is left.
            const std::size_t n = std::min<std::size_t>(1 + (i * 7919) % 9000, data.size() - at);
            encoder->write(bytes_of(data) + at, n);
            at += n;
        }
        // The encoder has to finish first, since its last output still passes through the decoder.
        encoder->finish();
        decoder->finish();
        EXPECT_TRUE(restored == data) << algorithm;
        EXPECT_LE(largest_piece, CODEC_CHUNK_SIZE) << algorithm;
    }
}

// What an encoder says it has worked through never goes back, never runs ahead of what it was
// given, and is all of it once finished; it can be asked from the interruption too, as the
// encryption job does while the xz encoder's threads are busy.
TEST(Codecs, EncodersCountTheInputTheyHaveWorkedThrough) {
    const std::string data = sample_content(12 << 20);
    for (const char* algorithm : ALGORITHMS) {
        auto encoder = make_encoder(named(algorithm), 1, [](const unsigned char*, std::size_t) {});
        std::uint64_t given = 0;
        std::uint64_t seen = 0;
        bool went_back = false;
        bool ran_ahead = false;
        // Kept in flags that stay set, because this also runs from inside write() and finish(),
        // where one bad reading between good ones must not be lost.
        auto look = [&] {
            const std::uint64_t processed = encoder->input_processed();
            went_back = went_back || processed < seen;
            ran_ahead = ran_ahead || processed > given;
            seen = processed;
        };
        encoder->set_interruption(look);
        for (std::size_t at = 0; at < data.size(); at += 1 << 20) {
            const std::size_t n = std::min<std::size_t>(1 << 20, data.size() - at);
            // Raised before the write, because look() may run during it, when part of the new
            // slice already counts as processed.
            given += n;
            encoder->write(bytes_of(data) + at, n);
            look();
        }
        encoder->finish();
        look();
        EXPECT_FALSE(went_back) << algorithm;
        EXPECT_FALSE(ran_ahead) << algorithm;
        EXPECT_EQ(encoder->input_processed(), data.size()) << algorithm;
    }
}

// The interruption is asked all through one large write(), and through an encoder's finish()
// (the xz encoder's wait for its threads included). Its exception ends the call part-way, and the
// stream takes nothing more.
TEST(Codecs, InterruptionStopsALargeWriteOrAFinishPartWay) {
    // Unrelated to CodecError and the standard exceptions, so catching Stop proves that the
    // interruption's own exception came through unchanged.
    struct Stop {};
    const std::string data = sample_content(1 << 20);  // sixteen slices of input
    for (const char* algorithm : ALGORITHMS) {
        const std::string compressed = encode(algorithm, -1, data);
        struct Case {
            bool encoding;
            bool in_finish;
        };
        for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
            const std::string what = std::string(algorithm) +
                                     (c.encoding ? " encoder" : " decoder") +
                                     (c.in_finish ? ", finish" : ", write");
            std::size_t output = 0;
            auto sink = [&](const unsigned char*, std::size_t n) { output += n; };
            std::unique_ptr<StreamEncoder> encoder;
            std::unique_ptr<StreamDecoder> decoder;
            if (c.encoding) {
                encoder = make_encoder(named(algorithm), -1, sink);
            } else {
                decoder = make_decoder(named(algorithm), sink);
            }
            CodecStream& stream = c.encoding ? static_cast<CodecStream&>(*encoder)
                                             : static_cast<CodecStream&>(*decoder);
            const std::string& input = c.encoding ? data : compressed;
            auto write = [&](std::size_t size) {
                c.encoding ? encoder->write(bytes_of(input), size)
                           : decoder->write(bytes_of(input), size);
            };

            if (c.in_finish) {
                write(input.size());
                // Set after the whole input has gone in, so the first question that throws comes
                // from finish().
                stream.set_interruption([] { throw Stop{}; });
                EXPECT_THROW(encoder->finish(), Stop) << what;
            } else {
                int asked = 0;
                // Three questions pass and the fourth throws, so asked has to end at 4; a higher
                // count would mean that the call went on asking after the exception.
                stream.set_interruption([&] {
                    if (++asked > 3) throw Stop{};
                });
                EXPECT_THROW(write(input.size()), Stop) << what;
                EXPECT_EQ(asked, 4) << what;
                // Less output than a complete run shows that the call ended part-way. compressed
                // was made at the same level, so its size is the right measure for the encoder.
                EXPECT_LT(output, c.encoding ? compressed.size() : data.size()) << what;
            }
            // With the interruption removed, the CodecError has to come from the stream itself,
            // which refuses even one more byte after being cut off.
            stream.set_interruption({});
            EXPECT_THROW(write(1), CodecError) << what;
        }
    }
}
}  // namespace
}  // namespace orvane
