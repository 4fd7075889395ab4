// Generated meshes, models, the flip-book and text loaded and drawn headless
// by the game's own code on the real device, seen from above as the game
// camera sees them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "gfx/bitmap_font.h"
#include "gfx/mesh.h"
#include "gfx/model.h"
#include "gfx/mx_mesh.h"
#include "platform/os/files.h"
#include "tests/gamedata/game_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_screen_test.h"

namespace {

// Reset to the device's defaults (cull counter-clockwise, depth test on),
// then the game's projection and a camera `height` above `target` looking
// down with a little lean, as the play camera does.
IDirect3DDevice8* beginFromAbove(Vec3 target, float height) {
    IDirect3DDevice8* device = testDevice();
    if (!device) return nullptr;
    D3DPRESENT_PARAMETERS params = testScreen().windowedParams();
    device->Reset(&params);
    forgetCurrentTexture();
    D3DXMATRIX view, projection;
    D3DXVECTOR3 eye(target.x, target.y + height, target.z - height * 0.2f),
        at(target.x, target.y, target.z), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, float(TEST_WIDTH) / TEST_HEIGHT, 1, 400);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    device->BeginScene();
    return device;
}

// Pixels for which `test` holds.
int count(const Pixels& p, const std::function<bool(int r, int g, int b)>& test) {
    int n = 0;
    for (UINT y = 0; y < p.height(); ++y)
        for (UINT x = 0; x < p.width(); ++x) {
            uint32_t c = p.at(x, y);
            n += test(redOf(c), greenOf(c), blueOf(c));
        }
    return n;
}

bool anyColour(int r, int g, int b) {
    return r + g + b > 0;
}

Mesh loadMesh(const std::string& folder, const std::string& name) {
    Mesh m;
    m.init();
    m.load(gamePath(folder), name);
    m.computeBounds();
    m.frame.position = Vec3(0, 0, 0);
    return m;
}

using OnTheDevice = TestScreenTest;

} // namespace

TEST_F(OnTheDevice, ABonusCoversPixelsInItsOwnColour) {
    if (!beginFromAbove(Vec3(0, 0, 0), 10)) GTEST_SKIP() << "no device";
    Mesh heart = loadMesh("xfiles", "heart1.x");
    ASSERT_NE(heart.textures.at(0), nullptr);
    heart.lit = 0; // as bonuses are drawn
    heart.render();
    Pixels p(device);
    int total = int(p.width() * p.height());
    EXPECT_GT(count(p, [](int r, int g, int b) { return r > 120 && r > 2 * g && r > 2 * b; }),
              total / 10);
    EXPECT_LT(count(p, anyColour), total * 9 / 10); // the shape, not the whole screen
    releaseMeshCache();
}

TEST_F(OnTheDevice, TheDeviceKeepsTheFrontFacesOfMeshes) {
    // The flip-book disc is one-sided and faces up: seen from above, the
    // default culling keeps it and the opposite culling drops it.
    for (DWORD cull : {D3DCULL_CCW, D3DCULL_CW}) {
        if (!beginFromAbove(Vec3(0, 0, 0), 20)) GTEST_SKIP() << "no device";
        Mesh disc = loadMesh("mx/xfiles", "vortex1.x");
        disc.lit = 0;
        device->SetRenderState(D3DRS_CULLMODE, cull);
        disc.render();
        Pixels p(device);
        if (cull == D3DCULL_CCW)
            EXPECT_GT(count(p, anyColour), int(TEST_WIDTH * TEST_HEIGHT / 10));
        else
            EXPECT_EQ(count(p, anyColour), 0);
    }
    releaseMeshCache();
}

TEST_F(OnTheDevice, TheHeroShowsHisHelmetFromAbove) {
    modelFolder = gamePath("model");
    // Front faces kept: the helmet's top, lit by the light from above. Back
    // faces kept instead: the inside of its underside, in shadow.
    int yellow[2] = {};
    int covered = 0;
    for (int pass = 0; pass < 2; ++pass) {
        if (!beginFromAbove(Vec3(0, 5, 0), 16)) GTEST_SKIP() << "no device";
        Model hero("vop1.mdl", 0, 5, 0);
        hero.scale = Vec3(0.12f, 0.12f, 0.12f);
        device->SetRenderState(D3DRS_CULLMODE, pass == 0 ? D3DCULL_CCW : D3DCULL_CW);
        hero.drawIfEnabled(device);
        Pixels p(device);
        yellow[pass] = count(p, [](int r, int g, int b) { return r > 200 && g > 150 && b < 100; });
        if (pass == 0) covered = count(p, anyColour);
    }
    EXPECT_GT(covered, int(TEST_WIDTH * TEST_HEIGHT / 20));
    EXPECT_GT(yellow[0], covered / 3);
    EXPECT_LT(yellow[1], yellow[0] / 4);
    clearModelCache();
    resetModelFolder();
}

TEST_F(OnTheDevice, TheFontWritesReadableText) {
    std::optional<InFolder> data(std::in_place, TOBRIK_GAME_DIR);
    ASSERT_TRUE(data->entered());
    loadMainFont(device);
    BitmapFont& font = mainFont;
    data.reset();
    ASSERT_NE(font.texture, nullptr);
    D3DPRESENT_PARAMETERS params = testScreen().windowedParams();
    device->Reset(&params);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    device->BeginScene();
    float width = font.textWidth("SCORE", 24);
    font.drawText("SCORE", 10, 10, 24, 24, 255, 255, 0, 255, D3DBLEND_SRCALPHA,
                  D3DBLEND_INVSRCALPHA, device);
    Pixels p(device);
    // Yellow strokes fill part of the text's box, and nothing lies outside it.
    int inside = 0, outside = 0;
    for (UINT y = 0; y < p.height(); ++y)
        for (UINT x = 0; x < p.width(); ++x) {
            uint32_t c = p.at(x, y);
            bool lit = redOf(c) > 128 && greenOf(c) > 128;
            bool inBox = x >= 10 && x < UINT(10 + width) + 1 && y >= 10 && y < 34;
            (inBox ? inside : outside) += lit;
        }
    EXPECT_GT(width, 5 * 24 * 0.4f);
    EXPECT_GT(inside, int(width * 24 * 0.15f));
    EXPECT_EQ(outside, 0);
    font.release();
}

TEST_F(OnTheDevice, EveryMeshLoadsItsTexturesThroughTheMeshCache) {
    for (const std::string& file : gameFiles("xfiles", ".x")) {
        std::string name = file.substr(file.rfind('/') + 1);
        SCOPED_TRACE(name);
        Mesh m = loadMesh("xfiles", name);
        ASSERT_NE(m.d3dMesh, nullptr);
        EXPECT_EQ(m.attributeRangeCount, m.materialCount); // range i is material i
        const auto* records =
            static_cast<const D3DXMATERIAL*>(m.materialBuffer->GetBufferPointer());
        for (DWORD i = 0; i < m.materialCount; ++i) {
            if (!records[i].pTextureFilename) continue;
            EXPECT_NE(m.textures[i], nullptr) << records[i].pTextureFilename;
        }
        EXPECT_GT(m.radius, 0);
    }
    releaseMeshCache();
}

TEST_F(OnTheDevice, TheFlipBookLoadsItsMeshAndEveryImage) {
    std::optional<InFolder> data(std::in_place, TOBRIK_GAME_DIR);
    ASSERT_TRUE(data->entered());
    MxMesh book;
    book.load("vortex1");
    data.reset();
    ASSERT_NE(book.mesh, nullptr);
    EXPECT_NE(book.mesh->d3dMesh, nullptr);
    ASSERT_GE(book.images.size(), 2u);
    for (IDirect3DTexture8* image : book.images)
        EXPECT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(book.period, book.images.size() * book.frameTime);
    book.release();
    releaseMeshCache();
}
