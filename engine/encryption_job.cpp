#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/batch.h"
#include "engine/chunk_pipeline.h"
#include "engine/codecs.h"
#include "engine/compression.h"
#include "engine/file_metadata.h"
#include "engine/job_guards.h"
#include "engine/job_paths.h"
#include "engine/key_file.h"
#include "engine/payload.h"
#include "engine/shredder.h"
#include "engine/stream_watch.h"
#include "foundation/localization.h"
#include "foundation/logger.h"
#include "support/file_io.h"
#include "support/ordered_prefetcher.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

KeyMaterial load_encryption_key(const std::string& key_file_path) {
    try {
        return accept_for_encryption(_load_key_from_file(key_file_path));
    } catch (const std::exception& e) {
        throw KeyFileError(e.what());
    }
}

// Reads the written payload back and checks its tag, so an original is only ever removed when
// its pair is known to open.
void verify_written_payload(const fs::path& payload_path, const SecretBytes& key,
                            const SidecarJson& sidecar, const StreamWatch& watch) {
    PayloadOpener opener(sidecar, key);
    FileReader reader(payload_path);
    ChunkPipeline(reader, nullptr).run([&](unsigned char* data, std::size_t size) {
        watch.check_cancelled();
        opener.update(data, size, data);
    });
    try {
        opener.finish();
    } catch (const AuthenticationError&) {
        throw JobFailure("The written payload did not verify; the original file was kept.");
    }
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

void remove_original(const BatchParams& params, const std::string& file_path,
                     BatchReporter& reporter) {
    const bool shred = params.secure_shredding_passes > 0;
    reporter.on_file_status(loc().get_string(shred ? "file_shredding" : "file_deleting"));
    if (shred) {
        // Out of its name first: a crash while overwriting must never leave damaged bytes where
        // the original was, for a rerun to encrypt over the good pair.
        const fs::path aside = move_aside_for_shredding(file_path);
        if (!shred_verified_file(aside, params.secure_shredding_passes, file_name_of(file_path),
                                 reporter)) {
            throw JobFailure("Secure shredding failed; what is left of the original is at '" +
                             aside.string() + "'.");
        }
    } else {
        std::error_code error;
        if (!fs::remove(file_path, error) || error) {
            throw_file_error(error ? error.value() : ENOENT, file_path);
        }
    }
    reporter.on_file_status(loc().get_string(shred ? "shredding_complete" : "deletion_complete"));
}

void encrypt_one(const BatchParams& params, const std::string& file_path, const SealKey& key,
                 const JobInputs& inputs, StaleTemporaries& stale, BatchReporter& reporter) {
    const fs::path output_folder =
        mirrored_output_folder(params.input_path, file_path, params.output_path);
    const std::string name = file_name_of(file_path);
    const fs::path payload_path = output_folder / (name + ".enc");
    const fs::path sidecar_path = output_folder / (name + ".enc.meta");
    inputs.check_not_an_input(payload_path);
    inputs.check_not_an_input(sidecar_path);
    const InputLock lock(file_path);
    FileReader reader(file_path);
    create_folders(output_folder);
    check_name_fits(output_folder, sidecar_path.filename().string());
    stale.remove_for(payload_path);
    stale.remove_for(sidecar_path);

    StreamWatch watch(reporter, reader.size());
    StagedFile payload(payload_path);
    PayloadSealer sealer(key);
    std::optional<Sha256> fingerprint;
    if (params.perform_checksum) fingerprint.emplace();

    std::vector<unsigned char> sealed;
    auto seal_and_write = [&](const unsigned char* data, std::size_t size) {
        if (sealed.size() < size) sealed.resize(size);
        sealer.update(data, size, sealed.data());
        payload.write(sealed.data(), size);
    };

    const bool compress = params.compression_algo != NO_COMPRESSION;
    auto compression_failed = [&](const std::exception& e) {
        logger().error("Error compressing file " + file_path + ": " + e.what());
        return JobFailure("Compression failed.");
    };
    if (!compress) {
        ChunkPipeline(reader, &payload).run([&](unsigned char* data, std::size_t size) {
            watch.advance(size);
            if (fingerprint) fingerprint->update(data, size);
            sealer.update(data, size, data);
        });
    } else {
        // The compressor's output is sealed and written as it comes.
        std::unique_ptr<StreamEncoder> encoder;
        try {
            encoder =
                make_encoder(params.compression_algo, params.compression_level, seal_and_write);
            // The file's bytes count once compressed: the xz encoder takes tens of MiB at once
            // and then works on them for seconds, which counting the bytes read would show as a
            // leap followed by a standstill. The count also moves while the encoder waits.
            const StreamEncoder& counted = *encoder;
            encoder->set_interruption(
                [&watch, &counted] { watch.reach(counted.input_processed()); });
            ChunkPipeline(reader, nullptr).run([&](unsigned char* data, std::size_t size) {
                watch.check_cancelled();
                if (fingerprint) fingerprint->update(data, size);
                encoder->write(data, size);
                watch.reach(encoder->input_processed());
            });
            encoder->finish();
            watch.reach(encoder->input_processed());
        } catch (const CodecError& e) {
            throw compression_failed(e);
        }
    }

    // A cancellation told with the file's last bytes is taken before its pair is committed.
    watch.check_cancelled();

    std::optional<std::string> checksum;
    if (fingerprint) {
        checksum = fingerprint->hex_digest();
        logger().info("Generated checksum for " + name + ": " + *checksum);
    }

    FileMetadata metadata;
    metadata.algorithm = params.algo_name;
    metadata.salt = key.salt;
    metadata.iv = sealer.iv();
    metadata.tag = sealer.finish();
    if (compress) metadata.compression = params.compression_algo;
    metadata.original_checksum = checksum;
    metadata.key_source = params.key_source;
    if (params.key_source == "file")
        metadata.key_path = std::string(params.password_or_key_file.view());

    payload.sync();
    StagedFile sidecar(sidecar_path);
    sidecar.write(sidecar_text(metadata));
    sidecar.sync();
    payload.commit();
    sidecar.commit();
    sync_directory(output_folder);

    if (params.delete_original) {
        verify_written_payload(payload_path, key.key,
                               SidecarJson{{"iv", metadata.iv}, {"tag", metadata.tag}}, watch);
        remove_original(params, file_path, reporter);
    }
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

std::string _perform_batch_encryption(const BatchParams& params, BatchReporter& reporter) {
    std::vector<std::string> shred_leftovers;
    const std::vector<ListedInput> files = list_job_inputs(params.input_path, &shred_leftovers);
    int leftovers_finished = 0;
    try {
        leftovers_finished =
            finish_interrupted_shredding(shred_leftovers, params.secure_shredding_passes, reporter);
    } catch (const JobCancelled&) {
        return loc().get_string("operation_cancelled");
    }
    const int total_files = static_cast<int>(files.size());
    if (total_files == 0) {
        // A file input that an interrupted run had begun to shred is gone by design: finishing
        // that shredding was this run's work.
        if (!input_exists(params.input_path) && leftovers_finished == 0) {
            reporter.on_input_missing(params.input_path);
        }
        reporter.on_no_files();
        return loc().get_string("encryption_complete", {{"count", 0}});
    }
    JobInputs inputs;
    for (const auto& file : files) inputs.add(file.path);
    StaleTemporaries stale;

    const bool use_key_file = params.key_source == "file";
    std::optional<KeyMaterial> material;
    if (use_key_file)
        material = load_encryption_key(std::string(params.password_or_key_file.view()));

    reporter.on_batch_started(total_files);

    // Password keys take a PBKDF2 run each: derive the next files' keys on the other cores while
    // the current file streams.
    const SecretString password = use_key_file ? SecretString() : params.password_or_key_file;
    OrderedPrefetcher<SealKey> keys(
        files.size(),
        [&](std::size_t) {
            return use_key_file ? file_seal_key(*material) : password_seal_key(password.view());
        },
        use_key_file ? 0 : derivation_workers(), kKeysAhead);

    int successful = 0;
    int processed = 0;
    for (int index = 0; index < total_files; ++index) {
        if (reporter.is_cancelled()) return loc().get_string("operation_cancelled");
        const ListedInput& file = files[static_cast<std::size_t>(index)];
        const std::string& file_path = file.path;
        reporter.on_file_started(index + 1, total_files, file_path);
        const std::string name = file_name_of(file_path);
        try {
            if (!file.problem.empty()) throw JobFailure(file.problem);
            const SealKey key = keys.take(static_cast<std::size_t>(index));
            encrypt_one(params, file_path, key, inputs, stale, reporter);
            ++successful;
            logger().info("Successfully encrypted: " + name);
            reporter.on_file_succeeded(name);
        } catch (const JobCancelled&) {
            return loc().get_string("operation_cancelled");
        } catch (const std::exception& e) {
            reporter.on_file_failed(name, e.what());
        }
        ++processed;
        reporter.on_progress(progress_percent(processed, total_files));
    }
    reporter.on_batch_finished(successful, total_files);
    return loc().get_string("encryption_complete", {{"count", successful}});
}

}  // namespace orvane
