// The generator's images as files: TGA (24 and 32 bit), BMP (24 bit), PNG
// and JPEG, written by the shared image writers. Formats without alpha store
// the colour laid over black.
#pragma once

#include <cstdint>
#include <vector>

#include "raster.h"

using Bytes = std::vector<uint8_t>;

// Uncompressed true-colour TGA, rows stored bottom-up; bits is 24 or 32.
Bytes encodeTga(const Image& img, int bits);
// Uncompressed 24-bit BMP, rows bottom-up and padded to four bytes.
Bytes encodeBmp(const Image& img);
Bytes encodePng(const Image& img, bool withAlpha);
Bytes encodeJpeg(const Image& img, int quality);

// 0..1 to 0..255, rounded.
uint8_t toByte(float v);
