// Textures from image files: the picture is decoded, sized, given its mip
// chain and converted to the texel format the texture is made with.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gpu/image.h"

namespace gpu {

// A texture's contents before it is made: the format to create it with and
// one picture per mip level, largest first.
struct TextureLevels {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    std::vector<Image> levels;
};

// Width and height 0 or D3DX_DEFAULT keep the picture's size; mip levels 0
// or D3DX_DEFAULT make the full chain down to 1 x 1, more levels than that
// are cut to it. D3DFMT_UNKNOWN keeps the picture's own format; a format
// without alpha makes every texel opaque. A colour key other than 0 turns
// texels of exactly that ARGB value into transparent black.
bool prepareTexture(Image image, UINT width, UINT height, UINT mipLevels, D3DFORMAT format,
                    D3DCOLOR colorKey, TextureLevels& out);

// Each target texel is the rounded average of the source texels it covers.
Image resizeImage(const Image& image, UINT width, UINT height);
UINT fullMipCount(UINT width, UINT height);
bool formatHasAlpha(D3DFORMAT format);
// Writes a picture as texels of `format` (the device's 32- and 16-bit ARGB
// layouts; any other format as A8R8G8B8) into rows `pitch` bytes apart.
void writeTexels(const Image& image, D3DFORMAT format, uint8_t* bits, int pitch);

} // namespace gpu
