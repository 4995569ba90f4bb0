#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keys/key_manager.h"
#include "support/secret.h"

namespace orvane {

// What the key store's records point at: the key files themselves, read for viewing, copied for
// export and removed with their record.

// No key file comes near this; anything larger is not shown or copied as a key.
inline constexpr std::size_t MAX_KEY_FILE_BYTES = 1u << 20;

// Whether the record names a file that exists.
bool key_file_exists(const KeyRecord& key);

// The whole key file in wiping memory. Opened without blocking and refused unless it is a regular
// file of at most 1 MiB, so a FIFO or a device in its place cannot hang or flood the caller.
SecretString read_key_file(const std::string& path);

// The key file as text to show: as read_key_file, and refused unless it is UTF-8.
SecretString read_key_file_text(const std::string& path);

// How an exported copy is offered: the save dialog's filters, and the proposed file name (the
// file's name without a final ".pem", then without a final ".key", followed by the extension of
// the key's type).
struct KeyExportChoice {
    std::string filters;
    std::string extension;
    std::string proposed_name;
};
KeyExportChoice key_export_choice(const KeyRecord& key);

// Writes a copy of the key's file at `target` with the file's permission bits. The copy is staged
// in the target's folder and renamed into place, so a failure leaves the target as it was; a
// target that is the key file itself is refused.
void export_key_file(const KeyRecord& key, const std::string& target);

// The files a deletion removes: the key's file and, for an RSA key saved as
// "<base>_private.pem", its "<base>_public.pem", each when something is there. A symbolic link is
// removed as a link and the file it points to is kept. `kept` lists, each with its reason, what is
// not removed: a file another record uses, one named by a path that is not absolute (it would
// depend on the folder the program was started in), a folder and anything else that is not a
// regular file. A private key that is kept keeps its public partner too.
struct KeptFile {
    std::string file;
    // A whole sentence: "{file} is kept because key '{other}' also uses it.", "... because its
    // path is not absolute.", "... because it is a folder.", "... because it is not a regular
    // file." or "{target} is kept because {link} is a symbolic link to it; only the link is
    // removed."
    std::string reason;

    bool operator==(const KeptFile&) const = default;
};
struct KeyDeletionPlan {
    std::vector<std::string> files;
    std::vector<KeptFile> kept;

    // The reasons of the kept files joined by blanks; empty when nothing is kept.
    std::string kept_reason() const;
};
// The plan for deleting `key`, a record of `store`: of the records naming a file, only `key`
// itself (one of them, when several are equal) does not count as another user.
KeyDeletionPlan plan_key_deletion(const KeyManager& store, const KeyRecord& key);

struct KeyDeletion {
    // False when the store held no such record: nothing else was done.
    bool record_deleted = false;
    // The plan as it stood once the record had gone.
    KeyDeletionPlan plan;
    // "Deleted key file(s): {path}" when files were removed and none failed; logged at INFO.
    std::string removed_text;
    // "Error deleting key file {file}: {e}" for the first file that could not be removed, which
    // ends the removal; logged at ERROR.
    std::string failure;
};

// Removes the record (that one record, not others of its name), then those files of `confirmed`
// that are still to go, private before public, stopping at the first failure. The record goes
// first: a key whose file cannot be removed must not stay offered. The store is reread from disk on
// the way, so a record another process added meanwhile may keep a file; only files the user agreed
// to lose are removed.
KeyDeletion delete_key_and_files(KeyManager& store, const KeyRecord& key,
                                 const KeyDeletionPlan& confirmed);

// Whether a plugin makes RSA keys: its name contains "RSA" in any letter case.
bool is_rsa_algorithm(std::string_view algo_name);

// The files a generated key is saved to.
enum class GeneratedKeyFile { Public, Private, Symmetric };

// Writes a generated key's file, replacing any file there atomically; a private or symmetric key
// is created with mode 0600 before any byte is written. Throws on failure.
void write_generated_key_file(GeneratedKeyFile kind, const std::string& path,
                              std::string_view content);

struct SavedKey {
    std::string path;
    // The name the store used; nothing for a public key, which is never registered.
    std::optional<std::string> registered_name;
    // False when the store could not write the record: it is kept for this session only.
    bool registration_saved = true;

    // "Key saved to {path}".
    std::string saved_text() const;
};

// Writes the file and registers a private key as "RSA" and a symmetric key as "Symmetric" under
// `name`, replacing the records of the same file (that file now holds the new key). Throws when
// writing fails; the file written before a failure stays.
SavedKey save_generated_key(KeyManager& store, GeneratedKeyFile kind, const std::string& path,
                            std::string_view content, const std::string& name);

// "Error saving symmetric key to file: {e}" or "Error saving RSA key to file: {e}".
std::string key_save_failure_text(GeneratedKeyFile kind, std::string_view error);

// The `gen-rsa` sequence: generates a pair (encrypted when `password` is not empty), writes
// "private_key.pem" (mode 0600) and then "public_key.pem" into the existing `folder`, never
// replacing a file there (see write_new_rsa_key_files). Throws on any failure, leaving nothing.
struct RsaKeyFiles {
    std::string private_path;
    std::string public_path;
    // "RSA key pair generated successfully:", "  Private Key: {path}", "  Public Key: {path}".
    std::vector<std::string> report_lines() const;
};
RsaKeyFiles write_rsa_key_files(const std::string& folder, std::string_view password);

// Registers a private key written by write_rsa_key_files as "RSA" under
// "CLI_Generated_RSA_<Unix seconds>" (the store appends "_1", ... to a taken name).
std::string register_generated_rsa_key(KeyManager& store, const std::string& private_path);

}  // namespace orvane
