// Any bytes as a stored data file; and any bytes as a text that must come
// back unchanged from its stored form.
#include <cstdlib>

#include "data/table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TableFile file;
    std::vector<uint8_t> bytes(data, data + size);
    std::string text;
    if (file.decode(bytes, text) && text.size() > size) std::abort();

    std::string plain(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> stored = file.encode(plain);
    if (stored.size() != size / 8 * 8 + 12) std::abort();
    if (!file.decode(stored, text) || text != plain) std::abort();
    return 0;
}
