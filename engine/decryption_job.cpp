#include <filesystem>
#include <memory>
#include <optional>

#include "engine/batch.h"
#include "engine/batch_loop.h"
#include "engine/chunk_pipeline.h"
#include "engine/codecs.h"
#include "engine/job_guards.h"
#include "engine/job_paths.h"
#include "engine/key_reader.h"
#include "engine/payload.h"
#include "engine/sidecar.h"
#include "engine/stream_watch.h"
#include "foundation/localization.h"
#include "foundation/logger.h"
#include "support/file_io.h"
#include "support/ordered_prefetcher.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

bool ends_with(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What can be worked out about a payload before its turn: its sidecar and, for password pairs,
// the key derived from the sidecar's salt.
struct PreparedPayload {
    bool has_sidecar = false;
    std::optional<SidecarView> sidecar;
    std::string sidecar_error;
    std::optional<SecretBytes> derived_key;
};

PreparedPayload prepare(const ListedInput& input, std::string_view password) {
    PreparedPayload prepared;
    if (!input.problem.empty()) return prepared;
    try {
        prepared.sidecar = read_sidecar_file(input.path + ".meta");
        prepared.has_sidecar = prepared.sidecar.has_value();
    } catch (const std::exception& e) {
        prepared.has_sidecar = true;
        prepared.sidecar_error = e.what();
        return prepared;
    }
    if (!prepared.sidecar) return prepared;
    const SidecarView& sidecar = *prepared.sidecar;
    if (password.empty() || sidecar.key_source != KeySource::Password || !sidecar.iv.present() ||
        !sidecar.tag.present()) {
        return prepared;
    }
    try {
        const SecretBytes salt = sidecar.salt_or_wrapped_key.decode();
        prepared.derived_key = derive_password_key(password, salt.data(), salt.size());
    } catch (const std::exception&) {
        // Left to the payload's own turn, which reports the failure in order.
    }
    return prepared;
}

// Folders made for one output, removed again unless the output was committed.
class CreatedFolders {
public:
    explicit CreatedFolders(const fs::path& folder) : created_(create_folders(folder)) {}
    ~CreatedFolders() {
        if (!keep_) remove_empty_folders(created_);
    }
    CreatedFolders(const CreatedFolders&) = delete;
    CreatedFolders& operator=(const CreatedFolders&) = delete;
    void keep() { keep_ = true; }

private:
    std::vector<fs::path> created_;
    bool keep_ = false;
};

// The streaming of one payload: opened, decompressed when its sidecar asks for it,
// fingerprinted when the sidecar holds a fingerprint, and written to the staged output.
class PayloadStreaming {
public:
    PayloadStreaming(const SidecarView& sidecar, FileReader& reader, PayloadOpener& opener,
                     StagedFile& output, StreamWatch& watch)
        : reader_(reader), opener_(opener), output_(output), watch_(watch) {
        if (sidecar.original_checksum) fingerprint_.emplace();
        if (sidecar.compression) start_decoder(*sidecar.compression);
    }

    // Streams the whole payload; throws AuthenticationError when its tag does not authenticate,
    // and only then a decompression failure: a wrong key must read as such, not as damaged
    // compression. Answers the fingerprint when the sidecar holds one to compare with.
    std::optional<std::string> run(const std::string& payload_path) {
        if (decoder_ || decompression_error_) {
            open_and_decompress();
        } else {
            open_as_read();
        }
        opener_.finish();
        finish_decompression();
        if (decompression_error_) {
            logger().error("Error decompressing file " + payload_path + ": " +
                           *decompression_error_);
            throw JobFailure("Decompression failed.");
        }
        if (!fingerprint_) return std::nullopt;
        return fingerprint_->hex_digest();
    }

private:
    void start_decoder(const std::string& algorithm) {
        try {
            decoder_ = make_decoder(algorithm, [this](const unsigned char* data, std::size_t size) {
                if (fingerprint_) fingerprint_->update(data, size);
                output_.write(data, size);
            });
            decoder_->set_interruption([this] { watch_.check_cancelled(); });
        } catch (const CodecError& e) {
            decompression_error_ = e.what();
        }
    }

    void open_as_read() {
        ChunkPipeline(reader_, &output_).run([&](unsigned char* data, std::size_t size) {
            watch_.advance(size);
            opener_.update(data, size, data);
            if (fingerprint_) fingerprint_->update(data, size);
        });
    }

    void open_and_decompress() {
        ChunkPipeline(reader_, nullptr).run([&](unsigned char* data, std::size_t size) {
            watch_.advance(size);
            opener_.update(data, size, data);
            if (decompression_error_) return;
            try {
                decoder_->write(data, size);
            } catch (const CodecError& e) {
                decompression_error_ = e.what();
            }
        });
    }

    void finish_decompression() {
        if (!decoder_ || decompression_error_) return;
        try {
            decoder_->finish();
        } catch (const CodecError& e) {
            decompression_error_ = e.what();
        }
    }

    FileReader& reader_;
    PayloadOpener& opener_;
    StagedFile& output_;
    StreamWatch& watch_;
    std::optional<Sha256> fingerprint_;
    std::unique_ptr<StreamDecoder> decoder_;
    std::optional<std::string> decompression_error_;
};

// Decrypts one payload into the mirrored output folder; answers its fingerprint when the sidecar
// holds one to compare with.
std::optional<std::string> decrypt_one(const BatchParams& params, const std::string& payload_path,
                                       const SidecarView& sidecar, const SecretBytes& key,
                                       const JobInputs& inputs, StaleTemporaries& stale,
                                       BatchReporter& reporter) {
    const std::string base = payload_path.substr(0, payload_path.size() - 4);
    const fs::path output_folder =
        mirrored_output_folder(params.input_path, payload_path, params.output_path);
    const fs::path output_path = output_folder / file_name_of(base);
    inputs.check_not_an_input(output_path);
    FileReader reader(payload_path);
    StreamWatch watch(reporter, reader.size());
    PayloadOpener opener(sidecar, key);

    CreatedFolders folders(output_folder);
    stale.remove_for(output_path);
    // Private until it is complete and authenticated: unverified plaintext is nobody else's.
    StagedFile output(output_path, 0600);
    std::optional<std::string> fingerprint =
        PayloadStreaming(sidecar, reader, opener, output, watch).run(payload_path);

    output.sync();
    std::error_code ignored;
    fs::permissions(output.temporary_path(), fs::perms(normal_file_mode()), ignored);
    output.commit();
    sync_directory(output_folder);
    folders.keep();
    return fingerprint;
}

// Tells the reporter whether the decrypted file matches the fingerprint its sidecar holds.
FileVerdict check_fingerprint(const std::string& name, const SidecarView& sidecar,
                              const std::optional<std::string>& fingerprint,
                              BatchReporter& reporter) {
    if (!sidecar.original_checksum) return FileVerdict::Succeeded;
    const auto values = CatalogueArgs{{"filename", name}};
    if (fingerprint == *sidecar.original_checksum) {
        logger().info(loc().get_string("checksum_verified", values));
        reporter.on_checksum_verified(name);
        return FileVerdict::Succeeded;
    }
    logger().warning(loc().get_string("checksum_mismatch", values));
    reporter.on_checksum_mismatch(name);
    return FileVerdict::ChecksumMismatch;
}

// The payloads at the input path (and the folders that could not be read, which fail in their
// turn), and every input of the job, which no output may replace.
struct ListedPayloads {
    std::vector<ListedInput> payloads;
    JobInputs inputs;
};

ListedPayloads list_payloads(const std::string& input_path) {
    ListedPayloads listed;
    for (auto& input : list_job_inputs(input_path)) {
        listed.inputs.add(input.path);
        if (ends_with(input.path, ".enc") || input.unreadable_folder) {
            listed.payloads.push_back(std::move(input));
        }
    }
    return listed;
}

std::optional<KeyMaterial> load_decryption_key(const BatchParams& params,
                                               UnusableKeyFile unusable_key_file) {
    if (params.key_source != "file") return std::nullopt;
    try {
        KeyMaterial material = load_key_from_file(std::string(params.password_or_key_file.view()));
        if (unusable_key_file == UnusableKeyFile::RefuseBeforeStart) {
            check_for_decryption(material);
        }
        return material;
    } catch (const std::exception& e) {
        throw KeyFileError(e.what());
    }
}

}  // namespace

BatchOutcome run_batch_decryption(const BatchParams& params, BatchReporter& reporter,
                                  UnusableKeyFile unusable_key_file) {
    ListedPayloads listed = list_payloads(params.input_path);
    const std::vector<ListedInput>& payloads = listed.payloads;
    StaleTemporaries stale;
    if (payloads.empty()) {
        return report_no_files(params.input_path, !input_exists(params.input_path), reporter);
    }
    const std::optional<KeyMaterial> material = load_decryption_key(params, unusable_key_file);

    // The password text is passed whatever the key source: a key-file job opens password pairs
    // with the key file's path. Derivations run ahead on every core.
    const SecretString& password = params.password_or_key_file;
    OrderedPrefetcher<PreparedPayload> prepared_payloads(
        payloads.size(), [&](std::size_t i) { return prepare(payloads[i], password.view()); },
        password.empty() ? 0 : derivation_workers(), kKeysAhead);

    return run_per_file(
        payloads, reporter, "decrypted", [&](std::size_t index, const std::string& payload_path) {
            const PreparedPayload prepared = prepared_payloads.take(index);
            const std::string name = file_name_of(payload_path);
            if (!prepared.has_sidecar) {
                logger().warning("Metadata file not found for " + name + ". Skipping.");
                return FileVerdict::Skipped;
            }
            if (!prepared.sidecar) throw JobFailure(prepared.sidecar_error);
            const SidecarView& sidecar = *prepared.sidecar;
            sidecar.require_nonce_and_tag();
            const SecretBytes key =
                open_key(sidecar, password.view(), material ? &*material : nullptr,
                         prepared.derived_key ? &*prepared.derived_key : nullptr);
            const std::optional<std::string> fingerprint =
                decrypt_one(params, payload_path, sidecar, key, listed.inputs, stale, reporter);
            return check_fingerprint(name, sidecar, fingerprint, reporter);
        });
}

}  // namespace orvane
