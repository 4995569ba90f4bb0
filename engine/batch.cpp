/*
 * Answers the questions asked about a job before it starts and while it runs: which password it
 * has, why it must not start, and how far it has got. Visitors over the KeyChoice variant give
 * each kind of key its own answer, and check_batch_params turns to the key only once the plain
 * fields and the input path have passed.
 */
#include "engine/batch.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "foundation/localization.h"

namespace orvane {

namespace {

// Visited, so that a new kind of key fails to build until each of these says what it needs.
struct PasswordOf {
    // The view owns nothing, so it may be used only while the secret it points into is alive and
    // unchanged.
    std::string_view operator()(const Password& password) const { return password.secret.view(); }
    std::string_view operator()(const KeyFile&) const { return {}; }
    std::string_view operator()(const Recipients&) const { return {}; }
};

struct KeyRefusal {
    std::optional<std::string> operator()(const Password& password) const {
        if (password.secret.empty())
            return loc().get_string("password") + " field cannot be empty.";
        return std::nullopt;
    }
    std::optional<std::string> operator()(const KeyFile& key_file) const {
        if (key_file.path.empty()) {
            return loc().get_string("key_file_path") + " field cannot be empty.";
        }
        std::error_code missing;
        // With an error code given, a failed lookup answers false instead of throwing, so a path
        // that cannot be looked up is also reported as not found.
        if (!std::filesystem::exists(key_file.path, missing)) {
            return "Key file not found: " + key_file.path;
        }
        return std::nullopt;
    }
    std::optional<std::string> operator()(const Recipients& recipients) const {
        if (recipients.key_files.empty()) return "Recipients: add at least one public key.";
        for (const std::string& path : recipients.key_files) {
            std::error_code missing;
            if (!std::filesystem::is_regular_file(path, missing))
                return "Recipient key " + path + " cannot be read.";
        }
        return std::nullopt;
    }
};

}  // namespace

std::string_view password_of(const KeyChoice& choice) { return std::visit(PasswordOf{}, choice); }

void set_key_choice(BatchParams& params, SecretString password, const std::string& key_file) {
    // A password wins over a key file given beside it. With both empty the choice becomes a
    // KeyFile with an empty path, which check_batch_params refuses.
    if (!password.empty()) {
        params.key_choice = Password{std::move(password)};
    } else {
        params.key_choice = KeyFile{key_file};
    }
}

bool input_path_resolves(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

int progress_percent(int processed, int total_files) {
    // Dividing as double keeps the fraction: 2 of 3 gives 66.67, cut to 66. The total must not be
    // zero.
    return static_cast<int>(static_cast<double>(processed) / total_files * 100);
}

int file_bytes_percent(std::int64_t done, std::int64_t total) {
    // Multiplying first matters in whole numbers: 1 of 3 bytes gives 100 / 3 = 33, while 1 / 3
    // would already be 0.
    return total > 0 ? static_cast<int>(done * 100 / total) : 100;
}

std::optional<std::string> check_batch_params(const BatchParams& params) {
    const bool output_missing = params.output_path.empty() && !params.verify_only;
    if (params.input_path.empty() || output_missing || params.algo_name.empty()) {
        return loc().get_string("all_fields_filled");
    }
    // A mistyped path would otherwise run a job over nothing and report success.
    if (!input_path_resolves(params.input_path)) {
        return loc().get_string("input_path_missing", {{"path", params.input_path}});
    }
    return std::visit(KeyRefusal{}, params.key_choice);
}

}  // namespace orvane
