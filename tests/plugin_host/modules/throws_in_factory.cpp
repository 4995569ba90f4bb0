// A module whose factory fails.
#include <stdexcept>

#include "plugin_host/encryptor_plugin.h"

extern "C" __attribute__((visibility("default"))) orvane::EncryptorPlugin* EncryptorPlugin() {
    throw std::runtime_error("boom");
}
