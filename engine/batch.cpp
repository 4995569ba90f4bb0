#include "engine/batch.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "foundation/localization.h"

namespace orvane {

std::string_view key_text(const KeyChoice& choice) {
    if (const auto* password = std::get_if<Password>(&choice)) return password->secret.view();
    return std::get<KeyFile>(choice).path;
}

void set_key_choice(BatchParams& params, SecretString password, const std::string& key_file) {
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
    return static_cast<int>(static_cast<double>(processed) / total_files * 100);
}

int file_bytes_percent(std::int64_t done, std::int64_t total) {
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
    if (const auto* password = std::get_if<Password>(&params.key_choice)) {
        if (password->secret.empty()) {
            return loc().get_string("password") + " field cannot be empty.";
        }
        return std::nullopt;
    }
    const std::string& key_file = std::get<KeyFile>(params.key_choice).path;
    if (key_file.empty()) {
        return loc().get_string("key_file_path") + " field cannot be empty.";
    }
    std::error_code missing;
    if (!std::filesystem::exists(key_file, missing)) return "Key file not found: " + key_file;
    return std::nullopt;
}

}  // namespace orvane
