#include <openssl/crypto.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/batch.h"
#include "engine/batch_loop.h"
#include "engine/job_guards.h"
#include "engine/job_paths.h"
#include "engine/job_writes.h"
#include "engine/key_reader.h"
#include "engine/pair_opening.h"
#include "engine/shredder.h"
#include "engine/stream_watch.h"
#include "format/chunk_pipeline.h"
#include "format/chunked_aead.h"
#include "format/codecs.h"
#include "format/payload.h"
#include "format/sidecar.h"
#include "foundation/localization.h"
#include "foundation/logger.h"
#include "support/base64.h"
#include "support/file_io.h"
#include "support/ordered_prefetcher.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

KeyMaterial load_encryption_key(const std::string& key_file_path, int file_format,
                                std::string_view key_password) {
    KeyMaterial material;
    try {
        material = accept_for_encryption(load_key_from_file(
            key_file_path, file_format == 2 ? KeyFileFormats::Format2 : KeyFileFormats::Any,
            key_password));
        if (file_format == 2) check_format2_key(material);
    } catch (const KeyFileError&) {
        throw;
    } catch (const std::exception& e) {
        throw KeyFileError(e.what());
    }
    // A short RSA key still seals, so the files of an existing key go on working; the job warns
    // once.
    if (material.kind == KeyMaterial::Kind::RsaPublic) {
        const int bits = EVP_PKEY_get_bits(material.key.get());
        if (bits < 2048) {
            logger().warning("The RSA key in " + key_file_path + " has only " +
                             std::to_string(bits) +
                             " bits; a key of fewer than 2048 bits can be broken. Generate a new "
                             "key pair for new files.");
        }
    }
    return material;
}

// Shreds a file whose pair was verified, reading the cancellation between chunks. Cut short, the
// file is removed at once (it is no longer needed, and what is left of it must not stay around)
// and the job stops as cancelled. Answers false when the shredder failed.
bool shred_verified_file(const fs::path& path, int passes, const std::string& name,
                         BatchReporter& reporter) {
    switch (secure_delete_file(path.string(), passes,
                               [&reporter] { return reporter.is_cancelled(); })) {
        case ShredOutcome::Shredded:
            return true;
        case ShredOutcome::CutShort:
            logger().warning("Shredding of " + name +
                             " was cut short; the file was removed without its remaining passes.");
            throw JobCancelled{};
        case ShredOutcome::Failed:
            break;
    }
    return false;
}

JobFailure shredding_failed(const fs::path& left_at) {
    return JobFailure(
        "Secure shredding failed; what is left of the original is at '" + left_at.string() + "'.",
        FileReason::ShredFailed);
}

// Whether the file has names besides this one (the shredder checks again on what it opens).
bool has_other_links(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1;
}

void remove_original(const BatchParams& params, const std::string& file_path,
                     BatchReporter& reporter) {
    const bool shred = params.secure_shredding_passes > 0;
    reporter.on_file_status(loc().get_string(shred ? "file_shredding" : "file_deleting"));
    if (shred && has_other_links(file_path)) {
        // Left under its own name: the shredder only removes that name and warns by it, and
        // nothing is overwritten that a crash could leave damaged.
        if (!shred_verified_file(file_path, params.secure_shredding_passes, file_name_of(file_path),
                                 reporter)) {
            throw shredding_failed(file_path);
        }
        reporter.on_file_status(loc().get_string("deletion_complete"));
        return;
    }
    if (shred) {
        // Out of its name first: a crash while overwriting must never leave damaged bytes where
        // the original was, for a rerun to encrypt over the good pair.
        const fs::path aside = move_aside_for_shredding(file_path);
        if (!shred_verified_file(aside, params.secure_shredding_passes, file_name_of(file_path),
                                 reporter)) {
            throw shredding_failed(aside);
        }
    } else {
        std::error_code error;
        if (!fs::remove(file_path, error) || error) {
            throw JobFailure(FileError(error ? error.value() : ENOENT, file_path).what(),
                             FileReason::ShredFailed);
        }
    }
    reporter.on_file_status(loc().get_string(shred ? "shredding_complete" : "deletion_complete"));
}

// How one file's data (its content, or its compressed stream) is sealed into its payload, in
// either format, and what its sidecar gets for it.
class PayloadSealing {
public:
    // Sees each piece of the file as it is read, before it is sealed.
    using ReadObserver = std::function<void(const unsigned char* data, std::size_t size)>;

    virtual ~PayloadSealing() = default;
    // The file itself, read to its end.
    virtual void seal_as_read(FileReader& reader, const ReadObserver& seen) = 0;
    // The compressed stream, piece by piece.
    virtual void seal_and_write(const unsigned char* data, std::size_t size) = 0;
    virtual ContentFingerprint new_fingerprint() const = 0;
    // Ends the payload and completes the sidecar's fields for it.
    virtual void finish(SidecarFields& fields) = 0;
};

// One GCM message per file.
class Format1Sealing : public PayloadSealing {
public:
    Format1Sealing(const SealKey& key, StagedFile& payload, std::uint64_t limit, std::string name)
        : sealer_(key), payload_(payload), limit_(limit), name_(std::move(name)) {}

    // Each byte seals into one byte, in place, while a pipeline reads ahead and writes behind.
    void seal_as_read(FileReader& reader, const ReadObserver& seen) override {
        ChunkPipeline(reader, &payload_).run([&](unsigned char* data, std::size_t size) {
            seen(data, size);
            sealer_.update(data, size, data);
        });
    }
    // The compressed stream: its length shows only as it comes, so it is held to the limit here.
    void seal_and_write(const unsigned char* data, std::size_t size) override {
        sealed_total_ += size;
        if (sealed_total_ > limit_) throw too_large_for_format1(name_);
        if (sealed_.size() < size) sealed_.resize(size);
        sealer_.update(data, size, sealed_.data());
        payload_.write(sealed_.data(), size);
    }
    ContentFingerprint new_fingerprint() const override { return ContentFingerprint(); }
    void finish(SidecarFields& fields) override {
        fields.iv = sealer_.iv();
        fields.tag = sealer_.finish();
    }

private:
    PayloadSealer sealer_;
    StagedFile& payload_;
    std::uint64_t limit_;
    std::string name_;
    std::uint64_t sealed_total_ = 0;
    std::vector<unsigned char> sealed_;
};

// Chunks sealed on every core under keys of the file's own, and a MAC over the sidecar.
class Format2Sealing : public PayloadSealing {
public:
    Format2Sealing(const SealKey& key, ByteSink payload, unsigned workers = chunk_workers())
        : nonce_(random_bytes(kFormat2FileNonceSize)),
          keys_(derive_format2_keys(key.key, nonce_.data(), nonce_.size())),
          chunks_(keys_.payload, kFormat2ChunkSize, std::move(payload), workers) {}

    // The file is read straight into the chunks the sealer works on.
    void seal_as_read(FileReader& reader, const ReadObserver& seen) override {
        chunks_.update_from([&](unsigned char* buffer, std::size_t room) {
            const std::size_t size = reader.read(buffer, room);
            if (size > 0) seen(buffer, size);
            return size;
        });
    }
    void seal_and_write(const unsigned char* data, std::size_t size) override {
        chunks_.update(data, size);
    }
    ContentFingerprint new_fingerprint() const override {
        return ContentFingerprint(keys_.fingerprint);
    }
    void finish(SidecarFields& fields) override {
        chunks_.finish();
        fields.format = 2;
        fields.chunk_size = kFormat2ChunkSize;
        fields.iv = base64_encode(nonce_);
        const auto mac = hmac_sha256(keys_.header, header_mac_text(fields));
        fields.tag = base64_encode(mac.data(), mac.size());
    }

private:
    Bytes nonce_;
    Format2Keys keys_;
    ChunkSealer chunks_;
};

// The streaming of one file: read, fingerprinted when asked, hashed when the original is to go
// (what its pair opens to is compared with that), compressed when asked, sealed and written to
// the staged payload.
class FileSealing {
public:
    FileSealing(const BatchParams& params, const std::string& file_path, FileReader& reader,
                PayloadSealing& sealing, StreamWatch& watch)
        : params_(params),
          file_path_(file_path),
          reader_(reader),
          sealing_(sealing),
          watch_(watch) {
        if (params.perform_checksum) fingerprint_.emplace(sealing.new_fingerprint());
        if (params.delete_original) input_digest_.emplace();
    }

    // Answers the file's fingerprint when one was asked for.
    std::optional<std::string> run() {
        if (compresses()) {
            seal_compressed();
        } else {
            seal_as_read();
        }
        if (!fingerprint_) return std::nullopt;
        return fingerprint_->hex_digest();
    }

    bool compresses() const { return params_.compression != Compression::None; }
    // The SHA-256 of the file as it was read, once run() is done; only when the original is to go.
    std::string input_digest() { return input_digest_ ? input_digest_->hex_digest() : ""; }

private:
    void seal_as_read() {
        sealing_.seal_as_read(reader_, [&](const unsigned char* data, std::size_t size) {
            watch_.advance(size);
            if (fingerprint_) fingerprint_->update(data, size);
            if (input_digest_) input_digest_->update(data, size);
        });
    }

    // The compressor's output is sealed and written as it comes.
    void seal_compressed() {
        std::unique_ptr<StreamEncoder> encoder;
        try {
            encoder = make_encoder(params_.compression, params_.compression_level,
                                   [this](const unsigned char* data, std::size_t size) {
                                       sealing_.seal_and_write(data, size);
                                   });
            // The file's bytes count once compressed: the xz encoder takes tens of MiB at once
            // and then works on them for seconds, which counting the bytes read would show as a
            // leap followed by a standstill. The count also moves while the encoder waits.
            const StreamEncoder& counted = *encoder;
            encoder->set_interruption(
                [this, &counted] { watch_.reach(counted.input_processed()); });
            ChunkPipeline(reader_, nullptr).run([&](unsigned char* data, std::size_t size) {
                watch_.check_cancelled();
                if (fingerprint_) fingerprint_->update(data, size);
                if (input_digest_) input_digest_->update(data, size);
                encoder->write(data, size);
                watch_.reach(encoder->input_processed());
            });
            encoder->finish();
            watch_.reach(encoder->input_processed());
        } catch (const CodecError& e) {
            logger().error("Error compressing file " + file_path_ + ": " + e.what());
            throw JobFailure("Compression failed.", FileReason::CompressionFailed);
        }
    }

    const BatchParams& params_;
    const std::string& file_path_;
    FileReader& reader_;
    PayloadSealing& sealing_;
    StreamWatch& watch_;
    std::optional<ContentFingerprint> fingerprint_;
    std::optional<Sha256> input_digest_;
};

// The sidecar's fields that do not depend on the sealing.
SidecarFields sidecar_fields(const BatchParams& params, const SealKey& key, bool compressed,
                             std::optional<std::string> checksum) {
    SidecarFields fields;
    fields.algorithm = params.algo_name;
    fields.salt_or_wrapped_key = key.salt_or_wrapped_key;
    if (compressed) fields.compression = params.compression;
    fields.original_checksum = std::move(checksum);
    struct Source {
        SidecarFields& fields;
        int file_format;
        void operator()(const Password&) const {
            fields.key_source = KeySource::Password;
            if (file_format == 2) fields.kdf = Argon2Settings{};
        }
        void operator()(const KeyFile& key_file) const {
            fields.key_source = KeySource::KeyFile;
            fields.key_path = key_file.path;
        }
        void operator()(const Recipients&) const { fields.key_source = KeySource::Recipients; }
    };
    std::visit(Source{fields, params.file_format}, params.key_choice);
    fields.recipients = key.recipients;
    return fields;
}

// Both files are complete before either takes its name. When the original is to go, both are on
// the device before they take their names, and the names are before the original may go; else
// the job's end makes them durable.
void commit_pair(StagedFile& payload, StagedFile& sidecar, const PairPaths& paths,
                 JobWrites& writes) {
    payload.sync();
    sidecar.sync();
    payload.commit();
    sidecar.commit();
    writes.renamed_in(paths.output_folder);
}

void commit_pair(StagedFile& payload, const PairPaths& paths, const std::string& sidecar_content,
                 JobWrites& writes) {
    StagedFile sidecar(paths.sidecar);
    writes.stage(sidecar);
    sidecar.write(sidecar_content);
    commit_pair(payload, sidecar, paths, writes);
}

// Makes the pair's folder and clears what an interrupted run left of the pair there.
void prepare_pair_folder(const PairPaths& paths, StaleTemporaries& stale, JobWrites& writes) {
    writes.make_folder(paths.output_folder);
    writes.check_name_fits(paths.output_folder, paths.sidecar.filename().string());
    stale.remove_for(paths.payload);
    stale.remove_for(paths.sidecar);
}

// Whether the sidecar as read names the salt (or wrapped key) and settings the job sealed with.
bool holds_job_key_settings(const SidecarView& sidecar, const SidecarFields& written) {
    if (written.key_source == KeySource::Recipients)
        return sidecar.recipients == written.recipients;
    if (!written.salt_or_wrapped_key || sidecar.kdf != written.kdf) return false;
    try {
        return sidecar.salt_or_wrapped_key.decode() == base64_decode(*written.salt_or_wrapped_key);
    } catch (const std::exception&) {
        return false;
    }
}

// The key that opens the pair as read back: the job's own when the sidecar still names its salt
// and settings, else the one they give, found as a decryption would find it.
SecretBytes check_key(const SidecarView& sidecar, const BatchParams& params,
                      const SidecarFields& written, const SealKey& key,
                      const KeyMaterial* material) {
    if (sidecar.key_source != written.key_source) {
        throw PayloadError("The sidecar names another key source.");
    }
    if (holds_job_key_settings(sidecar, written)) return key.key;
    return open_key(sidecar, password_of(params.key_choice), material);
}

// Opens the committed pair from disk as a decryption would and compares what it opens to with
// the original as it was read: only a pair that gives back exactly the original lets it go.
void check_pair_opens(const BatchParams& params, const PairPaths& paths,
                      const SidecarFields& written, const SealKey& key, const KeyMaterial* material,
                      const std::string& input_digest, BatchReporter& reporter) {
    std::string why;
    try {
        const std::string opened = open_pair_from_disk(
            params, paths.payload.string(),
            [&](const SidecarView& sidecar) {
                return check_key(sidecar, params, written, key, material);
            },
            reporter);
        if (opened == input_digest) return;
        why = "it opens to other bytes than the original's";
    } catch (const std::exception& e) {
        why = e.what();
    }
    logger().error("The pair written at " + paths.payload.string() +
                   " did not open from disk as sealed: " + why);
    throw JobFailure("The written payload did not verify; the original file was kept.",
                     FileReason::VerifyFailed);
}

// A file under one chunk, read and sealed whole by a small-file worker ahead of its turn, with
// its lock held from the read until the pair is in place. Its pair is put in place on the job's
// thread, in file order.
struct SealedSmallFile {
    // False for a file that is not small after all (or grew past a chunk since the listing): the
    // job's thread then streams it as any other, and nothing of it is held here.
    bool sealed = false;
    std::unique_ptr<InputLock> lock;
    std::uint64_t size = 0;
    std::optional<std::string> checksum;
    // The file of the pair that stood at its place when the worker looked.
    std::optional<fs::path> taken;
    // Where the pair's folder already stood, the worker wrote both files there unnamed (or under
    // temporary names), and the job's thread only gives them their names...
    std::unique_ptr<StagedFile> payload_file;
    std::unique_ptr<StagedFile> sidecar_file;
    // ... else the job's thread writes them from here.
    Bytes payload;
    std::string sidecar;
};

// Writes the sealed pair into its folder, unnamed, when that folder stands; the bytes stay in
// `sealed` when it does not (the job's thread makes it in the file's turn) or cannot take them.
void stage_sealed_pair(SealedSmallFile& sealed, const PairPaths& paths, const JobWrites& writes) {
    try {
        auto payload =
            std::make_unique<StagedFile>(paths.payload, 0666, StagedFile::Staging::Unnamed);
        writes.stage(*payload);
        payload->write(sealed.payload.data(), sealed.payload.size());
        auto sidecar =
            std::make_unique<StagedFile>(paths.sidecar, 0666, StagedFile::Staging::Unnamed);
        writes.stage(*sidecar);
        sidecar->write(sealed.sidecar);
        sealed.payload_file = std::move(payload);
        sealed.sidecar_file = std::move(sidecar);
        sealed.payload = Bytes();
        sealed.sidecar.clear();
    } catch (const std::exception&) {
        // Written in the file's turn instead, where a failure is the file's own.
    }
}

// Whether the job may hand its small files to the workers: one that removes no original (the
// check before removal reads the pair back from disk, file by file) and compresses nothing.
bool seals_small_files_ahead(const BatchParams& params) {
    return !params.delete_original && params.compression == Compression::None;
}

// Reads the whole file into `content` unless it holds a chunk or more; answers whether it did.
bool read_small(FileReader& reader, std::vector<unsigned char>& content) {
    if (reader.size() >= kFormat2ChunkSize) return false;
    content.resize(static_cast<std::size_t>(reader.size()) + 1);
    std::size_t filled = 0;
    while (const std::size_t n = reader.read(content.data() + filled, content.size() - filled)) {
        filled += n;
        if (filled == content.size()) {
            if (content.size() >= kFormat2ChunkSize) return false;
            content.resize(std::min<std::size_t>(content.size() * 2, kFormat2ChunkSize));
        }
    }
    content.resize(filled);
    return true;
}

// The one process-id query left per file is OpenSSL's own: its generator checks for a fork
// before it draws the file's nonce.
SealedSmallFile seal_small_file(const BatchParams& params, const std::string& file_path,
                                const SealKey& key, const JobRoots& roots,
                                const JobWrites& writes) {
    SealedSmallFile sealed;
    auto lock = std::make_unique<InputLock>(file_path);
    FileReader reader(file_path);
    std::vector<unsigned char> content;
    const bool small = read_small(reader, content);
    if (!small) {
        OPENSSL_cleanse(content.data(), content.size());
        return sealed;
    }
    const std::size_t content_size = content.size();
    std::optional<ContentFingerprint> fingerprint;
    SidecarFields fields;
    if (params.file_format == 2) {
        Format2Sealing sealing(
            key,
            [&sealed](const unsigned char* data, std::size_t size) {
                sealed.payload.insert(sealed.payload.end(), data, data + size);
            },
            1);
        if (params.perform_checksum) fingerprint.emplace(sealing.new_fingerprint());
        if (fingerprint) fingerprint->update(content.data(), content.size());
        sealing.seal_and_write(content.data(), content.size());
        OPENSSL_cleanse(content.data(), content.size());
        fields =
            sidecar_fields(params, key, false,
                           fingerprint ? std::optional(fingerprint->hex_digest()) : std::nullopt);
        sealing.finish(fields);
    } else {
        if (params.perform_checksum) {
            fingerprint.emplace();
            fingerprint->update(content.data(), content.size());
        }
        PayloadSealer sealer(key);
        // Sealed in place: the buffer holds no plaintext afterwards.
        sealer.update(content.data(), content.size(), content.data());
        fields =
            sidecar_fields(params, key, false,
                           fingerprint ? std::optional(fingerprint->hex_digest()) : std::nullopt);
        fields.iv = sealer.iv();
        fields.tag = sealer.finish();
        sealed.payload = std::move(content);
    }
    sealed.sealed = true;
    sealed.lock = std::move(lock);
    sealed.size = content_size;
    sealed.checksum = fields.original_checksum;
    sealed.sidecar = sidecar_text(fields);
    const PairPaths paths = roots.pair_paths_for(file_path);
    sealed.taken = taken_pair_file(paths);
    if (!(sealed.taken && params.no_clobber)) stage_sealed_pair(sealed, paths, writes);
    return sealed;
}

// What every file of a job shares: its roots, inputs, leftovers and writes.
struct EncryptionContext {
    const JobRoots& roots;
    const JobInputs& inputs;
    StaleTemporaries& stale;
    JobWrites& writes;
};

void encrypt_one(const BatchParams& params, const std::string& file_path, const SealKey& key,
                 const KeyMaterial* material, const EncryptionContext& job,
                 BatchReporter& reporter) {
    const JobInputs& inputs = job.inputs;
    const PairPaths paths = job.roots.pair_paths_for(file_path);
    inputs.check_not_an_input(paths.payload);
    inputs.check_not_an_input(paths.sidecar);
    const std::optional<fs::path> replaced = taken_pair_file(paths);
    if (replaced && params.no_clobber) refuse_existing_output(*replaced);
    const InputLock lock(file_path);
    FileReader reader(file_path);
    // Data that is not compressed is as long as the file: one too large is refused before any
    // byte of its pair is written.
    if (params.file_format == 1 && params.compression == Compression::None &&
        reader.size() > params.format1_limit) {
        throw too_large_for_format1(file_name_of(file_path));
    }
    prepare_pair_folder(paths, job.stale, job.writes);

    StreamWatch watch(reporter, reader.size());
    StagedFile payload(paths.payload);
    job.writes.stage(payload);
    std::unique_ptr<PayloadSealing> sealing;
    if (params.file_format == 2) {
        sealing = std::make_unique<Format2Sealing>(
            key,
            [&payload](const unsigned char* data, std::size_t size) { payload.write(data, size); });
    } else {
        sealing = std::make_unique<Format1Sealing>(key, payload, params.format1_limit,
                                                   file_name_of(file_path));
    }
    FileSealing streaming(params, file_path, reader, *sealing, watch);
    std::optional<std::string> checksum = streaming.run();
    // A cancellation told with the file's last bytes is taken before its pair is committed.
    watch.check_cancelled();
    if (checksum) {
        logger().info("Generated checksum for " + file_name_of(file_path) + ": " + *checksum);
    }

    SidecarFields fields = sidecar_fields(params, key, streaming.compresses(), std::move(checksum));
    sealing->finish(fields);
    commit_pair(payload, paths, sidecar_text(fields), job.writes);
    report_output(paths.payload, replaced, reporter);
    if (params.delete_original) {
        check_pair_opens(params, paths, fields, key, material, streaming.input_digest(), reporter);
        remove_original(params, file_path, reporter);
        job.writes.changed(fs::path(file_path).parent_path());
    }
}

// Puts the pair of a file a worker sealed in place, after the checks every file gets first; a
// failure of the worker (the file could not be locked or read) counts from there.
void write_sealed_pair(const BatchParams& params, const std::string& file_path,
                       SealedSmallFile* sealed, std::exception_ptr failure,
                       const EncryptionContext& job, BatchReporter& reporter) {
    const PairPaths paths = job.roots.pair_paths_for(file_path);
    job.inputs.check_not_an_input(paths.payload);
    job.inputs.check_not_an_input(paths.sidecar);
    // Looked at by the worker, as the job's thread would have just before (a file of the job
    // never writes another's pair); a worker that failed did not look.
    const std::optional<fs::path> replaced = sealed ? sealed->taken : taken_pair_file(paths);
    if (replaced && params.no_clobber) refuse_existing_output(*replaced);
    if (failure) std::rethrow_exception(failure);
    if (params.file_format == 1 && sealed->size > params.format1_limit) {
        throw too_large_for_format1(file_name_of(file_path));
    }
    prepare_pair_folder(paths, job.stale, job.writes);

    StreamWatch watch(reporter, sealed->size);
    if (sealed->size > 0) {
        watch.advance(sealed->size);
    } else {
        watch.check_cancelled();
    }
    if (sealed->checksum) {
        logger().info("Generated checksum for " + file_name_of(file_path) + ": " +
                      *sealed->checksum);
    }
    if (sealed->payload_file) {
        commit_pair(*sealed->payload_file, *sealed->sidecar_file, paths, job.writes);
    } else {
        StagedFile payload(paths.payload);
        job.writes.stage(payload);
        payload.write(sealed->payload.data(), sealed->payload.size());
        commit_pair(payload, paths, sealed->sidecar, job.writes);
    }
    report_output(paths.payload, replaced, reporter);
}

// An original moved aside for shredding by a run that was killed: its pair was verified before it
// was moved, so it is finished off now, whatever this job was asked to do with originals.
// Answers how many it shredded; throws JobCancelled when the job is cancelled meanwhile.
int finish_interrupted_shredding(const std::vector<std::string>& leftovers, int passes,
                                 BatchReporter& reporter) {
    int finished = 0;
    for (const auto& path : leftovers) {
        std::error_code error;
        if (fs::last_write_time(path, error) >= process_start_time() || error) continue;
        logger().info("Finishing the shredding of " + path + ", left by an interrupted run.");
        if (shred_verified_file(path, std::max(passes, 1), shredded_original_name(path),
                                reporter)) {
            ++finished;
        }
    }
    return finished;
}

}  // namespace

BatchOutcome run_batch_encryption(const BatchParams& params, BatchReporter& reporter) {
    std::vector<std::string> shred_leftovers;
    const std::vector<ListedInput> files = list_job_inputs(params.input_path, &shred_leftovers);
    int leftovers_finished = 0;
    try {
        leftovers_finished =
            finish_interrupted_shredding(shred_leftovers, params.secure_shredding_passes, reporter);
    } catch (const JobCancelled&) {
        BatchOutcome cancelled;
        cancelled.cancelled = true;
        return cancelled;
    }
    if (files.empty()) {
        // A file input that an interrupted run had begun to shred is gone by design: finishing
        // that shredding was this run's work.
        return report_no_files(params.input_path,
                               !input_exists(params.input_path) && leftovers_finished == 0,
                               reporter);
    }
    JobInputs inputs;
    for (const auto& file : files) inputs.add(file.path);
    StaleTemporaries stale;
    const JobRoots roots(params.input_path, params.output_path);
    // Nothing is deleted unless asked: then each pair must be durable before its original goes.
    JobWrites writes(params.delete_original);
    const EncryptionContext job{roots, inputs, stale, writes};

    const auto* key_file = std::get_if<KeyFile>(&params.key_choice);
    const auto* recipients = std::get_if<Recipients>(&params.key_choice);
    const bool use_key_file = key_file != nullptr || recipients != nullptr;
    std::optional<KeyMaterial> material;
    if (key_file) {
        material =
            load_encryption_key(key_file->path, params.file_format, params.key_password.view());
    }
    // Every recipient key is read and checked before the first file.
    std::vector<RecipientKey> recipient_keys;
    if (recipients) {
        if (params.file_format != 2) throw KeyFileError("Recipients seal format 2 pairs only.");
        if (recipients->key_files.empty())
            throw KeyFileError("Recipients: add at least one public key.");
        recipient_keys = read_recipient_keys(recipients->key_files);
    }

    // Format 1 password keys take a PBKDF2 run each: derive the next files' keys on the other cores
    // while the current file streams. Format 2 password files share one key of the job, derived
    // with the first file.
    const SecretString password =
        use_key_file ? SecretString() : std::get<Password>(params.key_choice).secret;
    const bool one_job_key = !use_key_file && params.file_format == 2;
    std::once_flag job_key_derived;
    std::optional<SealKey> job_key;
    const auto the_job_key = [&]() -> const SealKey& {
        std::call_once(job_key_derived,
                       [&] { job_key = format2_password_key(password.view(), Argon2Settings{}); });
        return *job_key;
    };
    OrderedPrefetcher<SealKey> keys(
        files.size(),
        [&](std::size_t) {
            if (recipients) return recipients_seal_key(recipient_keys);
            return use_key_file ? file_seal_key(*material) : password_seal_key(password.view());
        },
        use_key_file || one_job_key ? 0 : derivation_workers(), kKeysAhead);
    // Files under one chunk are read and sealed by a few workers ahead of their turn, where each
    // takes a key of its own without a derivation per file (a symmetric or RSA key file, or the
    // job's one format 2 password key; recipients pairs go the usual way).
    const bool small_ahead =
        seals_small_files_ahead(params) && !recipients && (key_file || one_job_key);
    OrderedPrefetcher<SealedSmallFile> small_files(
        small_ahead ? files.size() : 0,
        [&](std::size_t index) {
            if (!files[index].problem.empty()) return SealedSmallFile{};
            return seal_small_file(params, files[index].path,
                                   key_file ? file_seal_key(*material) : the_job_key(), roots,
                                   writes);
        },
        small_ahead ? small_file_workers() : 0, kSmallFilesAhead);
    const std::function<void()> stop_if_cancelled = [&reporter] {
        if (reporter.is_cancelled()) throw JobCancelled{};
    };

    return run_per_file(
        files, reporter, "encrypted",
        [&](std::size_t index, const std::string& file_path) {
            if (small_ahead) {
                std::optional<SealedSmallFile> sealed;
                std::exception_ptr failure;
                try {
                    sealed.emplace(small_files.take(index, stop_if_cancelled));
                } catch (const JobCancelled&) {
                    throw;
                } catch (...) {
                    failure = std::current_exception();
                }
                if (failure || sealed->sealed) {
                    write_sealed_pair(params, file_path, sealed ? &*sealed : nullptr, failure, job,
                                      reporter);
                    return FileVerdict::Succeeded;
                }
            }
            const SealKey key = one_job_key ? the_job_key() : keys.take(index);
            encrypt_one(params, file_path, key, material ? &*material : nullptr, job, reporter);
            return FileVerdict::Succeeded;
        },
        [&writes] { writes.finish(); });
}

}  // namespace orvane
