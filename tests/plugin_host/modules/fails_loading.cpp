// A module the loader refuses: it needs a symbol that nothing defines.
#include "plugin_host/encryptor_plugin.h"

extern "C" void orvane_missing_symbol();

extern "C" __attribute__((visibility("default"))) orvane::EncryptorPlugin* EncryptorPlugin() {
    orvane_missing_symbol();
    return nullptr;
}
