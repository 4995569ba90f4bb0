/*
 * Reads, copies, deletes and creates the key files that the store's records name by path. Viewing
 * and export share one guarded read. Deletion takes two passes: a plan is made for the user to
 * confirm, then, once the record is gone, a fresh plan is made and only files in both are
 * unlinked. Saving goes the other way round, the file first and its record after it. Most failures
 * are thrown, but a file that cannot be unlinked is reported in the returned KeyDeletion, because
 * the record has already gone by then.
 */
#include "keys/key_file_actions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "foundation/localization.h"
#include "foundation/logger.h"
#include "keys/key_generation.h"
#include "support/atomic_file.h"
#include "support/file_descriptor.h"
#include "support/file_io.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PRIVATE_SUFFIX = "_private.pem";

SecretString read_regular_file(const fs::path& path, struct stat* status = nullptr) {
    // The checks below use the open descriptor's status, not the path's, so they concern the very
    // file that is read even if the path is replaced meanwhile.
    FileDescriptor file(path, O_RDONLY | O_NONBLOCK);
    const struct stat info = file.status();
    // Opening a folder read-only succeeds on Linux, so it has to be refused here.
    if (S_ISDIR(info.st_mode)) throw_file_error(EISDIR, path);
    if (!S_ISREG(info.st_mode)) {
        throw std::runtime_error("Not a regular file: '" + path.string() + "'");
    }
    // One byte more than the limit is asked for: a file of 1,048,576 bytes passes, while a longer
    // one fills the extra byte and is refused. The size in the status is not relied on, as the
    // file may grow after it was taken.
    SecretBytes content(MAX_KEY_FILE_BYTES + 1);
    content.resize(file.read(content.data(), content.size()));
    if (content.size() > MAX_KEY_FILE_BYTES) {
        throw std::runtime_error("The key file is larger than 1 MiB: '" + path.string() + "'");
    }
    if (status) *status = info;
    return SecretString(content.begin(), content.end());
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool is_utf8(std::string_view text) {
    // Plain char may be signed, which would make bytes from 0x80 up compare as negative.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        std::size_t length = 0;
        // The range allowed for the second byte, narrowed below for four lead bytes. E0 80 80 is
        // refused because E0 needs at least A0 (overlong otherwise), and ED A0 80 because it would
        // encode the surrogate U+D800.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // Reached by 80 to C1 (stray continuation bytes and overlong two-byte leads) and by F5
            // to FF.
            return false;
        }
        // Refuses a sequence cut off by the end of the text, and keeps the reads below within it.
        if (i + length > text.size()) return false;
        if (byte(i + 1) < low || byte(i + 1) > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
        }
        i += length;
    }
    return true;
}

std::string join_path(const std::string& folder, const std::string& name) {
    // An empty folder leaves the bare name, which is relative to the working folder. "/keys" and
    // "/keys/" both give "/keys/private_key.pem".
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool exists(const std::string& path) {
    std::error_code error;
    // The error_code overload does not throw for a failed lookup; a path that cannot be examined
    // counts as missing. Links are followed, so a dangling one is missing too.
    return fs::exists(path, error);
}

}  // namespace

bool key_file_exists(const KeyRecord& key) {
    return key.path && !key.path->empty() && exists(*key.path);
}

SecretString read_key_file(const std::string& path) { return read_regular_file(path); }

SecretString read_key_file_text(const std::string& path) {
    SecretString content = read_regular_file(path);
    if (!is_utf8(content.view())) throw std::runtime_error("The key file is not UTF-8 text");
    return content;
}

KeyExportChoice key_export_choice(const KeyRecord& key) {
    // A key of any other type keeps these values and gets no extension.
    KeyExportChoice choice{"All Files (*.*)", "", ""};
    if (key.type == "RSA") {
        choice.filters = "PEM Files (*.pem);;All Files (*.*)";
        choice.extension = ".pem";
    } else if (key.type == "Symmetric") {
        choice.filters = "Key Files (*.key);;Text Files (*.txt);;All Files (*.*)";
        choice.extension = ".key";
    }
    std::string name = fs::path(key.path.value_or("")).filename().string();
    // The order matters: for an RSA key "backup.key.pem" loses both endings and is proposed as
    // "backup.pem", whereas "backup.pem.key" loses only ".key" and becomes "backup.pem.pem". The
    // comparison is case-sensitive.
    if (name.ends_with(".pem")) name.resize(name.size() - 4);
    if (name.ends_with(".key")) name.resize(name.size() - 4);
    choice.proposed_name = name + choice.extension;
    return choice;
}

void export_key_file(const KeyRecord& key, const std::string& target) {
    const std::string source = key.path.value_or("");
    std::error_code error;
    // Compares the files themselves, so a symbolic or hard link to the source is caught as well. A
    // target that does not exist yet yields false and the export goes on.
    if (fs::equivalent(source, target, error)) {
        throw std::runtime_error("'" + source + "' and '" + target + "' are the same file");
    }
    struct stat info {};
    const SecretString content = read_regular_file(source, &info);
    // Drops the file type and keeps the permission, set-ID and sticky bits: 0100600 becomes 0600.
    // The status comes from the same open file as the content.
    const mode_t mode = info.st_mode & 07777;
    StagedFile copy(target, mode);
    copy.write(content.view());
    // The umask narrowed the mode at creation; a copy keeps exactly the source's bits.
    if (::chmod(copy.temporary_path().c_str(), mode) != 0) throw_file_error(errno, target);
    // Comes after the chmod, so the copy does not appear under the target's name with other
    // permission bits.
    copy.commit();
    // The copy is already in place, so a failed sync of its folder is not reported as a failed
    // export. A bare file name has no parent path and syncs "." instead.
    try {
        const fs::path target_path(target);
        sync_directory(target_path.has_parent_path() ? target_path.parent_path() : ".");
    } catch (const FileError&) {
    }
}

std::string KeyDeletionPlan::kept_reason() const {
    std::string reasons;
    for (const KeptFile& kept_file : kept) {
        if (!reasons.empty()) reasons += ' ';
        reasons += kept_file.reason;
    }
    return reasons;
}

namespace {

// What a deletion finds at one path: the plan takes it, keeps it with a reason, or there is
// nothing there.
enum class Found { Nothing, Removable, Kept };

// Adds `path` to the plan as removable or kept; `own` is the record being deleted, when it is
// still in the store, so that it does not count as another user of its own file.
Found plan_file(const KeyManager& store, const std::optional<KeyRecord>& own,
                const std::string& path, KeyDeletionPlan& plan) {
    struct stat info {};
    // lstat examines a link itself, so a dangling link still counts as something to remove. A
    // missing file ends here without a reason.
    if (::lstat(path.c_str(), &info) != 0) return Found::Nothing;
    const auto keep = [&](std::string reason) {
        plan.kept.push_back({path, path + " is kept because " + std::move(reason)});
        return Found::Kept;
    };
    if (!fs::path(path).is_absolute()) return keep("its path is not absolute.");
    // Starts true when no own record is given, so that every record found counts as another user.
    // Otherwise one match is passed over: of two equal records for a file, the first is skipped
    // and the second keeps the file.
    bool skipped_own = !own;
    for (const KeyRecord& other : store.get_keys_by_file(path)) {
        if (!skipped_own && other == *own) {
            skipped_own = true;
            continue;
        }
        return keep("key '" + other.name + "' also uses it.");
    }
    if (S_ISDIR(info.st_mode)) return keep("it is a folder.");
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return keep("it is not a regular file.");
    plan.files.push_back(path);
    // The link is already in the plan; this only tells the user what stays. canonical() follows a
    // chain to its final file, and a dangling link sets the error and adds no entry.
    if (S_ISLNK(info.st_mode)) {
        std::error_code error;
        const fs::path target = fs::canonical(path, error);
        if (!error) {
            plan.kept.push_back({target.string(), target.string() + " is kept because " + path +
                                                      " is a symbolic link to it; only the link "
                                                      "is removed."});
        }
    }
    return Found::Removable;
}

KeyDeletionPlan plan_for(const KeyManager& store, const KeyRecord& key,
                         const std::optional<KeyRecord>& own) {
    KeyDeletionPlan plan;
    if (!key.path || key.path->empty()) return plan;
    const std::string& path = *key.path;
    // A private key that stays keeps its partner: it is the other key's partner as well.
    if (plan_file(store, own, path, plan) != Found::Removable) return plan;
    // "/k/a_private.pem" leads to "/k/a_public.pem". The partner is planned second, which gives
    // `files` the private-before-public order that the deletion relies on. If it has to be kept,
    // its reason joins the plan and the private file still goes.
    if (key.type == "RSA" && path.ends_with(PRIVATE_SUFFIX)) {
        plan_file(store, own, path.substr(0, path.size() - PRIVATE_SUFFIX.size()) + "_public.pem",
                  plan);
    }
    return plan;
}

}  // namespace

KeyDeletionPlan plan_key_deletion(const KeyManager& store, const KeyRecord& key) {
    // The record is still in the store at this point, so it is passed as its own user too.
    return plan_for(store, key, key);
}

KeyDeletion delete_key_and_files(KeyManager& store, const KeyRecord& key,
                                 const KeyDeletionPlan& confirmed) {
    KeyDeletion deletion;
    // When the record is not deleted, the files are left alone and the result keeps its defaults.
    if (!store.delete_record(key)) return deletion;
    deletion.record_deleted = true;
    // Once the record is gone every record still naming a file is another user of it.
    deletion.plan = plan_for(store, key, std::nullopt);
    bool removed = false;
    for (const std::string& file : deletion.plan.files) {
        // A file that only the fresh plan lists was never shown to the user and is skipped; one
        // that only the confirmed plan lists now has a reason to stay or is gone.
        if (std::find(confirmed.files.begin(), confirmed.files.end(), file) ==
            confirmed.files.end()) {
            continue;
        }
        if (::unlink(file.c_str()) != 0) {
            // The pair stays together: the public file goes only after the private one.
            const int error = errno;
            // Uses the copy of errno, since building the message may change errno itself. If the
            // public file fails after the private one was removed, `removed_text` stays empty.
            deletion.failure =
                "Error deleting key file " + file + ": " + FileError(error, file).what();
            logger().error(deletion.failure);
            return deletion;
        }
        removed = true;
    }
    if (removed) {
        // The path is set here: a record without one gives an empty plan, and `removed` stays
        // false.
        deletion.removed_text = "Deleted key file(s): " + *key.path;
        logger().info(deletion.removed_text);
    }
    return deletion;
}

bool is_rsa_algorithm(std::string_view algo_name) {
    // Upper-cased as the window does: besides ASCII, the long s (U+017F) becomes "S".
    std::string upper;
    upper.reserve(algo_name.size());
    for (std::size_t i = 0; i < algo_name.size(); ++i) {
        // These two bytes are the long s in UTF-8, hence the extra step of `i`. At the last byte
        // substr() returns a single character, which cannot match.
        if (algo_name.substr(i, 2) == "\xC5\xBF") {
            upper += 'S';
            ++i;
        } else {
            const char c = algo_name[i];
            // Only a to z change, whatever the locale; the bytes of other UTF-8 characters pass
            // through as they are.
            upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    return upper.find("RSA") != std::string::npos;
}

void write_generated_key_file(GeneratedKeyFile kind, const std::string& path,
                              std::string_view content) {
    // Any kind other than Public takes the private path, so a kind added later gets the restricted
    // mode unless it is handled here.
    if (kind == GeneratedKeyFile::Public) {
        write_file_atomically(path, content);
    } else {
        write_private_file(path, content);
    }
}

std::string SavedKey::saved_text() const {
    return loc().get_string("key_saved_to", {{"path", path}});
}

SavedKey save_generated_key(KeyManager& store, GeneratedKeyFile kind, const std::string& path,
                            std::string_view content, const std::string& name) {
    // Written first: if this throws, the store has not been touched and gains no record for a file
    // that was not written.
    write_generated_key_file(kind, path, content);
    // The `true` also stands for a public key, where there was no registration that could fail.
    SavedKey saved{path, std::nullopt, true};
    if (kind == GeneratedKeyFile::Public) return saved;
    saved.registered_name = store.add_or_replace_key(
        name, kind == GeneratedKeyFile::Private ? "RSA" : "Symmetric", path);
    // Asked straight after the add, so that the answer concerns this record and not a later
    // change.
    saved.registration_saved = store.last_change_saved();
    return saved;
}

std::string key_save_failure_text(GeneratedKeyFile kind, std::string_view error) {
    // Public and private files share the RSA wording.
    return std::string(kind == GeneratedKeyFile::Symmetric ? "Error saving symmetric key to file: "
                                                           : "Error saving RSA key to file: ") +
           std::string(error);
}

std::vector<std::string> RsaKeyFiles::report_lines() const {
    return {"RSA key pair generated successfully:", "  Private Key: " + private_path,
            "  Public Key: " + public_path};
}

RsaKeyFiles write_rsa_key_files(const std::string& folder, std::string_view password) {
    RsaKeyFiles files{join_path(folder, "private_key.pem"), join_path(folder, "public_key.pem")};
    // Throws before the paths are returned, so a caller holding them knows that both files were
    // written.
    write_new_rsa_key_files(files.private_path, files.public_path, password);
    return files;
}

std::string register_generated_rsa_key(KeyManager& store, const std::string& private_path) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    // Two keys registered within the same second propose the same name, so callers should use the
    // returned name and not rebuild it.
    return store.add_key("CLI_Generated_RSA_" + std::to_string(seconds), "RSA", private_path);
}

}  // namespace orvane
