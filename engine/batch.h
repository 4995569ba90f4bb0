#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "format/codecs.h"
#include "support/secret.h"

namespace orvane {

// Which way a job goes; each face picks its words by it.
enum class JobKind { Encryption, Decryption };

// The most data one GCM message may seal, so the most a format 1 payload may hold: 2^36 - 32 bytes.
inline constexpr std::uint64_t kGcmMessageLimit = (std::uint64_t{1} << 36) - 32;

// A job keyed by a password.
struct Password {
    SecretString secret;
};

// A job keyed by a key file (an RSA key or symmetric key bytes).
struct KeyFile {
    std::string path;
};

// An encryption for the holders of these RSA keys (public keys, or private keys whose public
// half is used): format 2 pairs whose master key is wrapped for each.
struct Recipients {
    std::vector<std::string> key_files;
};

// Where a job's key comes from.
using KeyChoice = std::variant<Password, KeyFile, Recipients>;

// The job's password; empty for a key-file job, which has none. The key file's path is no secret
// (every sidecar sealed with it names it), so it never stands in for a password: in a key-file
// job a password pair fails with "Password not provided for decryption." before any derivation.
std::string_view password_of(const KeyChoice& choice);

// The parameters of one encryption or decryption job.
struct BatchParams {
    std::string input_path;
    std::string output_path;
    KeyChoice key_choice;
    std::string algo_name;
    Compression compression = Compression::None;
    int compression_level = -1;
    bool perform_checksum = false;
    bool delete_original = false;
    int secure_shredding_passes = 0;
    // The format an encryption writes: 1 (one GCM message per file) or 2 (chunked, with sealed
    // metadata). Decryption reads the format of each pair from its sidecar.
    int file_format = 1;
    // The most data one format 1 payload may seal: what one GCM message can hold. A job may be
    // given less.
    std::uint64_t format1_limit = kGcmMessageLimit;
    // A decryption that only checks that every pair opens (its tag, or its chunks and header MAC,
    // and its fingerprint when the sidecar holds one): the opened bytes go nowhere, the output
    // path is neither needed nor used, and a fingerprint that does not match fails the pair.
    bool verify_only = false;
    // Refuse each file whose output (a payload or sidecar, a decrypted file) already exists,
    // leaving it and the original as they are, instead of replacing it.
    bool no_clobber = false;
    // Opens a password-protected private key file; empty when none was given. Used only with a
    // key file, and wiped with the rest of the parameters.
    SecretString key_password{};
};

// A password when one is given and not empty; otherwise the key file's path. The rule both faces
// use to fill the key choice.
void set_key_choice(BatchParams& params, SecretString password, const std::string& key_file);

// Why a file did not simply go through, as a fixed word a program can rely on; the text reported
// beside it is for people and may change.
enum class FileReason {
    Error,                // none of the others
    WrongKeyOrAltered,    // the key did not open it, or it was changed since it was sealed
    WrongKeyType,         // the key given is of a kind this pair cannot be opened with
    NotARecipient,        // a pair for recipients that the key given is not one of
    MissingSidecar,       // a payload without its sidecar, left alone
    BadSidecar,           // a sidecar that cannot be read as one
    Unreadable,           // an input (file or folder) that cannot be read
    NotAFile,             // a FIFO, device or socket where a file was expected
    NotFound,             // gone, or never there
    PermissionDenied,     // the system refused access to a file the job writes or reads
    Exists,               // something is already where the job writes
    InUse,                // another job is working on the same file
    WouldReplaceInput,    // the output would overwrite one of the job's own inputs
    NameTooLong,          // the output name does not fit the output folder
    NoSpace,              // the device or quota is full
    TooLarge,             // too large for the format
    CompressionFailed,    // the compressor failed
    DecompressionFailed,  // the data did not decompress
    VerifyFailed,         // the written payload did not verify; the original was kept
    ShredFailed,          // the original could not be removed or shredded
    ChecksumMismatch,     // decrypted, but its fingerprint did not match
    Cancelled,            // the job was cancelled while the file was under way
};

// The job's channel to its face. Every call happens on the job's thread, in file order.
class BatchReporter {
public:
    virtual ~BatchReporter() = default;
    // Read before each file and between the chunks of a file, so a cancelled job stops within a
    // second even inside a huge file. It must be cheap and safe to set from another thread.
    virtual bool is_cancelled() = 0;
    virtual void on_no_files() = 0;
    // Nothing exists at the job's input path; called just before on_no_files. A face that runs
    // unattended (the command line) treats it as a failure: a typo must not look like success.
    virtual void on_input_missing(const std::string& path) { (void)path; }
    virtual void on_batch_started(int total_files) = 0;
    virtual void on_file_started(int index, int total_files, const std::string& file_path) = 0;
    virtual void on_file_status(const std::string& text) = 0;
    virtual void on_checksum_verified(const std::string& name) = 0;
    virtual void on_checksum_mismatch(const std::string& name) = 0;
    virtual void on_file_succeeded(const std::string& name) = 0;
    virtual void on_file_failed(const std::string& name, const std::string& text) = 0;
    // A warning about the current file, already logged, before its work goes on; a face that
    // reports each file on one line may carry it there.
    virtual void on_file_warning(const std::string& text) { (void)text; }
    // Called just before on_file_failed with the failure's fixed word.
    virtual void on_file_failure_reason(FileReason reason) { (void)reason; }
    // The file a job wrote for the current file (a payload, a decrypted file), once it is in
    // place under its final name.
    virtual void on_file_output(const std::string& path) { (void)path; }
    // Called just after on_file_output when that output replaced a file that stood there, with
    // the replaced file's name (without folders).
    virtual void on_output_replaced(const std::string& name) { (void)name; }
    virtual void on_file_skipped(const std::string& name) = 0;
    virtual std::string authentication_failure_text() = 0;
    virtual void on_progress(int percent) = 0;
    virtual void on_batch_finished(int successful_count, int total_files) = 0;
    // Bytes of the current file streamed so far out of `total`, while it streams: a few dozen
    // times a second at most, and once with done == total when it has been read through.
    virtual void on_file_bytes(std::uint64_t done, std::uint64_t total) {
        (void)done;
        (void)total;
    }
};

// The key file of a job cannot be used; raised before any file is touched.
class KeyFileError : public std::runtime_error {
public:
    explicit KeyFileError(std::string detail)
        : KeyFileError("Key file loading error: ", std::move(detail)) {}
    const std::string& detail() const { return detail_; }

protected:
    KeyFileError(const char* prefix, std::string detail)
        : std::runtime_error(prefix + detail), detail_(std::move(detail)) {}

private:
    std::string detail_;
};

// The password given for a protected private key does not open it. Its text is whole, with no
// prefix before it: "Key file error: the password for {basename} is wrong.".
class WrongKeyPasswordError : public KeyFileError {
public:
    explicit WrongKeyPasswordError(std::string text) : KeyFileError("", std::move(text)) {}
};

// One entry of a job's input: a file to process, or something found where a file was expected
// that the job reports as a failed item (a folder it cannot read, a FIFO, a device, a socket).
struct ListedInput {
    std::string path;
    std::string problem;  // empty for a file to process
    bool unreadable_folder = false;
};

// What a path stands for: the file itself, or every entry below a folder, top-down in listing
// order (the files of a folder first, then its subfolders); nothing when the path does not exist.
// Links to folders are not entered; the writers' own temporary files are left out, and with
// `shred_leftovers` the originals an interrupted shredding left under a hidden name are collected
// there.
std::vector<ListedInput> list_job_inputs(const std::string& path,
                                         std::vector<std::string>* shred_leftovers = nullptr);

// Whether anything (a link included) exists at the path.
bool input_exists(const std::string& path);

// Whether the path leads to something a job can list, links followed: the check made before a
// job starts. A link whose target is gone leads nowhere; the listing would find nothing there.
bool input_path_resolves(const std::string& path);

// Percentage of processed files, cut toward zero.
int progress_percent(int processed, int total_files);

// Percentage of a file's bytes streamed so far, cut toward zero; 100 for an empty file.
int file_bytes_percent(std::int64_t done, std::int64_t total);

// Why a job with these parameters must not start, in the words shown to the user, checked in this
// order: a missing input, output (unless the job only verifies) or algorithm ("All fields must be
// filled."), an input path that leads nowhere, an empty password or key file path, a key file
// that does not exist. Nothing when the job may start.
std::optional<std::string> check_batch_params(const BatchParams& params);

// One file that failed, with the text its failure was reported with.
struct FailedFile {
    std::string name;
    std::string reason;
    FileReason code = FileReason::Error;
};

// How a job ended, in counts and reasons; each face words it through its own catalogue texts.
// Files are named without their folders, as the reports name them.
struct BatchOutcome {
    int total_files = 0;
    // Went through: written, and for a decryption authenticated with its fingerprint matching or
    // not kept.
    int succeeded = 0;
    // Decrypted and written, but their fingerprint did not match: not to be trusted.
    std::vector<std::string> checksum_mismatches;
    std::vector<FailedFile> failed;
    // Payloads left alone because their sidecar is missing.
    std::vector<std::string> skipped;
    // Nothing existed at the input path.
    bool input_missing = false;
    // The job stopped on a cancellation; the counts tell how far it got.
    bool cancelled = false;
    // Why what the job wrote could not be forced to the disk at its end (already logged as an
    // error); empty when it was.
    std::string not_durable;

    // A missing input, a file that did not simply succeed, or writes left undurable.
    bool had_problems() const {
        return input_missing || !failed.empty() || !skipped.empty() ||
               !checksum_mismatches.empty() || !not_durable.empty();
    }
};

// Encrypts every file at the input path into a payload and its sidecar. Throws KeyFileError when
// the key file cannot be used; every other failure is a failed file of the outcome.
BatchOutcome run_batch_encryption(const BatchParams& params, BatchReporter& reporter);

// What a decryption does with a key file that no pair can be opened with (a public key).
enum class UnusableKeyFile {
    RefuseBeforeStart,  // throw KeyFileError before any file is touched
    FailEachFile,       // go through the files, each failing with the reason
};

// Decrypts every payload (`*.enc` with its `.enc.meta`) at the input path; with `verify_only`,
// only opens each and writes nothing anywhere.
BatchOutcome run_batch_decryption(const BatchParams& params, BatchReporter& reporter,
                                  UnusableKeyFile unusable_key_file);

}  // namespace orvane
