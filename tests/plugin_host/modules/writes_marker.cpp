// A module that leaves a mark the moment it is loaded, before any factory is asked for: proof
// that a program loaded it. The mark goes to the file named by ORVANE_TEST_MARKER.
#include <cstdio>
#include <cstdlib>

#include "plugin_host/encryptor_plugin.h"

__attribute__((constructor)) static void leave_mark() {
    if (const char* path = std::getenv("ORVANE_TEST_MARKER")) {
        if (std::FILE* file = std::fopen(path, "w")) {
            std::fputs("loaded\n", file);
            std::fclose(file);
        }
    }
}

extern "C" __attribute__((visibility("default"))) orvane::EncryptorPlugin* EncryptorPlugin() {
    return nullptr;
}
