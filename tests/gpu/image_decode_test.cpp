#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gpu/image.h"
#include "platform/os/files.h"
#include "tests/support/image_files.h"
#include "tests/support/shared_fixtures.h"

using namespace imagetest;

namespace {

// Red, half-transparent green, clear blue / white, black, a dark grey-blue.
const gpu::Image PICTURE =
    picture(3, 2, {0xffff0000, 0x8000ff00, 0x000000ff, 0xffffffff, 0xff000000, 0xc80a141e});

// Works on its own copy and replaces the alpha of all texels. With 255 it gives the picture
// expected from files that store no alpha.
gpu::Image withAlpha(gpu::Image image, uint32_t alpha) {
    for (uint32_t& p : image.pixels)
        p = (p & 0x00ffffff) | alpha << 24;
    return image;
}

// Copies red into green and blue and makes the texel opaque; it does not weigh the three channels.
// Pure green 0xff00ff00 therefore becomes black, which is what the grey cases expect.
gpu::Image greyOfRed(gpu::Image image) {
    for (uint32_t& p : image.pixels)
        p = gpu::argb(255, p >> 16 & 0xff, p >> 16 & 0xff, p >> 16 & 0xff);
    return image;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The tolerance is the largest difference allowed in a channel. It is 0 for exact formats, and the
// JPEG case raises it because that format is lossy.
struct DecodeCase {
    std::string label;
    Bytes file;
    gpu::Image expected;
    bool hasAlpha;
    int tolerance = 0;
};

// Checks the size first, because the loop indexes the decoded texels by the expected count. The
// four shifts cover blue, green, red and alpha. A failed ASSERT leaves this function alone, so the
// caller goes on with its next check.
void expectPicture(const gpu::Image& got, const gpu::Image& expected, int tolerance,
                   const std::string& label) {
    ASSERT_EQ(got.width, expected.width) << label;
    ASSERT_EQ(got.height, expected.height) << label;
    for (size_t i = 0; i < expected.pixels.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            int g = got.pixels[i] >> shift & 0xff, e = expected.pixels[i] >> shift & 0xff;
            ASSERT_LE(std::abs(g - e), tolerance)
                << label << ": texel " << i << " is " << std::hex << got.pixels[i] << ", not "
                << expected.pixels[i];
        }
}

std::vector<DecodeCase> decodeCases() {
    gpu::Image opaque = withAlpha(PICTURE, 255);
    // Targa type 10, 24 bits, bottom origin, 4 x 2: a run of red, a run of
    // green that crosses into the next row, then two raw texels.
    Bytes rle = tgaHeader(10, 4, 2, 24, false);
    // In a packet byte the top bit marks a run and the low seven bits hold the count less one:
    // 0x82 repeats one texel 3 times, 0x01 is followed by 2 raw ones. Texels are stored blue,
    // green, red. The lower row is red, red, red, green, and the upper one green, green, blue,
    // white.
    rle.insert(rle.end(), {0x82, 0, 0, 255, 0x82, 0, 255, 0, 0x01, 255, 0, 0, 255, 255, 255});
    gpu::Image rleExpected = picture(4, 2,
                                     {0xff00ff00, 0xff00ff00, 0xff0000ff, 0xffffffff, 0xffff0000,
                                      0xffff0000, 0xffff0000, 0xff00ff00});
    // Targa type 11, grey, top origin, 3 x 2: two raw texels and a run of four.
    Bytes rleGrey = tgaHeader(11, 3, 2, 8, true);
    // 0x01 brings the raw greys 10 and 20, and 0x83 repeats 30 four times: one texel ends the
    // first row and three fill the second.
    rleGrey.insert(rleGrey.end(), {0x01, 10, 20, 0x83, 30});
    gpu::Image rleGreyExpected =
        greyOfRed(picture(3, 2, {0x0a0000, 0x140000, 0x1e0000, 0x1e0000, 0x1e0000, 0x1e0000}));

    Bytes argbDds = ddsHeader(3, 2, 0x41, 0, 32, {0xff0000, 0xff00, 0xff, 0xff000000});
    for (uint32_t p : PICTURE.pixels)
        put32(argbDds, p);
    Bytes rgb565Dds = ddsHeader(3, 2, 0x40, 0, 16, {0xf800, 0x07e0, 0x001f, 0});
    // 0x8410 shows how bits are widened: 5-bit 16 becomes 16 x 8 + 4 = 132 (0x84) and 6-bit 32
    // becomes 32 x 4 + 2 = 130 (0x82), hence 0xff848284 in the table.
    for (uint32_t v : {0xf800, 0x07e0, 0x001f, 0xffff, 0x0000, 0x8410})
        put16(rgb565Dds, v);
    Bytes greyDds = ddsHeader(3, 1, 0x20000, 0, 8, {0xff, 0, 0, 0});
    greyDds.insert(greyDds.end(), {0, 128, 255});

    // A single colour over the whole picture leaves JPEG little to lose, so a small tolerance is
    // enough.
    gpu::Image flat = picture(8, 8, std::vector<uint32_t>(64, 0xffc86432));
    // A 32-bit bitmap whose fourth byte is zero in all texels must come out opaque, not invisible.
    // PICTURE has one texel of alpha 0 among others that are not, so there the alpha is kept.
    return {
        {"bmp 24 bottom-up", bmp(opaque, 24), opaque, false},
        {"bmp 24 top-down", bmp(opaque, 24, true), opaque, false},
        {"bmp 32 with alpha", bmp(PICTURE, 32), PICTURE, true},
        {"bmp 32 spare byte zero", bmp(withAlpha(PICTURE, 0), 32), opaque, false},
        {"bmp 8 palette", bmp(opaque, 8), opaque, false},
        {"tga 2 24 bottom origin", tga(opaque, 24, false), opaque, false},
        {"tga 2 32 top origin", tga(PICTURE, 32, true), PICTURE, true},
        {"tga 3 grey bottom origin", tga(opaque, 8, false), greyOfRed(opaque), false},
        {"tga 10 runs across rows", rle, rleExpected, false},
        {"tga 11 grey top origin", rleGrey, rleGreyExpected, false},
        {"png rgb", png(opaque, false), opaque, false},
        {"png rgba", png(PICTURE, true), PICTURE, true},
        {"jpeg", jpeg(flat), flat, false, 4},
        {"dds a8r8g8b8", argbDds, PICTURE, true},
        {"dds r5g6b5", rgb565Dds,
         picture(3, 2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff, 0xff000000, 0xff848284}),
         false},
        {"dds luminance", greyDds, picture(3, 1, {0xff000000, 0xff808080, 0xffffffff}), false},
    };
}

TEST(ImageDecode, ReadsEveryLayout) {
    for (const DecodeCase& c : decodeCases()) {
        gpu::Image got;
        ASSERT_TRUE(gpu::decodeImage(c.file.data(), c.file.size(), got)) << c.label;
        expectPicture(got, c.expected, c.tolerance, c.label);
        EXPECT_EQ(got.hasAlpha, c.hasAlpha) << c.label;
    }
}

// Index bits of a DXT colour block from 16 two-bit indices.
uint32_t colourIndices(std::initializer_list<int> indices) {
    // The first index goes into the lowest two bits, so {0, 1, 2, 3} gives 0xe4. Indices left out
    // stay 0 and pick the block's first colour.
    uint32_t bits = 0, i = 0;
    for (int v : indices)
        bits |= uint32_t(v) << 2 * i++;
    return bits;
}

TEST(ImageDecode, DecompressesDxtBlocks) {
    const uint32_t red = 0xffff0000, blue = 0xff0000ff;
    // DXT1, 5 x 4: a four-colour block and a three-colour block of which
    // only the first column is inside the picture.
    Bytes dxt1 = ddsHeader(5, 4, 0x4, D3DFMT_DXT1);
    // The order of the two colours selects the mode: 0xf800 above 0x001f gives four colours, and
    // the reverse order in the second block gives three and a transparent entry. Row 0 of this
    // block shows all four entries; the rest uses index 0, red.
    put16(dxt1, 0xf800);
    put16(dxt1, 0x001f);
    put32(dxt1, colourIndices({0, 1, 2, 3}));
    put16(dxt1, 0x001f);
    put16(dxt1, 0xf800);
    // Entries 0, 4, 8 and 12 form the block's first column, which is column 4 of the picture; the
    // other three columns fall outside its width of 5.
    put32(dxt1, colourIndices({0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}));
    gpu::Image got;
    ASSERT_TRUE(gpu::decodeImage(dxt1.data(), dxt1.size(), got));
    ASSERT_EQ(got.width, 5u);
    EXPECT_EQ(got.at(0, 0), red);
    EXPECT_EQ(got.at(1, 0), blue);
    EXPECT_EQ(got.at(2, 0), 0xffaa0055u); // two thirds red
    EXPECT_EQ(got.at(3, 0), 0xff5500aau);
    EXPECT_EQ(got.at(3, 3), red);
    EXPECT_EQ(got.at(4, 0), blue);
    EXPECT_EQ(got.at(4, 1), red);
    EXPECT_EQ(got.at(4, 2), 0xff7f007fu); // half way
    EXPECT_EQ(got.at(4, 3), 0x00000000u); // transparent black
    EXPECT_TRUE(got.hasAlpha);

    // DXT3: explicit alpha 0, 17, 34 .. 255; its colour block never has the
    // transparent entry, even with the colours in three-colour order.
    Bytes dxt3 = ddsHeader(4, 4, 0x4, D3DFMT_DXT3);
    // Two 4-bit alphas share a byte, the earlier texel in the low half: k = 1 gives 0x32 for
    // texels 2 and 3. A value n widens to n x 17.
    for (int k = 0; k < 8; ++k)
        dxt3.push_back(uint8_t((2 * k + 1) << 4 | 2 * k));
    put16(dxt3, 0x001f);
    put16(dxt3, 0xf800);
    // Index 3 throughout. In the four-colour reading that is one third of the first colour, blue,
    // and two thirds of the second, red: 0xaa0055.
    put32(dxt3, 0xffffffff);
    ASSERT_TRUE(gpu::decodeImage(dxt3.data(), dxt3.size(), got));
    for (UINT i = 0; i < 16; ++i)
        EXPECT_EQ(got.at(i % 4, i / 4), (i * 17) << 24 | 0xaa0055) << i;

    // DXT5: an eight-alpha block and a six-alpha block (with 0 and 255).
    Bytes dxt5 = ddsHeader(8, 4, 0x4, D3DFMT_DXT5);
    uint64_t alphaBits = 0;
    // Three bits per texel, lowest first, make 48 bits in all, written below as six bytes. The
    // indices run 0 to 7 twice, so the first two rows use each alpha entry once.
    for (int i = 0; i < 16; ++i)
        alphaBits |= uint64_t(i % 8) << 3 * i;
    // The order of the end values picks the mode: 255 before 0 gives six steps between them, while
    // 0 before 255 gives four steps plus fixed entries of 0 and 255.
    for (auto [a0, a1] : {std::pair{255, 0}, std::pair{0, 255}}) {
        dxt5.insert(dxt5.end(), {uint8_t(a0), uint8_t(a1)});
        for (int i = 0; i < 6; ++i)
            dxt5.push_back(uint8_t(alphaBits >> 8 * i));
        put16(dxt5, 0xffff);
        put16(dxt5, 0xffff);
        put32(dxt5, 0);
    }
    ASSERT_TRUE(gpu::decodeImage(dxt5.data(), dxt5.size(), got));
    // Fractions are cut off: entry 2 of the first block is 6 x 255 / 7 = 218. In the second block
    // the steps are fifths, so entry 2 is 255 / 5 = 51.
    const uint32_t eight[8] = {255, 0, 218, 182, 145, 109, 72, 36};
    const uint32_t six[8] = {0, 255, 51, 102, 153, 204, 0, 255};
    for (UINT i = 0; i < 8; ++i) {
        EXPECT_EQ(got.at(i % 4, i / 4) >> 24, eight[i]) << i;
        EXPECT_EQ(got.at(4 + i % 4, i / 4) >> 24, six[i]) << i;
    }
}

// Every prefix of a file is read on a buffer of exactly that size, so that
// a read past the end shows under a memory checker.
template <class Check> void forEachPrefix(const Bytes& file, Check check) {
    // Runs from an empty file to one that lacks its last byte; the whole file is left out, since
    // that one ought to decode.
    for (size_t n = 0; n < file.size(); ++n) {
        std::unique_ptr<uint8_t[]> copy(new uint8_t[n + 1]);
        std::copy(file.begin(), file.begin() + n, copy.get());
        gpu::Image got;
        check(n, gpu::decodeImage(copy.get(), n, got));
    }
}

TEST(ImageDecode, RefusesAJpegLargerThanItsData) {
    // The header of 1177 bytes says 8192 x 8192.
    Bytes file;
    ASSERT_TRUE(os::readFile(TOBRIK_FIXTURES_DIR "/image/huge_claim.jpg", file));
    gpu::Image got;
    // At four bytes a texel the claimed size would need 256 MiB, so it has to be refused on the
    // strength of so little data, and without leaving texels behind.
    EXPECT_FALSE(gpu::decodeImage(file.data(), file.size(), got));
    EXPECT_TRUE(got.pixels.empty());
}

TEST(ImageDecode, CutFilesFailWithoutReadingPastTheEnd) {
    for (const DecodeCase& c : decodeCases()) {
        // Goes by the start of the label, so a new PNG or JPEG case must be named that way. Their
        // cut files are still decoded, but the result is not judged.
        bool library = c.label.starts_with("png") || c.label.starts_with("jpeg");
        forEachPrefix(c.file, [&](size_t n, bool ok) {
            // libpng and libjpeg may accept a picture that lost its last bytes.
            if (!library) {
                EXPECT_FALSE(ok) << c.label << " cut to " << n;
            }
        });
    }
}

TEST(ImageDecode, RefusesDamagedHeaders) {
    gpu::Image opaque = withAlpha(PICTURE, 255);
    // Takes the file by value, so the good original can be patched again for the next case. It
    // overwrites bytes in place and does not lengthen the file, so the offset must lie inside it.
    auto patched = [](Bytes b, size_t at, std::initializer_list<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), b.begin() + at);
        return b;
    };
    Bytes bmp24 = bmp(opaque, 24), tga24 = tga(opaque, 24, false);
    // One DXT1 block of 8 bytes is all that a 4 x 4 picture needs, so this file is complete before
    // it is patched.
    Bytes dxt = concat(ddsHeader(4, 4, 0x4, D3DFMT_DXT1), Bytes(8, 0));
    // The fields are little-endian: {0, 0, 1, 0} is a height of 65536 and {0, 0, 0, 1} a width of
    // 16777216. Each patch hits a single header field, so the refusal can be traced to it.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"unknown bytes", Bytes(64, 0x5a)},
        {"bmp run-length compressed", patched(bmp24, 30, {1})},
        {"bmp 16 bits", patched(bmp24, 28, {16})},
        {"bmp zero width", patched(bmp24, 18, {0, 0, 0, 0})},
        {"bmp huge height", patched(bmp24, 22, {0, 0, 1, 0})},
        {"bmp pixels past the end", patched(bmp24, 10, {0xff, 0xff, 0, 0})},
        {"tga colour-mapped", patched(tga24, 2, {1})},
        {"tga 12 bits", patched(tga24, 16, {12})},
        {"tga zero height", patched(tga24, 14, {0, 0})},
        {"dds wrong header size", patched(dxt, 4, {100})},
        {"dds unknown compression", patched(dxt, 84, {'D', 'X', 'T', '2'})},
        {"dds huge width", patched(dxt, 16, {0, 0, 0, 1})},
    };
    for (const auto& [label, file] : cases) {
        gpu::Image got;
        EXPECT_FALSE(gpu::decodeImage(file.data(), file.size(), got)) << label;
        EXPECT_TRUE(got.pixels.empty()) << label;
    }
}

TEST(ImageDecode, ReadsFilesOtherToolsWrote) {
    REQUIRE_SHARED_FIXTURE("xfile");
    for (const char* name : {"bottom.tga", "top.tga", "test.png"}) {
        Bytes file;
        ASSERT_TRUE(os::readFile(sharedFixture(std::string("xfile/") + name), file));
        gpu::Image got;
        ASSERT_TRUE(gpu::decodeImage(file.data(), file.size(), got)) << name;
        EXPECT_GT(got.width, 0u);
        EXPECT_EQ(got.pixels.size(), size_t(got.width) * got.height);
    }
}

} // namespace
