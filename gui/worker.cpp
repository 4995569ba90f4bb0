/*
 * Runs a batch job's function and passes its reports on as Qt signals. run() hands the function
 * the parameters and the worker itself as reporter, so the job calls back into the on_* methods
 * while run() waits for its outcome. The atomic cancellation flag is the state shared with other
 * threads: cancel() sets it, the job can poll it, and run() reads it before sending a closing
 * signal. Failures are also logged, separately from the text signalled to the window.
 */
#include "gui/worker.h"

#include <cxxabi.h>
#include <openssl/crypto.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/job_paths.h"
#include "foundation/localization.h"
#include "foundation/logger.h"
#include "gui/core_text.h"
#include "gui/qt_text.h"
#include "gui/ui_text.h"

namespace orvane {

namespace {

// The whole capacity is overwritten, not just the size, since a longer earlier value may have left
// bytes past the end. It must happen before clear() and shrink_to_fit(), which give up the buffer.
// OPENSSL_cleanse is used because a plain memset before a release may be optimised away.
void wipe_secret(SecretString& secret) {
    OPENSSL_cleanse(secret.data(), secret.capacity());
    secret.clear();
    secret.shrink_to_fit();
}

// Wipes the job's secret when the job is left, by a return or by an exception.
class WipeOnExit {
public:
    // Holds a reference, so the secret must be declared before the guard and outlive it.
    explicit WipeOnExit(SecretString& secret) : secret_(secret) {}
    ~WipeOnExit() { wipe_secret(secret_); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    SecretString& secret_;
};

std::string type_name(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter. "St13runtime_error"
    // becomes "std::runtime_error"; when demangling fails the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

}  // namespace

Worker::Worker(BatchJob fn, BatchParams params, JobKind kind, QObject* parent)
    : QObject(parent), fn_(std::move(fn)), params_(std::move(params)), kind_(kind) {}

void Worker::run() {
    std::string failure;
    std::string trace;
    try {
        BatchOutcome outcome;
        {
            // Gives the guard something to wipe when the key choice holds no Password.
            SecretString no_password;
            auto* password = std::get_if<Password>(&params_.key_choice);
            const WipeOnExit wipe(password ? password->secret : no_password);
            const WipeOnExit wipe_key_password(params_.key_password);
            // Leaving this block wipes both secrets before finished is emitted; on an exception,
            // unwinding wipes them before a handler below runs.
            outcome = fn_(params_, *this);
        }
        if (!is_cancelled()) emit finished(qt_text(result_text(outcome)));
        return;
    } catch (const std::exception& e) {
        failure = e.what();
        trace = type_name(typeid(e)) + ": " + failure;
    } catch (...) {
        failure = "Unknown error";
        trace = "unknown exception type";
    }
    // A failure after a cancellation is still logged, but no signal follows.
    logger().error("Worker thread error: " + failure + "; trace: " + trace);
    if (!is_cancelled()) emit error(core_text(failure));
}

std::string Worker::result_text(const BatchOutcome& outcome) const {
    if (outcome.cancelled) return ui_string("operation_cancelled");
    if (params_.verify_only) {
        // With 2 failed, 1 skipped and 1 mismatched file this gives 4.
        const std::size_t did_not =
            outcome.failed.size() + outcome.skipped.size() + outcome.checksum_mismatches.size();
        return ui_string("verification_complete",
                         {{"opened", outcome.succeeded}, {"failed", did_not}});
    }
    return ui_string(kind_ == JobKind::Encryption ? "encryption_complete" : "decryption_complete",
                     {{"count", outcome.succeeded}});
}

void Worker::cancel() {
    // Nothing resets the flag, so a cancelled worker stays cancelled.
    is_cancelled_ = true;
    logger().info("Worker thread cancellation requested.");
}

bool Worker::is_cancelled() { return is_cancelled_.load(); }

void Worker::on_file_started(int index, int total_files, const std::string& file_path) {
    emit file_progress(index, total_files, qt_text(file_path));
    emit current_file_status(
        qt_text(ui_string("file_processing_status", {{"filename", file_name_of(file_path)}})));
}

void Worker::on_input_missing(const std::string& path) {
    logger().error(loc().get_string("input_path_missing", {{"path", path}}));
    emit file_error(ui_text("input_path_missing", {{"path", path}}));
}

void Worker::on_file_status(const std::string& text) { emit current_file_status(core_text(text)); }

void Worker::on_checksum_mismatch(const std::string& name) {
    const QString text = ui_text("checksum_mismatch", {{"filename", name}});
    emit current_file_status(text);
    emit checksum_mismatch(text);
}

void Worker::on_file_failed(const std::string& name, const std::string& text) {
    logger().error((kind_ == JobKind::Encryption ? "Failed to encrypt " : "Failed to decrypt ") +
                   name + ": " + text);
    // The two-argument arg() replaces both places in one pass, so a "%2" inside a file name is not
    // taken for a placeholder.
    emit file_error((kind_ == JobKind::Encryption ? tr("Failed to encrypt %1: %2")
                                                  : tr("Failed to decrypt %1: %2"))
                        .arg(qt_text(name), core_text(text)));
}

// The text carries no file name, so the name is dropped here.
void Worker::on_file_skipped(const std::string&) { emit file_error(ui_text("metadata_not_found")); }

std::string Worker::authentication_failure_text() {
    return ui_string("invalid_password_or_corrupt");
}

void Worker::on_progress(int percent) { emit progress(percent); }

void Worker::on_file_bytes(std::uint64_t done, std::uint64_t total) {
    emit file_bytes(static_cast<qint64>(done), static_cast<qint64>(total));
}

}  // namespace orvane
