#include <filesystem>
#include <memory>
#include <optional>

#include "engine/batch.h"
#include "engine/chunk_pipeline.h"
#include "engine/codecs.h"
#include "engine/file_metadata.h"
#include "engine/job_guards.h"
#include "engine/job_paths.h"
#include "engine/key_file.h"
#include "engine/payload.h"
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
    std::optional<SidecarJson> sidecar;
    std::string sidecar_error;
    std::optional<SecretBytes> derived_key;
};

bool is_password_sidecar(const SidecarJson& sidecar) {
    const auto source = sidecar.find("key_source");
    return source == sidecar.end() ||
           (source->is_string() && source->get<std::string>() == "password");
}

PreparedPayload prepare(const ListedInput& input, std::string_view password) {
    PreparedPayload prepared;
    if (!input.problem.empty()) return prepared;
    const std::string& payload_path = input.path;
    const std::string sidecar_path = payload_path + ".meta";
    std::error_code ignored;
    prepared.has_sidecar = fs::exists(sidecar_path, ignored);
    if (!prepared.has_sidecar) return prepared;
    try {
        prepared.sidecar = read_sidecar(sidecar_path);
    } catch (const std::exception& e) {
        prepared.sidecar_error = e.what();
        return prepared;
    }
    const SidecarJson& sidecar = *prepared.sidecar;
    if (password.empty() || !is_password_sidecar(sidecar) || !sidecar.contains("iv") ||
        !sidecar.contains("tag")) {
        return prepared;
    }
    try {
        const SecretBytes salt = decode_password_salt(sidecar);
        prepared.derived_key = _derive_key(password, salt.data(), salt.size());
    } catch (const std::exception&) {
        // Left to the payload's own turn, which reports the failure in order.
    }
    return prepared;
}

// The sidecar's `compression` when it asks for decompression: a non-empty text, or any other
// value that is neither null nor false-like (which no reader supports).
std::optional<std::string> requested_decompression(const SidecarJson& sidecar) {
    const auto it = sidecar.find("compression");
    if (it == sidecar.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) {
        std::string name = it->get<std::string>();
        return name.empty() ? std::nullopt : std::optional<std::string>(shorten_for_message(name));
    }
    if (it->is_boolean() && !it->get<bool>()) return std::nullopt;
    if (it->is_number() && it->get<double>() == 0) return std::nullopt;
    if ((it->is_array() || it->is_object()) && it->empty()) return std::nullopt;
    return shorten_for_message(it->dump());
}

struct DecryptedFile {
    std::optional<std::string> fingerprint;  // only when the sidecar holds one to compare with
};

DecryptedFile decrypt_one(const BatchParams& params, const std::string& payload_path,
                          const SidecarJson& sidecar, const SecretBytes& key,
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

    const std::vector<fs::path> created = create_folders(output_folder);
    struct FolderCleanup {
        const std::vector<fs::path>& created;
        bool keep = false;
        ~FolderCleanup() {
            if (!keep) remove_empty_folders(created);
        }
    } cleanup{created};

    stale.remove_for(output_path);
    // Private until it is complete and authenticated: unverified plaintext is nobody else's.
    StagedFile output(output_path, 0600);
    std::optional<Sha256> fingerprint;
    if (sidecar_text_member(sidecar, "original_checksum")) fingerprint.emplace();
    auto write_out = [&](const unsigned char* data, std::size_t size) {
        if (fingerprint) fingerprint->update(data, size);
        output.write(data, size);
    };

    // A decompression failure is only reported once the tag has authenticated: a wrong key must
    // read as such, not as damaged compression.
    std::optional<std::string> decompression_error;
    std::unique_ptr<StreamDecoder> decoder;
    if (const auto algorithm = requested_decompression(sidecar)) {
        try {
            decoder = make_decoder(*algorithm, write_out);
            decoder->set_interruption([&watch] { watch.check_cancelled(); });
        } catch (const CodecError& e) {
            decompression_error = e.what();
        }
    }
    const bool compressed = decoder || decompression_error;

    if (!compressed) {
        ChunkPipeline(reader, &output).run([&](unsigned char* data, std::size_t size) {
            watch.advance(size);
            opener.update(data, size, data);
            if (fingerprint) fingerprint->update(data, size);
        });
    } else {
        ChunkPipeline(reader, nullptr).run([&](unsigned char* data, std::size_t size) {
            watch.advance(size);
            opener.update(data, size, data);
            if (decompression_error) return;
            try {
                decoder->write(data, size);
            } catch (const CodecError& e) {
                decompression_error = e.what();
            }
        });
    }
    opener.finish();
    if (decoder && !decompression_error) {
        try {
            decoder->finish();
        } catch (const CodecError& e) {
            decompression_error = e.what();
        }
    }
    if (decompression_error) {
        logger().error("Error decompressing file " + payload_path + ": " + *decompression_error);
        throw JobFailure("Decompression failed.");
    }
    output.sync();
    std::error_code ignored;
    fs::permissions(output.temporary_path(), fs::perms(normal_file_mode()), ignored);
    output.commit();
    sync_directory(output_folder);
    cleanup.keep = true;
    DecryptedFile decrypted;
    if (fingerprint) decrypted.fingerprint = fingerprint->hex_digest();
    return decrypted;
}

}  // namespace

std::string _perform_batch_decryption(const BatchParams& params, BatchReporter& reporter,
                                      bool check_key_type) {
    std::vector<ListedInput> payloads;
    JobInputs inputs;
    for (auto& input : list_job_inputs(params.input_path)) {
        inputs.add(input.path);
        if (ends_with(input.path, ".enc") || input.unreadable_folder) {
            payloads.push_back(std::move(input));
        }
    }
    StaleTemporaries stale;
    const int total_files = static_cast<int>(payloads.size());
    if (total_files == 0) {
        if (!input_exists(params.input_path)) reporter.on_input_missing(params.input_path);
        reporter.on_no_files();
        return loc().get_string("decryption_complete", {{"count", 0}});
    }

    std::optional<KeyMaterial> material;
    if (params.key_source == "file") {
        try {
            material = _load_key_from_file(std::string(params.password_or_key_file.view()));
            if (check_key_type) check_for_decryption(*material);
        } catch (const std::exception& e) {
            throw KeyFileError(e.what());
        }
    }

    reporter.on_batch_started(total_files);

    // The password text is passed whatever the key source: a key-file job opens password pairs
    // with the key file's path. Derivations run ahead on every core.
    const SecretString& password = params.password_or_key_file;
    OrderedPrefetcher<PreparedPayload> prepared_payloads(
        payloads.size(), [&](std::size_t i) { return prepare(payloads[i], password.view()); },
        password.empty() ? 0 : derivation_workers(), kKeysAhead);

    int successful = 0;
    int processed = 0;
    for (int index = 0; index < total_files; ++index) {
        if (reporter.is_cancelled()) return loc().get_string("operation_cancelled");
        const ListedInput& payload = payloads[static_cast<std::size_t>(index)];
        const std::string& payload_path = payload.path;
        reporter.on_file_started(index + 1, total_files, payload_path);
        const std::string name = file_name_of(payload_path);
        const PreparedPayload prepared = prepared_payloads.take(static_cast<std::size_t>(index));
        if (!payload.problem.empty()) {
            reporter.on_file_failed(name, payload.problem);
            ++processed;
            reporter.on_progress(progress_percent(processed, total_files));
            continue;
        }
        if (!prepared.has_sidecar) {
            logger().warning("Metadata file not found for " + name + ". Skipping.");
            reporter.on_file_skipped(name);
            ++processed;
            continue;
        }
        try {
            if (!prepared.sidecar) throw JobFailure(prepared.sidecar_error);
            const SidecarJson& sidecar = *prepared.sidecar;
            require_nonce_and_tag(sidecar);
            const SecretBytes key =
                open_key(sidecar, password.view(), material ? &*material : nullptr,
                         prepared.derived_key ? &*prepared.derived_key : nullptr);
            const DecryptedFile decrypted =
                decrypt_one(params, payload_path, sidecar, key, inputs, stale, reporter);
            if (const auto expected = sidecar_text_member(sidecar, "original_checksum")) {
                const auto values = CatalogueArgs{{"filename", name}};
                if (decrypted.fingerprint == *expected) {
                    logger().info(loc().get_string("checksum_verified", values));
                    reporter.on_checksum_verified(name);
                } else {
                    logger().warning(loc().get_string("checksum_mismatch", values));
                    reporter.on_checksum_mismatch(name);
                }
            }
            ++successful;
            logger().info("Successfully decrypted: " + name);
            reporter.on_file_succeeded(name);
        } catch (const JobCancelled&) {
            return loc().get_string("operation_cancelled");
        } catch (const AuthenticationError&) {
            reporter.on_file_failed(name, reporter.authentication_failure_text());
        } catch (const std::exception& e) {
            reporter.on_file_failed(name, e.what());
        }
        ++processed;
        reporter.on_progress(progress_percent(processed, total_files));
    }
    reporter.on_batch_finished(successful, total_files);
    return loc().get_string("decryption_complete", {{"count", successful}});
}

}  // namespace orvane
