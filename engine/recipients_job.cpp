/*
 * Lists or changes who can open the format 2 recipients pairs below a path. For a change, the keys
 * are read and checked first; then each pair's sidecar is parsed, its header MAC verified with a
 * current recipient's private key, its list edited in memory, and the sidecar replaced under a new
 * MAC. The same master key is wrapped for each added recipient, which is why the payload can stay
 * as it is. A failure inside one pair is recorded on that pair and the loop goes on, while a bad
 * key ends the job before the loop.
 */
#include "engine/recipients_job.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/batch_loop.h"
#include "engine/job_guards.h"
#include "engine/key_reader.h"
#include "format/format2_keys.h"
#include "format/payload.h"
#include "format/sidecar.h"
#include "foundation/logger.h"
#include "support/base64.h"
#include "support/file_io.h"
#include "support/limited_json.h"
#include "support/pair_names.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

// Decides whether a removal names an id or a file. A file whose name is itself 64 hex digits is
// taken for an id; written as "./" plus the name it has 66 characters and is read as a file.
bool is_key_id(const std::string& text) {
    return text.size() == 64 &&
           text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

std::string lower_case(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The keys a change needs, read and checked before any pair.
struct ChangeKeys {
    KeyMaterial opener;
    std::vector<RecipientKey> added;
    std::vector<std::string> removed_ids;
};

ChangeKeys read_change_keys(const RecipientsChange& change) {
    ChangeKeys keys;
    if (change.key_file.empty())
        throw KeyFileError(
            "Adding or removing recipients needs --key-file, the private key of a "
            "current recipient.");
    try {
        keys.opener =
            load_key_from_file(change.key_file, KeyFileFormats::Any, change.key_password.view());
    } catch (const KeyFileError&) {
        // Rethrown as it is, so a more specific type derived from KeyFileError survives; other
        // exceptions keep just their text.
        throw;
    } catch (const std::exception& e) {
        throw KeyFileError(e.what());
    }
    if (keys.opener.kind != KeyMaterial::Kind::RsaPrivate)
        throw KeyFileError("Key file " + change.key_file + " is not an RSA private key.");
    keys.added = read_recipient_keys(change.add);
    for (const std::string& removed : change.remove) {
        // Ids are later compared as exact text, so a typed id is lowered first. A key file goes
        // through the same checks as a key to add, so one that is too small or not RSA cannot be
        // named here by its file.
        keys.removed_ids.push_back(is_key_id(removed) ? lower_case(removed)
                                                      : read_recipient_key(removed).key_id);
    }
    return keys;
}

std::vector<std::string> ids_of(const std::vector<RecipientStanza>& stanzas) {
    std::vector<std::string> ids;
    for (const RecipientStanza& stanza : stanzas) ids.push_back(stanza.key_id);
    return ids;
}

// The master key of a pair whose sidecar (and so its list) is as it was sealed.
SecretBytes authenticated_master_key(const SidecarView& sidecar, const KeyMaterial& opener) {
    const SecretBytes nonce = sidecar.iv.decode();
    const SecretBytes mac = sidecar.tag.decode();
    // The comparison below runs over mac.size() bytes, so the size has to be settled first: a
    // shortened tag would be matched on fewer bytes, and an empty one on none.
    if (nonce.size() != kFormat2FileNonceSize || mac.size() != kFormat2MacSize)
        throw AuthenticationError();
    const SecretBytes master_key = unwrap_recipients_key(sidecar, &opener);
    Format2Keys keys = derive_format2_keys(master_key, nonce.data(), nonce.size());
    // Checked before the list is edited, since a change ends by computing a new MAC, which would
    // otherwise make an altered header valid.
    const auto expected = hmac_sha256(keys.header, sidecar.header_mac_text);
    if (!equal_in_constant_time(expected.data(), mac.data(), mac.size()))
        throw AuthenticationError();
    return master_key;
}

void replace_sidecar(const fs::path& path, const std::string& text) {
    StagedFile staged(path);
    staged.write(text);
    // Synced before the commit, so that the name does not come to point at contents that have not
    // reached the device; the directory sync afterwards makes the rename itself last.
    staged.sync();
    staged.commit();
    // A bare file name has an empty parent path, which stands for the current directory.
    sync_directory(path.parent_path().empty() ? fs::path(".") : path.parent_path());
}

// Rewrites the list of one pair; answers whether anything changed.
bool change_pair(const fs::path& sidecar_path, const std::string& text, const SidecarView& sidecar,
                 const ChangeKeys& keys, std::vector<RecipientStanza>& stanzas) {
    const SecretBytes master_key = authenticated_master_key(sidecar, keys.opener);
    // Removals come before additions. From ids A, B, removing A and adding C gives B, C; removing
    // and adding A gives B, A, with A freshly wrapped at the end.
    std::vector<RecipientStanza> kept;
    for (const RecipientStanza& stanza : stanzas) {
        const bool removed = std::find(keys.removed_ids.begin(), keys.removed_ids.end(),
                                       stanza.key_id) != keys.removed_ids.end();
        if (!removed) kept.push_back(stanza);
    }
    for (const RecipientKey& added : keys.added) {
        // Looks through the keys added so far as well, so no id is added twice.
        const bool present = std::any_of(kept.begin(), kept.end(), [&](const RecipientStanza& s) {
            return s.key_id == added.key_id;
        });
        if (!present) kept.push_back(wrap_for_recipient(master_key, added));
    }
    // Tested after the additions, so the whole list may be swapped for new keys, and before
    // anything is written.
    if (kept.empty())
        throw JobFailure("A pair must keep at least one recipient.", FileReason::Error);
    // Removing an absent id or adding a present one leaves the ids and their order equal, and the
    // file is not touched.
    if (ids_of(kept) == ids_of(stanzas)) return false;
    // The nonce and master key stay the same, so this yields the same header key that verified the
    // old MAC.
    const SecretBytes nonce = sidecar.iv.decode();
    const Format2Keys format_keys = derive_format2_keys(master_key, nonce.data(), nonce.size());
    const std::string rewritten =
        sidecar_text_with_recipients(text, kept, [&](const std::string& mac_text) {
            const auto mac = hmac_sha256(format_keys.header, mac_text);
            return base64_encode(mac.data(), mac.size());
        });
    replace_sidecar(sidecar_path, rewritten);
    // Updated only once the new sidecar is in place; if writing throws, the caller's list is still
    // the old one.
    stanzas = std::move(kept);
    return true;
}

}  // namespace

RecipientsOutcome run_recipients_job(const RecipientsChange& change,
                                     const std::function<void(const RecipientsPair&)>& on_pair) {
    RecipientsOutcome outcome;
    std::optional<ChangeKeys> keys;
    // Runs before the input is looked at, so an unusable key throws even when the path does not
    // exist. A plain listing leaves `keys` empty and needs no key.
    if (change.changes()) keys = read_change_keys(change);
    if (!input_exists(change.input_path)) {
        outcome.input_missing = true;
        return outcome;
    }
    for (const ListedInput& input : list_job_inputs(change.input_path)) {
        if (!input.problem.empty() || !is_payload_name(input.path)) continue;
        const fs::path sidecar_path = sidecar_name_for(input.path);
        RecipientsPair pair;
        pair.payload_path = input.path;
        try {
            std::error_code ignored;
            // An error while looking counts as no sidecar. Each `continue` in this block passes
            // the pair over entirely: it is neither counted nor reported.
            if (!fs::exists(sidecar_path, ignored)) continue;
            std::string text;
            std::optional<SidecarView> sidecar;
            try {
                text = read_limited_json_file(sidecar_path);
                sidecar = parse_sidecar_text(text);
            } catch (const std::exception& e) {
                // An unreadable sidecar counts as a failed pair, although its key source is not
                // known yet.
                throw JobFailure(e.what(), FileReason::BadSidecar);
            }
            if (sidecar->key_source != KeySource::Recipients || sidecar->format != 2) continue;
            if (!sidecar->recipients) {
                throw JobFailure(
                    "The 'recipients' member must be a list of key ids and wrapped keys.",
                    FileReason::BadSidecar);
            }
            std::vector<RecipientStanza> stanzas = *sidecar->recipients;
            // Set before the change is tried, so a pair that fails still reports the ids it had.
            pair.key_ids = ids_of(stanzas);
            if (keys) {
                pair.changed = change_pair(sidecar_path, text, *sidecar, *keys, stanzas);
                pair.key_ids = ids_of(stanzas);
            }
        } catch (const AuthenticationError&) {
            // A failed check cannot tell an altered sidecar from a wrong key, so the text names
            // both.
            pair.failure = "it was altered, or this key does not open it.";
            pair.reason = FileReason::WrongKeyOrAltered;
        } catch (const std::exception& e) {
            pair.failure = e.what();
            pair.reason = reason_of(e);
        }
        ++outcome.pairs;
        if (!pair.failure.empty()) {
            ++outcome.failed;
            logger().error("Recipients of " + pair.payload_path + " not changed: " + pair.failure);
        } else if (pair.changed) {
            logger().info("Recipients of " + pair.payload_path + " changed.");
        }
        // Called outside the try block: an exception from the callback ends the whole job.
        on_pair(pair);
    }
    return outcome;
}

}  // namespace orvane
