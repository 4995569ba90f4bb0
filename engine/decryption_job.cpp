#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/batch.h"
#include "engine/batch_loop.h"
#include "engine/job_guards.h"
#include "engine/job_paths.h"
#include "engine/job_writes.h"
#include "engine/key_derivations.h"
#include "engine/key_reader.h"
#include "engine/pair_opening.h"
#include "engine/stream_watch.h"
#include "format/chunk_pipeline.h"
#include "format/chunked_aead.h"
#include "format/codecs.h"
#include "format/payload.h"
#include "format/sidecar.h"
#include "foundation/localization.h"
#include "foundation/logger.h"
#include "support/file_io.h"
#include "support/ordered_prefetcher.h"
#include "support/pair_names.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

// A payload under one chunk that a worker opened whole ahead of its turn: its data, and the
// fingerprint of it when its sidecar holds one. Its file is written and renamed into place on
// the job's thread, in file order.
struct OpenedSmallPayload {
    SecretBytes content;
    std::optional<std::string> fingerprint;
};

// What can be worked out about a payload before its turn: its sidecar and, for password pairs,
// the key from the sidecar's salt, asked for and on its way.
struct PreparedPayload {
    bool has_sidecar = false;
    std::optional<SidecarView> sidecar;
    std::string sidecar_error;
    std::optional<PendingKey> pending_key;
    // A small payload of a key-file job, opened whole (see open_small_payload).
    std::optional<OpenedSmallPayload> opened;
};

// What a format 2 sidecar must hold before any key is derived for it: settings in range, and a
// file nonce and a MAC of their sizes (anything else is an altered pair).
void check_format2_sidecar(const SidecarView& sidecar, const std::string& payload_name) {
    sidecar.check_format2_ranges(payload_name);
    if (sidecar.iv.decode().size() != kFormat2FileNonceSize ||
        sidecar.tag.decode().size() != kFormat2MacSize) {
        throw AuthenticationError();
    }
}

// Asks for the key a password pair's salt and settings give with the job's password. Argon2id
// runs once per distinct salt and settings in a job (the files one job sealed share them) and
// counts its memory against the job's budget; PBKDF2 runs once per pair.
PendingKey request_pair_key(const SidecarView& sidecar, std::string_view password,
                            KeyDerivations& derivations) {
    SecretBytes salt = sidecar.salt_or_wrapped_key.decode();
    if (sidecar.format != 2) {
        return derivations.request(
            "", 0, [secret = SecretString(password), salt = std::move(salt)] {
                return derive_password_key(secret.view(), salt.data(), salt.size());
            });
    }
    const Argon2Settings settings = sidecar.kdf.value();
    std::string id(salt.begin(), salt.end());
    for (const std::uint32_t value :
         {settings.memory_kib, settings.iterations, settings.parallelism}) {
        id += "/" + std::to_string(value);
    }
    return derivations.request(id, settings.memory_kib,
                               [secret = SecretString(password), salt = std::move(salt), settings] {
                                   return argon2id_master_key(secret.view(), salt.data(),
                                                              salt.size(), settings);
                               });
}

// Settings this many times the default cost (memory times passes) or more are worth a word
// before the wait they bring.
constexpr std::uint64_t kCostlyDerivationFactor = 16;

// The warning for a password pair whose settings cost more than the factor above times the
// default: nothing when they do not.
std::optional<std::string> costly_derivation_warning(const SidecarView& sidecar,
                                                     const std::string& name) {
    if (sidecar.format != 2 || sidecar.key_source != KeySource::Password || !sidecar.kdf) {
        return std::nullopt;
    }
    const Argon2Settings& settings = *sidecar.kdf;
    const Argon2Settings usual;
    const auto cost = [](const Argon2Settings& s) {
        return std::uint64_t{s.memory_kib} * s.iterations;
    };
    if (cost(settings) <= kCostlyDerivationFactor * cost(usual)) return std::nullopt;
    return "Costly key derivation for " + name + ": Argon2id with " +
           std::to_string(settings.memory_kib) + " KiB of memory, " +
           std::to_string(settings.iterations) + " passes and " +
           std::to_string(settings.parallelism) +
           " lanes, over 16 times the default; opening it may take long.";
}

// What is checked of every sidecar before a key is looked for.
void check_sidecar_before_key(const SidecarView& sidecar, const std::string& payload_name) {
    sidecar.require_nonce_and_tag();
    if (sidecar.format == 2) check_format2_sidecar(sidecar, payload_name);
}

bool may_derive_ahead(const SidecarView& sidecar) {
    if (sidecar.format == 1) return true;
    // A sidecar refused in its payload's turn is refused before any derivation.
    try {
        check_format2_sidecar(sidecar, "");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

PreparedPayload prepare(const ListedInput& input, std::string_view password,
                        KeyDerivations& derivations) {
    PreparedPayload prepared;
    if (!input.problem.empty()) return prepared;
    try {
        prepared.sidecar = read_sidecar_file(sidecar_name_for(input.path));
        prepared.has_sidecar = prepared.sidecar.has_value();
    } catch (const std::exception& e) {
        prepared.has_sidecar = true;
        prepared.sidecar_error = e.what();
        return prepared;
    }
    if (!prepared.sidecar) return prepared;
    const SidecarView& sidecar = *prepared.sidecar;
    if (password.empty() || sidecar.key_source != KeySource::Password || !sidecar.iv.present() ||
        !sidecar.tag.present() || !may_derive_ahead(sidecar)) {
        return prepared;
    }
    try {
        prepared.pending_key = request_pair_key(sidecar, password, derivations);
    } catch (const std::exception&) {
        // Left to the payload's own turn, which reports the failure in order.
    }
    return prepared;
}

// Folders made for one output, removed again unless the output was committed.
class CreatedFolders {
public:
    CreatedFolders(const fs::path& folder, JobWrites& writes)
        : writes_(writes), created_(writes.make_folder(folder)) {}
    ~CreatedFolders() {
        if (keep_) return;
        remove_empty_folders(created_);
        for (const fs::path& folder : created_) writes_.forget_folder(folder);
    }
    CreatedFolders(const CreatedFolders&) = delete;
    CreatedFolders& operator=(const CreatedFolders&) = delete;
    void keep() { keep_ = true; }

private:
    JobWrites& writes_;
    std::vector<fs::path> created_;
    bool keep_ = false;
};

// The streaming of one payload: opened, decompressed when its sidecar asks for it,
// fingerprinted when the sidecar holds a fingerprint, and written to the staged output, or to
// nothing when there is none (a verification); with a digest, what it opens to is hashed as well.
// Format 1 payloads come with `gcm_opener`, format 2 payloads with their file's keys.
class PayloadStreaming {
public:
    PayloadStreaming(const SidecarView& sidecar, FileReader& reader, PayloadOpener* gcm_opener,
                     const Format2Keys* keys, StagedFile* output, Sha256* digest,
                     StreamWatch& watch, SecretBytes* memory = nullptr)
        : reader_(reader),
          gcm_opener_(gcm_opener),
          output_(output),
          digest_(digest),
          memory_(memory),
          watch_(watch) {
        if (sidecar.original_checksum) {
            fingerprint_.emplace(keys ? ContentFingerprint(keys->fingerprint)
                                      : ContentFingerprint());
        }
        if (sidecar.unsupported_compression) {
            decompression_error_ =
                "Unsupported decompression algorithm: " + *sidecar.unsupported_compression;
        } else if (sidecar.compression != Compression::None) {
            start_decoder(sidecar.compression);
        }
        if (keys) {
            chunk_opener_.emplace(
                keys->payload, sidecar.chunk_size,
                [this](const unsigned char* data, std::size_t size) { deliver(data, size); });
        }
    }

    // Streams the whole payload; throws AuthenticationError when it does not authenticate, and
    // only then a decompression failure: a wrong key must read as such, not as damaged
    // compression. Answers the fingerprint when the sidecar holds one to compare with.
    std::optional<std::string> run(const std::string& payload_path) {
        if (chunk_opener_) {
            open_chunks();
        } else if (decoder_ || decompression_error_) {
            open_and_decompress();
        } else {
            open_as_read();
        }
        finish_decompression();
        if (decompression_error_) {
            logger().error("Error decompressing file " + payload_path + ": " +
                           *decompression_error_);
            throw JobFailure("Decompression failed.", FileReason::DecompressionFailed);
        }
        if (!fingerprint_) return std::nullopt;
        return fingerprint_->hex_digest();
    }

private:
    void start_decoder(Compression compression) {
        try {
            decoder_ =
                make_decoder(compression, [this](const unsigned char* data, std::size_t size) {
                    if (fingerprint_) fingerprint_->update(data, size);
                    write(data, size);
                });
            decoder_->set_interruption([this] { watch_.check_cancelled(); });
        } catch (const CodecError& e) {
            decompression_error_ = e.what();
        }
    }

    // Opened data onward: to the decompressor when there is one, else to the output.
    void deliver(const unsigned char* data, std::size_t size) {
        if (decoder_ || decompression_error_) {
            if (decompression_error_) return;
            try {
                decoder_->write(data, size);
            } catch (const CodecError& e) {
                decompression_error_ = e.what();
            }
            return;
        }
        if (fingerprint_) fingerprint_->update(data, size);
        write(data, size);
    }

    void write(const unsigned char* data, std::size_t size) {
        if (digest_) digest_->update(data, size);
        if (output_) output_->write(data, size);
        if (memory_) memory_->insert(memory_->end(), data, data + size);
    }

    // Format 1 without compression: opened in place and written by the pipeline.
    void open_as_read() {
        ChunkPipeline(reader_, output_).run([&](unsigned char* data, std::size_t size) {
            watch_.advance(size);
            gcm_opener_->update(data, size, data);
            if (fingerprint_) fingerprint_->update(data, size);
            if (digest_) digest_->update(data, size);
            if (memory_) memory_->insert(memory_->end(), data, data + size);
        });
        gcm_opener_->finish();
    }

    void open_and_decompress() {
        ChunkPipeline(reader_, nullptr).run([&](unsigned char* data, std::size_t size) {
            watch_.advance(size);
            gcm_opener_->update(data, size, data);
            deliver(data, size);
        });
        gcm_opener_->finish();
    }

    // Format 2: every chunk is authenticated before any of it goes on.
    // Read straight into the chunks the opener works on; opened chunks are delivered in order
    // from the opener's writing thread.
    void open_chunks() {
        chunk_opener_->update_from([&](unsigned char* buffer, std::size_t room) {
            const std::size_t size = reader_.read(buffer, room);
            if (size > 0) watch_.advance(size);
            return size;
        });
        chunk_opener_->finish();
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
    PayloadOpener* gcm_opener_;
    StagedFile* output_;
    Sha256* digest_;
    SecretBytes* memory_;
    StreamWatch& watch_;
    std::optional<ContentFingerprint> fingerprint_;
    std::unique_ptr<StreamDecoder> decoder_;
    std::optional<std::string> decompression_error_;
    std::optional<ChunkOpener> chunk_opener_;
};

// The keys of a format 2 pair, once its header MAC shows that the sidecar is as it was sealed:
// a mismatch is the same authentication failure as a payload that does not open.
Format2Keys authenticated_format2_keys(const SidecarView& sidecar, const SecretBytes& master_key) {
    const SecretBytes nonce = sidecar.iv.decode();
    const SecretBytes mac = sidecar.tag.decode();
    Format2Keys keys = derive_format2_keys(master_key, nonce.data(), nonce.size());
    const auto expected = hmac_sha256(keys.header, sidecar.header_mac_text);
    if (!equal_in_constant_time(expected.data(), mac.data(), mac.size()))
        throw AuthenticationError();
    return keys;
}

FileReader open_payload(const std::string& path) {
    try {
        return FileReader(path);
    } catch (const FileError& e) {
        throw_input_error(e.error_number(), path);
    }
}

// One payload ready to stream: its reader, and the opener of a format 1 payload or the keys of a
// format 2 payload whose header MAC has been checked.
class PayloadSource {
public:
    PayloadSource(const BatchParams& params, const std::string& payload_path,
                  const SidecarView& sidecar, const SecretBytes& key, BatchReporter& reporter,
                  bool report_bytes = true)
        : payload_path_(payload_path),
          sidecar_(sidecar),
          reader_(open_payload(payload_path)),
          watch_(reporter, reader_.size(), report_bytes) {
        if (sidecar.format == 2) {
            keys_ = authenticated_format2_keys(sidecar, key);
        } else {
            if (reader_.size() > params.format1_limit)
                throw too_large_for_format1(file_name_of(payload_path));
            gcm_opener_.emplace(sidecar, key);
        }
    }

    // Streams the whole payload into `output`, or into nothing when it is null, and into
    // `digest` when one is given; answers the fingerprint when the sidecar holds one to compare
    // with.
    std::optional<std::string> stream_into(StagedFile* output, Sha256* digest = nullptr,
                                           SecretBytes* memory = nullptr) {
        return PayloadStreaming(sidecar_, reader_, gcm_opener_ ? &*gcm_opener_ : nullptr,
                                keys_ ? &*keys_ : nullptr, output, digest, watch_, memory)
            .run(payload_path_);
    }
    std::uint64_t size() const { return reader_.size(); }

private:
    const std::string& payload_path_;
    const SidecarView& sidecar_;
    FileReader reader_;
    StreamWatch watch_;
    std::optional<PayloadOpener> gcm_opener_;
    std::optional<Format2Keys> keys_;
};

// Decrypts one payload into the mirrored output folder; answers its fingerprint when the sidecar
// holds one to compare with.
// Stands in for the job's reporter on a worker thread, which must not report: it never cancels
// (the job's thread does, between files) and lets every report go.
class QuietReporter : public BatchReporter {
public:
    bool is_cancelled() override { return false; }
    void on_no_files() override {}
    void on_batch_started(int) override {}
    void on_file_started(int, int, const std::string&) override {}
    void on_file_status(const std::string&) override {}
    void on_checksum_verified(const std::string&) override {}
    void on_checksum_mismatch(const std::string&) override {}
    void on_file_succeeded(const std::string&) override {}
    void on_file_failed(const std::string&, const std::string&) override {}
    void on_file_skipped(const std::string&) override {}
    std::string authentication_failure_text() override { return {}; }
    void on_progress(int) override {}
    void on_batch_finished(int, int) override {}
};

// Opens a small payload of a key-file job in memory, as decrypt_one would stream it. Anything
// out of the ordinary (a large or compressed payload, any failure) answers nothing: the job's
// thread then takes the pair up as any other and reports what it finds, in order.
std::optional<OpenedSmallPayload> open_small_payload(const BatchParams& params,
                                                     const std::string& payload_path,
                                                     const SidecarView& sidecar,
                                                     const KeyMaterial* material) {
    if (sidecar.compression != Compression::None || sidecar.unsupported_compression ||
        sidecar.key_source == KeySource::Password) {
        return std::nullopt;
    }
    // A payload twice a chunk long holds more than a chunk (its tags and header are far less than
    // its data): the job's thread streams it, and its key is not unwrapped here for nothing.
    std::error_code unknown_size;
    const std::uintmax_t payload_size = fs::file_size(payload_path, unknown_size);
    if (unknown_size || payload_size >= 2 * kFormat2ChunkSize) return std::nullopt;
    try {
        check_sidecar_before_key(sidecar, file_name_of(payload_path));
        const SecretBytes key = open_key(sidecar, "", material);
        QuietReporter quiet;
        PayloadSource source(params, payload_path, sidecar, key, quiet, false);
        if (source.size() >= kFormat2ChunkSize) return std::nullopt;
        OpenedSmallPayload opened;
        opened.content.reserve(static_cast<std::size_t>(source.size()));
        opened.fingerprint = source.stream_into(nullptr, nullptr, &opened.content);
        return opened;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// What every file of a job shares: its roots, inputs, leftovers and writes.
struct DecryptionContext {
    const JobRoots& roots;
    const JobInputs& inputs;
    StaleTemporaries& stale;
    JobWrites& writes;
};

std::optional<std::string> decrypt_one(const BatchParams& params, const std::string& payload_path,
                                       const SidecarView& sidecar, const SecretBytes* key,
                                       OpenedSmallPayload* opened, const DecryptionContext& job,
                                       BatchReporter& reporter) {
    const JobInputs& inputs = job.inputs;
    const fs::path output_folder = job.roots.mirrored_output_folder(payload_path);
    const fs::path output_path = job.roots.decrypted_path_for(payload_path);
    inputs.check_not_an_input(output_path);
    std::optional<fs::path> replaced;
    if (output_taken(output_path)) replaced = output_path;
    if (replaced && params.no_clobber) refuse_existing_output(*replaced);
    std::optional<PayloadSource> source;
    if (!opened) source.emplace(params, payload_path, sidecar, *key, reporter);

    CreatedFolders folders(output_folder, job.writes);
    job.stale.remove_for(output_path);
    // Private until it is complete and authenticated: unverified plaintext is nobody else's.
    StagedFile output(output_path, 0600);
    job.writes.stage(output);
    std::optional<std::string> fingerprint;
    if (source) {
        fingerprint = source->stream_into(&output);
    } else {
        StreamWatch watch(reporter, opened->content.size());
        if (opened->content.empty()) {
            watch.check_cancelled();
        } else {
            watch.advance(opened->content.size());
        }
        output.write(opened->content.data(), opened->content.size());
        fingerprint = opened->fingerprint;
    }

    output.set_final_mode(normal_file_mode());
    output.sync();
    output.commit();
    job.writes.renamed_in(output_folder);
    folders.keep();
    report_output(output_path, replaced, reporter);
    return fingerprint;
}

// Tells the reporter whether the decrypted file matches the fingerprint its sidecar holds. A
// verification fails a pair that does not: it opens, but not to what was sealed.
FileVerdict check_fingerprint(const std::string& name, const SidecarView& sidecar,
                              const std::optional<std::string>& fingerprint, bool verify_only,
                              BatchReporter& reporter) {
    if (!sidecar.original_checksum) return FileVerdict::Succeeded;
    const auto values = CatalogueArgs{{"filename", name}};
    if (fingerprint == *sidecar.original_checksum) {
        logger().info(loc().get_string("checksum_verified", values));
        reporter.on_checksum_verified(name);
        return FileVerdict::Succeeded;
    }
    const std::string mismatch = loc().get_string("checksum_mismatch", values);
    if (verify_only) throw JobFailure(mismatch, FileReason::ChecksumMismatch);
    logger().warning(mismatch);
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
        if (is_payload_name(input.path) || input.unreadable_folder) {
            listed.payloads.push_back(std::move(input));
        }
    }
    return listed;
}

std::optional<KeyMaterial> load_decryption_key(const BatchParams& params,
                                               UnusableKeyFile unusable_key_file) {
    const auto* key_file = std::get_if<KeyFile>(&params.key_choice);
    if (!key_file) return std::nullopt;
    try {
        KeyMaterial material =
            load_key_from_file(key_file->path, KeyFileFormats::Any, params.key_password.view());
        if (unusable_key_file == UnusableKeyFile::RefuseBeforeStart) {
            check_for_decryption(material);
        }
        return material;
    } catch (const KeyFileError&) {
        throw;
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
    const JobRoots roots(params.input_path, params.output_path);
    // A decryption deletes nothing: its outputs are made durable once, at its end.
    JobWrites writes(false);
    const DecryptionContext job{roots, listed.inputs, stale, writes};
    if (payloads.empty()) {
        return report_no_files(params.input_path, !input_exists(params.input_path), reporter);
    }
    const std::optional<KeyMaterial> material = load_decryption_key(params, unusable_key_file);

    const std::string_view password = password_of(params.key_choice);
    KeyDerivations derivations;
    // A key-file job's payloads under one chunk are opened whole by a few workers ahead of their
    // turn; a password job's workers read the sidecars ahead and hand their keys to the
    // derivations, which run on threads of their own.
    const bool open_ahead = password.empty() && !params.verify_only;
    const KeyMaterial* key_material = material ? &*material : nullptr;
    OrderedPrefetcher<PreparedPayload> prepared_payloads(
        payloads.size(),
        [&](std::size_t i) {
            PreparedPayload prepared = prepare(payloads[i], password, derivations);
            if (open_ahead && prepared.sidecar) {
                prepared.opened =
                    open_small_payload(params, payloads[i].path, *prepared.sidecar, key_material);
            }
            return prepared;
        },
        !password.empty() ? derivation_workers()
        : open_ahead      ? small_file_workers()
                          : 0,
        password.empty() ? kSmallFilesAhead : kKeysAhead);
    const std::function<void()> stop_if_cancelled = [&reporter] {
        if (reporter.is_cancelled()) throw JobCancelled{};
    };

    const char* done_word = params.verify_only ? "verified" : "decrypted";
    return run_per_file(
        payloads, reporter, done_word,
        [&](std::size_t index, const std::string& payload_path) {
            PreparedPayload prepared = prepared_payloads.take(index, stop_if_cancelled);
            const std::string name = file_name_of(payload_path);
            if (!prepared.has_sidecar) {
                logger().warning("Metadata file not found for " + name + ". Skipping.");
                return FileVerdict::Skipped;
            }
            if (!prepared.sidecar) throw JobFailure(prepared.sidecar_error, FileReason::BadSidecar);
            const SidecarView& sidecar = *prepared.sidecar;
            check_sidecar_before_key(sidecar, name);
            if (prepared.opened) {
                const std::optional<std::string> fingerprint = decrypt_one(
                    params, payload_path, sidecar, nullptr, &*prepared.opened, job, reporter);
                return check_fingerprint(name, sidecar, fingerprint, false, reporter);
            }
            std::optional<SecretBytes> derived;
            if (sidecar.key_source == KeySource::Password && !password.empty()) {
                if (const auto warning = costly_derivation_warning(sidecar, name)) {
                    logger().warning(*warning);
                    reporter.on_file_warning(*warning);
                }
                const PendingKey pending = prepared.pending_key
                                               ? *prepared.pending_key
                                               : request_pair_key(sidecar, password, derivations);
                derived = pending.wait(stop_if_cancelled);
            }
            const SecretBytes key = open_key(sidecar, password, material ? &*material : nullptr,
                                             derived ? &*derived : nullptr);
            // A verification opens the pair the same way and lets the bytes go.
            const std::optional<std::string> fingerprint =
                params.verify_only
                    ? PayloadSource(params, payload_path, sidecar, key, reporter)
                          .stream_into(nullptr)
                    : decrypt_one(params, payload_path, sidecar, &key, nullptr, job, reporter);
            return check_fingerprint(name, sidecar, fingerprint, params.verify_only, reporter);
        },
        [&writes] { writes.finish(); });
}

std::string open_pair_from_disk(const BatchParams& params, const std::string& payload_path,
                                const PairKeyChoice& key_for, BatchReporter& reporter) {
    const std::string name = file_name_of(payload_path);
    const std::string sidecar_path = sidecar_name_for(payload_path);
    const std::optional<SidecarView> sidecar = read_sidecar_file(sidecar_path);
    if (!sidecar) throw_input_error(ENOENT, sidecar_path);
    check_sidecar_before_key(*sidecar, name);
    const SecretBytes key = key_for(*sidecar);
    Sha256 digest;
    const std::optional<std::string> fingerprint =
        PayloadSource(params, payload_path, *sidecar, key, reporter, false)
            .stream_into(nullptr, &digest);
    if (sidecar->original_checksum && fingerprint != *sidecar->original_checksum) {
        throw JobFailure(loc().get_string("checksum_mismatch", CatalogueArgs{{"filename", name}}),
                         FileReason::ChecksumMismatch);
    }
    return digest.hex_digest();
}

}  // namespace orvane
