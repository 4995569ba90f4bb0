// The key store: a fuzzed store file is read, listed, looked up, and changed (a key added and
// one deleted), which writes every element back as it was read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "keys/key_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane;
    const auto file = fuzz::scratch() / "keys.json";
    fuzz::write_file(file, std::string_view(reinterpret_cast<const char*>(data), size));
    KeyManager store(file);
    for (const KeyRecord& record : store.get_keys()) {
        (void)store.get_key_by_name(record.name);
        if (record.path) (void)store.get_keys_by_file(*record.path);
    }
    const std::string added = store.add_key("fuzzed", "Symmetric", "/nowhere/fuzzed.key");
    (void)store.delete_key(added);
    if (!store.get_keys().empty()) (void)store.delete_key(store.get_keys().front().name);
    return 0;
}
