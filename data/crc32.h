// Table-driven CRC-32, most significant bit first, as the data files use it.
#pragma once

#include <cstddef>
#include <cstdint>

// Initial value 0xFFFFFFFF, no reflection, result inverted. The data files
// pass the polynomial 0x04C11DB7; the table is rebuilt only when it changes.
uint32_t crc32(const void* data, size_t length, uint32_t polynomial);
