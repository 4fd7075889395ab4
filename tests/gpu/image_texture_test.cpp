/*
 * Checks how a picture in memory becomes texture data. gpu::prepareTexture takes a picture, a
 * requested size, level count, format and colour key, and fills a TextureLevels with the chosen
 * format and its mip images. gpu::writeTexels then packs such an image into the byte layout of one
 * format. Pixels are 0xAARRGGBB throughout and no device is needed. Most tests are tables of cases
 * that stream the case's input into the failure message.
 */
#include <gtest/gtest.h>

#include "platform/gpu/texture_file.h"
#include "tests/support/image_files.h"

using imagetest::picture;

namespace {

// hasAlpha is set apart from the alpha bits of the pixels, so a test can pass translucent pixels
// in a picture that claims to have no alpha.
gpu::Image filled(UINT width, UINT height, uint32_t pixel, bool alpha) {
    gpu::Image image = picture(width, height, std::vector<uint32_t>(width * height, pixel));
    image.hasAlpha = alpha;
    return image;
}

TEST(TextureLevels, MipChainSizes) {
    struct Case {
        UINT mipLevels;
        std::vector<std::pair<UINT, UINT>> sizes;
    };
    // Each level halves both sides, rounding down but not below 1, so 5x3 gives 2x1 and then 1x1.
    // A count of 0 or D3DX_DEFAULT asks for the whole chain, and 10 is cut to the three levels
    // that exist.
    const Case cases[] = {
        {0, {{5, 3}, {2, 1}, {1, 1}}}, {D3DX_DEFAULT, {{5, 3}, {2, 1}, {1, 1}}}, {1, {{5, 3}}},
        {2, {{5, 3}, {2, 1}}},         {10, {{5, 3}, {2, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        gpu::TextureLevels levels;
        ASSERT_TRUE(gpu::prepareTexture(filled(5, 3, 0xff102030, false), D3DX_DEFAULT, D3DX_DEFAULT,
                                        c.mipLevels, D3DFMT_UNKNOWN, 0, levels));
        ASSERT_EQ(levels.levels.size(), c.sizes.size()) << c.mipLevels;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(levels.levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels.levels[i].height, c.sizes[i].second);
        }
    }
}

TEST(TextureLevels, SmallerLevelsAverageTheirTexels) {
    gpu::Image image = picture(2, 2, {0xff000000, 0xff0000ff, 0x00ff0000, 0x80ffffff});
    image.hasAlpha = true;
    gpu::TextureLevels levels;
    // Zero width and height keep the picture's own 2x2 size, which leaves one smaller level of
    // 1x1.
    ASSERT_TRUE(gpu::prepareTexture(image, 0, 0, 0, D3DFMT_A8R8G8B8, 0, levels));
    ASSERT_EQ(levels.levels.size(), 2u);
    // alpha (255 + 255 + 0 + 128) / 4, red 510 / 4, green 255 / 4, blue 510 / 4, rounded
    EXPECT_EQ(levels.levels[1].at(0, 0), 0xa0804080u);
}

TEST(TextureLevels, FormatDecidesStorageAndAlpha) {
    struct Case {
        D3DFORMAT asked;
        bool pictureAlpha;
        D3DFORMAT made;
        uint32_t texel;
    };
    const uint32_t translucent = 0x40c08020;
    // An unknown format follows the picture's hasAlpha. Formats without alpha force it to 0xff,
    // the 24-bit format widens to 32 bits and DXT5 is held uncompressed. The R5G6B5 texel still
    // has its full 8-bit channels, because packing to 16 bits is left to writeTexels.
    const Case cases[] = {
        {D3DFMT_UNKNOWN, true, D3DFMT_A8R8G8B8, translucent},
        {D3DFMT_UNKNOWN, false, D3DFMT_X8R8G8B8, 0xffc08020},
        {D3DFMT_A8R8G8B8, true, D3DFMT_A8R8G8B8, translucent},
        {D3DFMT_R5G6B5, true, D3DFMT_R5G6B5, 0xffc08020},
        {D3DFMT_R8G8B8, true, D3DFMT_X8R8G8B8, 0xffc08020},
        {D3DFMT_DXT5, true, D3DFMT_A8R8G8B8, translucent},
    };
    for (const Case& c : cases) {
        gpu::TextureLevels levels;
        ASSERT_TRUE(gpu::prepareTexture(filled(2, 2, translucent, c.pictureAlpha), 0, 0, 1, c.asked,
                                        0, levels));
        EXPECT_EQ(levels.format, c.made) << c.asked;
        EXPECT_EQ(levels.levels[0].at(1, 1), c.texel) << c.asked;
    }
}

TEST(TextureLevels, ColourKeyAndRequestedSize) {
    gpu::Image image = picture(2, 1, {0xff00ff00, 0xff123456});
    gpu::TextureLevels levels;
    // Stretching 2x1 to 4x2 makes each source texel a 2x2 block: columns 0 and 1 come from the
    // green one, 2 and 3 from the other. The exact 0xff123456 next to the keyed block shows that
    // no blending happens across the border.
    ASSERT_TRUE(gpu::prepareTexture(image, 4, 2, 1, D3DFMT_A8R8G8B8, 0xff00ff00, levels));
    const gpu::Image& top = levels.levels[0];
    ASSERT_EQ(top.width, 4u);
    ASSERT_EQ(top.height, 2u);
    EXPECT_EQ(top.at(0, 0), 0u); // keyed out
    EXPECT_EQ(top.at(1, 1), 0u);
    EXPECT_EQ(top.at(2, 0), 0xff123456u);
    EXPECT_EQ(top.at(3, 1), 0xff123456u);
}

TEST(TextureLevels, WritesDeviceTexelLayouts) {
    gpu::Image image = picture(2, 1, {0x80ff8000, 0x7f0000ff});
    struct Case {
        D3DFORMAT format;
        std::vector<uint8_t> row;
    };
    // Bytes are low byte first. In A4R4G4B4, 0x80ff8000 becomes a 8, r 15, g 8, b 0, which is
    // 0x8f80 and is stored as 80 8f. The X formats set their unused bits even where the pixel's
    // alpha is 0x7f.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, {0x00, 0x80, 0xff, 0x80, 0xff, 0x00, 0x00, 0x7f}},
        {D3DFMT_X8R8G8B8, {0x00, 0x80, 0xff, 0xff, 0xff, 0x00, 0x00, 0xff}},
        {D3DFMT_R5G6B5, {0x00, 0xfc, 0x1f, 0x00}},   // 0xfc00 (g 32 of 63), 0x001f
        {D3DFMT_A1R5G5B5, {0x00, 0xfe, 0x1f, 0x00}}, // alpha bit from 128 and up
        {D3DFMT_X1R5G5B5, {0x00, 0xfe, 0x1f, 0x80}},
        {D3DFMT_A4R4G4B4, {0x80, 0x8f, 0x0f, 0x70}},
    };
    for (const Case& c : cases) {
        // Two rows 12 bytes apart; the bytes between them stay untouched.
        std::vector<uint8_t> bits(24, 0xee);
        gpu::Image twoRows =
            picture(2, 2, {image.pixels[0], image.pixels[1], image.pixels[0], image.pixels[1]});
        // A row takes 8 or 4 bytes, less than the 12-byte pitch, so writing past a row's texels
        // would overwrite the 0xee filler and show up in the comparison.
        gpu::writeTexels(twoRows, c.format, bits.data(), 12);
        std::vector<uint8_t> expected = c.row;
        expected.resize(12, 0xee);
        expected.insert(expected.end(), c.row.begin(), c.row.end());
        expected.resize(24, 0xee);
        EXPECT_EQ(bits, expected) << c.format;
    }
}

} // namespace
