// The store file reader: any bytes must parse or be refused, never crash; what parses must
// serialise back to a file that parses to the same values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int, std::less<>> values, again;
    if (swell::KeyValueStore::Parse(text, values)) {
        if (!swell::KeyValueStore::Parse(swell::KeyValueStore::Serialize(values), again) || again != values) std::abort();
    }
    return 0;
}
