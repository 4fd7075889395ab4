// Textures made from files on the real device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/gpu/device_fixture.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

using namespace imagetest;

namespace {

// Adds a temporary folder to the device fixture, so a test can write a picture to disk, load it
// through D3DX and look at the texels that arrive.
class TextureFileTest : public DeviceTest {
  protected:
    // Writes the file and answers its path.
    std::string file(const std::string& name, const Bytes& bytes) {
        std::string path = folder.path() + "/" + name;
        // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed
        // write is reported, and the path is returned all the same.
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    // The texel at (x, y) of a 32-bit level.
    static uint32_t texel(IDirect3DTexture8* texture, UINT level, UINT x, UINT y) {
        D3DLOCKED_RECT locked;
        texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY);
        uint32_t value;
        // Rows are Pitch bytes apart, which may be more than four times the width, so the offset
        // must not be worked out from the width. memcpy reads the texel without assuming any
        // alignment.
        std::memcpy(&value, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + 4 * x, 4);
        texture->UnlockRect(level);
        return value;
    }

    TempFolder folder;
};

const gpu::Image PICTURE = picture(4, 2,
                                   {0xffff0000, 0x80ff0000, 0xff00ff00, 0xff00ff00, 0xff0000ff,
                                    0x400000ff, 0xffffffff, 0xffffffff});

TEST_F(TextureFileTest, FileBecomesATextureWithItsMipChain) {
    // Found as Windows would name it: other case, backslash.
    std::string path = file("Picture.TGA", tga(PICTURE, 32, false));
    std::string asWritten = folder.path() + "\\picture.tga";
    D3DXIMAGE_INFO info{};
    IDirect3DTexture8* texture = nullptr;
    // The default sizes take the picture's own 4 x 2, and the default level count asks for the
    // whole chain: 4 x 2, 2 x 1 and 1 x 1, hence three levels.
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device, asWritten.c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                           D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                           D3DX_DEFAULT, D3DX_DEFAULT, 0, &info, nullptr, &texture),
              D3D_OK);
    EXPECT_EQ(info.Width, 4u);
    EXPECT_EQ(info.Height, 2u);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_TGA);
    ASSERT_EQ(texture->GetLevelCount(), 3u);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(2, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Width, 1u);
    EXPECT_EQ(texel(texture, 0, 1, 0), 0x80ff0000u);
    EXPECT_EQ(texel(texture, 0, 1, 1), 0x400000ffu);
    // Alpha is (255 + 128 + 255 + 64) / 4 = 175.5, rounded up to 0xb0. Red and blue are each 510 /
    // 4 = 127.5, rounded up to 0x80.
    EXPECT_EQ(texel(texture, 1, 0, 0), 0xb0800080u); // the left 2 x 2, averaged

    // Drawn, the texture reaches the back buffer (no blending: alpha is not shown).
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTexture(0, texture);
    // Point sampling keeps neighbouring texels from mixing when the small picture is stretched
    // over the rectangle.
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    drawScreenRect(0, 0, 64, 48, 0xffffffff);
    // Across 64 x 48 each texel covers 16 x 24 pixels: (40, 10) falls in texel (2, 0), green, and
    // (60, 40) in texel (3, 1), white. This also shows that the file's bottom-up rows were turned
    // over.
    EXPECT_COLOUR(pixel(40, 10), 0xff00ff00);
    EXPECT_COLOUR(pixel(60, 40), 0xffffffff);
    // Unbinds first, so that stage 0 no longer refers to the texture when the test gives up its
    // own reference.
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(TextureFileTest, AskedFormatAndLevels) {
    std::string path = file("picture.bmp", bmp(PICTURE, 32));
    IDirect3DTexture8* texture = nullptr;
    // Here a level count of 1 is asked for, so no smaller levels are made, and the 32-bit file is
    // converted to 16 bits.
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                           D3DFMT_R5G6B5, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                           D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    // Texel 1 is 0x80ff0000 in the file. Full red fills the top five bits, giving 0xf800, and its
    // half alpha has no place in this format.
    EXPECT_EQ(static_cast<const uint16_t*>(locked.pBits)[1], 0xf800u);
    texture->UnlockRect(0);
    texture->Release();

    // A format without alpha samples alpha 1.
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 0, 0,
                                           D3DFMT_R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                           D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3D_OK);
    // A level count of 0 means the full chain, as the default does.
    EXPECT_EQ(texture->GetLevelCount(), 3u);
    // The file has alpha 0x40 at this texel, so 0xff shows that it was dropped and not carried
    // over.
    EXPECT_EQ(texel(texture, 0, 1, 1) >> 24, 0xffu);
    texture->Release();
}

TEST_F(TextureFileTest, UnreadableFilesMakeNoTexture) {
    Bytes cut = png(PICTURE, true);
    // Half of the file keeps the start of the PNG but loses its end, so the failure comes from
    // missing data and not from an unknown format.
    cut.resize(cut.size() / 2);
    const std::string paths[] = {folder.path() + "/missing.png", file("cut.png", cut),
                                 file("empty.dds", {})};
    for (const std::string& path : paths) {
        // Begins with a marker that is not null, so the check for null shows that the failed call
        // wrote to the pointer.
        IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
        EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileA(device, path.c_str(), &texture))) << path;
        EXPECT_EQ(texture, nullptr) << path;
    }
}

} // namespace
