#include "engine/batch.h"

#include <sys/stat.h>

namespace orvane {

void set_key_choice(BatchParams& params, SecretString password, const std::string& key_file) {
    if (!password.empty()) {
        params.key_source = "password";
        params.password_or_key_file = std::move(password);
    } else {
        params.key_source = "file";
        params.password_or_key_file = key_file;
    }
}

bool input_path_resolves(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

int progress_percent(int processed, int total_files) {
    return static_cast<int>(static_cast<double>(processed) / total_files * 100);
}

}  // namespace orvane
