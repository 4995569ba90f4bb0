#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/batch.h"
#include "file_compression.h"
#include "format/format2_keys.h"
#include "format/sidecar.h"
#include "job_fixtures.h"
#include "recording_reporter.h"
#include "support/base64.h"
#include "test_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::random_content;
using testing::read_file;
using testing::RecordingReporter;
using testing::summary_of;
using testing::TempDir;
using testing::write_file;

// Damages the pair the moment it is committed, before the job checks it: the check must open
// what is on disk, not what the job still holds in memory.
class DamagingReporter : public RecordingReporter {
public:
    explicit DamagingReporter(std::function<void(const fs::path& payload)> damage)
        : damage_(std::move(damage)) {}
    void on_file_output(const std::string& path) override {
        damage_(path);
        RecordingReporter::on_file_output(path);
    }

private:
    std::function<void(const fs::path&)> damage_;
};

const std::string kKey(32, 'k');

BatchParams job(const fs::path& input, const fs::path& output, const std::string& key_source,
                const std::string& secret, int format) {
    return testing::job_params(input, output, key_source, secret, "AES-256-GCM", format);
}

// Compressible text over a few format 2 chunks.
std::string sample_text() {
    std::string text;
    for (int i = 0; text.size() < (5u << 20) / 2; ++i) {
        text += "line " + std::to_string(i * 7919 % 100003) + " of a sample\n";
    }
    return text;
}

nlohmann::ordered_json read_json(const fs::path& path) {
    return nlohmann::ordered_json::parse(read_file(path));
}

void write_json(const fs::path& path, const nlohmann::ordered_json& json) {
    write_file(path, json.dump(4));
}

std::string flipped(std::string text) {
    text[3] = text[3] == 'A' ? 'B' : 'A';
    return text;
}

// Runs a key-file job with gzip and removal of the original on one file, damaging its pair
// between commit and check.
class CheckBeforeRemoval : public ::testing::Test {
protected:
    void SetUp() override { write_file(key, base64_encode(kKey) + "\n"); }

    BatchOutcome encrypt_damaged(int format, const std::function<void(const fs::path&)>& damage,
                                 RecordingReporter** seen = nullptr) {
        write_file(original, content);
        BatchParams params = job(original, dir / "enc", "file", key.string(), format);
        params.compression = Compression::Gzip;
        params.delete_original = true;
        params.secure_shredding_passes = 1;
        reporter_ = std::make_unique<DamagingReporter>(damage);
        if (seen) *seen = reporter_.get();
        return run_batch_encryption(params, *reporter_);
    }

    void expect_kept(const BatchOutcome& outcome, const std::string& what) {
        EXPECT_EQ(summary_of(outcome), "0 ok, 1 failed") << what;
        ASSERT_EQ(outcome.failed.size(), 1u) << what;
        EXPECT_EQ(outcome.failed[0].code, FileReason::VerifyFailed) << what;
        EXPECT_EQ(outcome.failed[0].reason,
                  "The written payload did not verify; the original file was kept.")
            << what;
        EXPECT_EQ(read_file(original), content) << what;
    }

    // Seals `stream` as a gzip payload under the job's key, as a faulty compressor would have
    // sealed it, and puts that pair where the job committed its own.
    void seal_as_compressed(const fs::path& payload, const std::string& stream, int format) {
        const fs::path decoy_dir = dir / "decoy" / std::to_string(format);
        write_file(decoy_dir / "in" / "d", stream);
        RecordingReporter reporter;
        ASSERT_EQ(
            summary_of(run_batch_encryption(
                job(decoy_dir / "in", decoy_dir / "enc", "file", key.string(), format), reporter)),
            "1 ok");
        nlohmann::ordered_json sidecar = read_json(decoy_dir / "enc" / "d.enc.meta");
        sidecar["compression"] = "Gzip";
        if (format == 2) {
            // The header MAC over the edited sidecar, under the key file's key and the decoy's
            // file nonce.
            const SidecarView view = parse_sidecar_text(sidecar.dump());
            const SecretBytes nonce = view.iv.decode();
            const Format2Keys keys = derive_format2_keys(SecretBytes(kKey.begin(), kKey.end()),
                                                         nonce.data(), nonce.size());
            const auto mac = hmac_sha256(keys.header, view.header_mac_text);
            sidecar["tag"] = base64_encode(mac.data(), mac.size());
        }
        fs::copy_file(decoy_dir / "enc" / "d.enc", payload, fs::copy_options::overwrite_existing);
        write_json(payload.string() + ".meta", sidecar);
    }

    TempDir dir;
    const fs::path key = dir / "job.key";
    const fs::path original = dir / "in" / "a.txt";
    const std::string content = sample_text();

private:
    std::unique_ptr<DamagingReporter> reporter_;
};

TEST_F(CheckBeforeRemoval, ASidecarDamagedOnDiskKeepsTheOriginal) {
    using Edit = std::function<void(const fs::path& sidecar)>;
    const auto edit_member = [](const char* member,
                                std::function<void(nlohmann::ordered_json&)> change) {
        return [member, change](const fs::path& sidecar) {
            nlohmann::ordered_json json = read_json(sidecar);
            change(json[member]);
            write_json(sidecar, json);
        };
    };
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"tag", edit_member("tag", [](auto& v) { v = flipped(v); })},
        {"iv", edit_member("iv", [](auto& v) { v = flipped(v); })},
        // Format 1 then decompresses with the wrong codec; format 2 fails its MAC.
        {"compression", edit_member("compression", [](auto& v) { v = "Bzip2"; })},
        {"no compression", edit_member("compression", [](auto& v) { v = nullptr; })},
        {"torn", [](const fs::path& p) { write_file(p, read_file(p).substr(0, 40)); }},
        {"gone", [](const fs::path& p) { fs::remove(p); }},
    };
    for (const int format : {1, 2}) {
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + ", format " + std::to_string(format);
            fs::remove_all(dir / "enc");
            expect_kept(
                encrypt_damaged(
                    format, [&](const fs::path& payload) { c.edit(payload.string() + ".meta"); }),
                what);
        }
    }
}

TEST_F(CheckBeforeRemoval, ADamagedCompressedStreamKeepsTheOriginal) {
    TempDir scratch;
    write_file(scratch / "plain", content);
    ASSERT_TRUE(
        testing::compress_file((scratch / "plain").string(), (scratch / "gz").string(), "Gzip"));
    std::string torn = read_file(scratch / "gz");
    torn[torn.size() / 2] ^= 0x20;
    // A stream that decompresses cleanly, to other bytes: only the comparison with the original
    // can tell.
    std::string other = content;
    other[other.size() / 3] ^= 1;
    write_file(scratch / "other", other);
    ASSERT_TRUE(testing::compress_file((scratch / "other").string(),
                                       (scratch / "other.gz").string(), "Gzip"));
    const struct {
        const char* what;
        std::string stream;
    } cases[] = {{"a flipped byte", torn},
                 {"another file's stream", read_file(scratch / "other.gz")}};
    for (const int format : {1, 2}) {
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + ", format " + std::to_string(format);
            fs::remove_all(dir / "enc");
            expect_kept(encrypt_damaged(format,
                                        [&](const fs::path& payload) {
                                            seal_as_compressed(payload, c.stream, format);
                                        }),
                        what);
        }
    }
    // The untouched stream, sealed the same way, opens to the original: the original goes.
    fs::remove_all(dir / "enc");
    const std::string good = read_file(scratch / "gz");
    EXPECT_EQ(summary_of(encrypt_damaged(
                  2, [&](const fs::path& payload) { seal_as_compressed(payload, good, 2); })),
              "1 ok");
    EXPECT_FALSE(fs::exists(original));
}

// A password pair whose sidecar names a salt that is not the job's opens with the key that salt
// gives, as decryption would open it: the original goes only when that gives back its bytes.
TEST(CheckBeforeRemovalKeys, ASidecarWithAnotherSaltIsOpenedByItsOwnSalt) {
    TempDir dir;
    const std::string content = random_content(300000);
    for (const int format : {1, 2}) {
        const std::string suffix = std::to_string(format);
        // Pairs of the same bytes and of other bytes, sealed by another job with the same
        // password.
        write_file(dir / ("same" + suffix) / "a.bin", content);
        write_file(dir / ("other" + suffix) / "a.bin", random_content(300000));
        for (const char* source : {"same", "other"}) {
            RecordingReporter reporter;
            ASSERT_EQ(summary_of(run_batch_encryption(
                          job(dir / (source + suffix), dir / (source + suffix + "-enc"), "password",
                              "hunter2", format),
                          reporter)),
                      "1 ok");
        }
        for (const char* source : {"same", "other"}) {
            const fs::path original = dir / ("in" + suffix + source) / "a.bin";
            write_file(original, content);
            BatchParams params =
                job(original, dir / ("enc" + suffix + source), "password", "hunter2", format);
            params.delete_original = true;
            const fs::path replacement = dir / (source + suffix + "-enc") / "a.bin.enc";
            DamagingReporter reporter([&](const fs::path& payload) {
                fs::copy_file(replacement, payload, fs::copy_options::overwrite_existing);
                fs::copy_file(replacement.string() + ".meta", payload.string() + ".meta",
                              fs::copy_options::overwrite_existing);
            });
            const BatchOutcome outcome = run_batch_encryption(params, reporter);
            const std::string what = std::string(source) + ", format " + suffix;
            if (std::string(source) == "same") {
                EXPECT_EQ(summary_of(outcome), "1 ok") << what;
                EXPECT_FALSE(fs::exists(original)) << what;
            } else {
                EXPECT_EQ(summary_of(outcome), "0 ok, 1 failed") << what;
                EXPECT_EQ(reporter.reasons, std::vector<FileReason>{FileReason::VerifyFailed});
                EXPECT_EQ(read_file(original), content) << what;
            }
        }
    }
}

// The check reads the cancellation between chunks: a job cancelled while it checks keeps the
// original and its committed pair, and stops as cancelled.
TEST_F(CheckBeforeRemoval, ACancellationDuringTheCheckKeepsTheOriginal) {
    RecordingReporter* reporter = nullptr;
    bool committed = false;
    const BatchOutcome outcome = encrypt_damaged(
        2,
        [&](const fs::path&) {
            committed = true;
            reporter->cancel_after_checks = 0;
        },
        &reporter);
    EXPECT_TRUE(committed);
    EXPECT_EQ(summary_of(outcome), "0 ok, cancelled");
    EXPECT_EQ(read_file(original), content);
}

}  // namespace
}  // namespace orvane
