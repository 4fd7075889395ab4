/*
 * Computes a CRC-32 byte by byte from a 256-entry table; each thread keeps its own, for the last
 * polynomial it used, so alternating polynomials refill it at every switch.
 */
#include "data/crc32.h"

namespace {

struct CrcTable {
    uint32_t polynomial = 0;
    bool built = false;
    uint32_t entries[256];

    void build(uint32_t newPolynomial) {
        for (uint32_t i = 0; i < 256; ++i) {
            // The byte starts in the top bits, matching the crc >> 24 lookup.
            uint32_t value = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 0x80000000u) ? (value << 1) ^ newPolynomial : value << 1;
            entries[i] = value;
        }
        polynomial = newPolynomial;
        built = true;
    }
};

} // namespace

uint32_t crc32(const void* data, size_t length, uint32_t polynomial) {
    thread_local CrcTable table;
    if (!table.built || table.polynomial != polynomial) table.build(polynomial);

    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        crc = (crc << 8) ^ table.entries[(crc >> 24) ^ bytes[i]];
    // Zero length gives 0.
    return ~crc;
}
