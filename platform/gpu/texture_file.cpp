/*
 * Turns an image file into a filled Direct3D 8 texture. The loader decodes the file into 32-bit
 * ARGB pixels, prepareTexture applies colour key, opacity, size and mip chain to them, and the
 * device is then asked for a texture of the resulting size and format. What the device really made
 * decides the last step: each level is locked, its picture resized again if the dimensions differ,
 * and the texels packed into the format that level reports. Pixels stay in ARGB until that final
 * write.
 */
#include "platform/gpu/texture_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/os/files.h"

namespace gpu {

// Counts how often the longer side can be halved, rounding down, plus the top level: 256 x 64
// gives 9, and 5 x 3 gives 3 (5, 2, 1).
UINT fullMipCount(UINT width, UINT height) {
    UINT count = 1;
    for (UINT side = std::max(width, height); side > 1; side /= 2)
        ++count;
    return count;
}

bool formatHasAlpha(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8:
    // DXT1 counts as having alpha because its blocks can hold transparent texels.
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
        return true;
    default:
        return false;
    }
}

// The format a texture is made with: the device's 32- and 16-bit ARGB
// layouts as asked, anything else as 32-bit with or without alpha.
static D3DFORMAT storageFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
        return format;
    default:
        return formatHasAlpha(format) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }
}

Image resizeImage(const Image& image, UINT width, UINT height) {
    Image out = image;
    // If the size is refused, the caller gets the picture back at its old size.
    if (!allocateImage(out, width, height)) return image;
    for (UINT y = 0; y < height; ++y) {
        // Source rows from y0 up to but not including y1 feed this target row. Shrinking 4 rows to
        // 3 gives the ranges 0-1, 1-2 and 2-4, so no row is lost. When enlarging, the max keeps
        // one row in the range, without which n would be 0. The 64-bit product prevents overflow.
        UINT y0 = UINT(uint64_t(y) * image.height / height);
        UINT y1 = std::max(y0 + 1, UINT(uint64_t(y + 1) * image.height / height));
        for (UINT x = 0; x < width; ++x) {
            UINT x0 = UINT(uint64_t(x) * image.width / width);
            UINT x1 = std::max(x0 + 1, UINT(uint64_t(x + 1) * image.width / width));
            uint64_t sums[4] = {};
            for (UINT sy = y0; sy < y1; ++sy)
                for (UINT sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sums[c] += image.at(sx, sy) >> 8 * c & 0xff;
            uint64_t n = uint64_t(x1 - x0) * (y1 - y0);
            uint32_t pixel = 0;
            // Adding n / 2 rounds to nearest: a sum of 3 over 2 texels gives 2. An average cannot
            // exceed 255, so no channel spills into the next.
            for (int c = 0; c < 4; ++c)
                pixel |= uint32_t((sums[c] + n / 2) / n) << 8 * c;
            out.at(x, y) = pixel;
        }
    }
    return out;
}

bool prepareTexture(Image image, UINT width, UINT height, UINT mipLevels, D3DFORMAT format,
                    D3DCOLOR colorKey, TextureLevels& out) {
    out = TextureLevels{};
    if (image.pixels.empty()) return false;
    if (format == D3DFMT_UNKNOWN) format = image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    // Has to run before resizing, which would blend key-coloured texels with their neighbours and
    // spoil the exact match. If the format has no alpha, the next step makes the keyed texels
    // opaque black.
    if (colorKey != 0)
        for (uint32_t& pixel : image.pixels)
            if (pixel == colorKey) pixel = 0;
    if (!formatHasAlpha(format))
        for (uint32_t& pixel : image.pixels)
            pixel |= 0xff000000;

    if (width == 0 || width == D3DX_DEFAULT) width = image.width;
    if (height == 0 || height == D3DX_DEFAULT) height = image.height;
    if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) return false;
    if (width != image.width || height != image.height) image = resizeImage(image, width, height);

    UINT levels = fullMipCount(width, height);
    // A request can only shorten the chain: 64 x 16 has 7 levels, so asking for 3 gives 3 and
    // asking for 20 gives 7.
    if (mipLevels != 0 && mipLevels != D3DX_DEFAULT) levels = std::min(levels, mipLevels);
    out.format = storageFormat(format);
    out.levels.push_back(std::move(image));
    while (out.levels.size() < levels) {
        // Each level is made from the one before it. The new picture is complete before push_back
        // can move the vector, so the reference is no longer needed by then.
        const Image& last = out.levels.back();
        out.levels.push_back(
            resizeImage(last, std::max(1u, last.width / 2), std::max(1u, last.height / 2)));
    }
    return true;
}

// 8-bit channel to `bits` bits, rounded.
static uint32_t narrow(uint32_t channel, int bits) {
    uint32_t max = (1u << bits) - 1;
    // With 5 bits, 255 maps to 31 and 128 to (128 * 31 + 127) / 255 = 16.
    return (channel * max + 127) / 255;
}

static uint16_t packTexel16(uint32_t p, D3DFORMAT format) {
    uint32_t a = p >> 24, r = p >> 16 & 0xff, g = p >> 8 & 0xff, b = p & 0xff;
    switch (format) {
    case D3DFMT_R5G6B5:
        return uint16_t(narrow(r, 5) << 11 | narrow(g, 6) << 5 | narrow(b, 5));
    case D3DFMT_A4R4G4B4:
        return uint16_t(narrow(a, 4) << 12 | narrow(r, 4) << 8 | narrow(g, 4) << 4 | narrow(b, 4));
    default: // X1R5G5B5, A1R5G5B5
        // One bit of alpha: 128 and above counts as opaque. X1R5G5B5 has no alpha, and its spare
        // bit is set regardless.
        return uint16_t((a >= 128 || format == D3DFMT_X1R5G5B5 ? 0x8000 : 0) | narrow(r, 5) << 10 |
                        narrow(g, 5) << 5 | narrow(b, 5));
    }
}

// The picture's size sets how much is written, so the target must have room for that many rows and
// texels.
void writeTexels(const Image& image, D3DFORMAT format, uint8_t* bits, int pitch) {
    bool wide = format != D3DFMT_R5G6B5 && format != D3DFMT_X1R5G5B5 && format != D3DFMT_A1R5G5B5 &&
                format != D3DFMT_A4R4G4B4;
    for (UINT y = 0; y < image.height; ++y) {
        uint8_t* row = bits + ptrdiff_t(pitch) * y;
        for (UINT x = 0; x < image.width; ++x) {
            uint32_t p = image.at(x, y);
            if (format == D3DFMT_X8R8G8B8) p |= 0xff000000;
            if (wide) {
                std::memcpy(row + 4 * x, &p, 4);
            } else {
                uint16_t t = packTexel16(p, format);
                std::memcpy(row + 2 * x, &t, 2);
            }
        }
    }
}

} // namespace gpu

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, const char* file, UINT width,
                                     UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                     D3DPOOL pool, DWORD /*filter*/, DWORD /*mipFilter*/,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                     PALETTEENTRY* /*palette*/, IDirect3DTexture8** texture) {
    if (texture) *texture = nullptr;
    if (!device || !file || !texture) return D3DERR_INVALIDCALL;
    std::vector<uint8_t> bytes;
    gpu::Image image;
    if (!os::readFile(file, bytes) || !gpu::decodeImage(bytes.data(), bytes.size(), image))
        return E_FAIL;
    // Filled in before prepareTexture takes the picture over, so it describes the file and not the
    // texture, and it stays filled if a later step fails.
    if (info)
        *info = {image.width,      image.height,  1, image.fileMipLevels, image.fileFormat,
                 D3DRTYPE_TEXTURE, image.fileType};

    gpu::TextureLevels prepared;
    if (!gpu::prepareTexture(std::move(image), width, height, mipLevels, format, colorKey,
                             prepared))
        return D3DERR_INVALIDCALL;
    const gpu::Image& top = prepared.levels.front();
    IDirect3DTexture8* made = nullptr;
    HRESULT hr = device->CreateTexture(top.width, top.height, UINT(prepared.levels.size()), usage,
                                       prepared.format, pool, &made);
    if (FAILED(hr)) return hr;

    // The texture may have another number of levels than prepared, so only those that both sides
    // have are written.
    UINT count = std::min<UINT>(made->GetLevelCount(), UINT(prepared.levels.size()));
    for (UINT level = 0; level < count; ++level) {
        D3DSURFACE_DESC desc{};
        D3DLOCKED_RECT locked{};
        if (FAILED(made->GetLevelDesc(level, &desc)) ||
            FAILED(made->LockRect(level, &locked, nullptr, 0))) {
            // The texture has not been handed out yet, so it is still this function's to release.
            made->Release();
            return E_FAIL;
        }
        const gpu::Image& picture = prepared.levels[level];
        if (desc.Width == picture.width && desc.Height == picture.height)
            gpu::writeTexels(picture, desc.Format, static_cast<uint8_t*>(locked.pBits),
                             locked.Pitch);
        else
            gpu::writeTexels(gpu::resizeImage(picture, desc.Width, desc.Height), desc.Format,
                             static_cast<uint8_t*>(locked.pBits), locked.Pitch);
        made->UnlockRect(level);
    }
    *texture = made;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice8* device, const char* file,
                                   IDirect3DTexture8** texture) {
    return D3DXCreateTextureFromFileExA(device, file, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                        D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                        0, nullptr, nullptr, texture);
}
