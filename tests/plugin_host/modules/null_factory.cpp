// A module whose factory hands back no object.
#include "plugin_host/encryptor_plugin.h"

extern "C" __attribute__((visibility("default"))) orvane::EncryptorPlugin* EncryptorPlugin() {
    return nullptr;
}
