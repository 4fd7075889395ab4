// A scene of the whole tree drawn by the game's own code: walls, blocks,
// bonuses, traps, cannons, the hero and every monster, dots, shades and the
// head-up display, seen from the play camera. With TOBRIK_SCREENSHOT set to
// a file name the picture is written there as a PNG, for instance from build/:
//   TOBRIK_SCREENSHOT=scene.png SDL_VIDEODRIVER=offscreen
//   ./tests/test_gamedata --gtest_filter='*SceneOfEverything*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>

#include "base/scene.h"
#include "gfx/billboard.h"
#include "gfx/bitmap_font.h"
#include "gfx/lights.h"
#include "gfx/mesh.h"
#include "gfx/model.h"
#include "gfx/texture_cache.h"
#include "gfx/textured_quad.h"
#include "platform/gpu/read_back.h"
#include "platform/os/files.h"
#include "tests/gamedata/game_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_screen_test.h"
#include "tools/image_writers/image_writers.h"

namespace {

constexpr UINT SHOT_WIDTH = 800, SHOT_HEIGHT = 600;

// An object that must show at the place it stands.
struct Landmark {
    std::string name;
    Vec3 at;
};

// What the scene holds; every piece keeps its own placement.
struct Scene {
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Model>> models;
    std::vector<std::unique_ptr<Billboard>> sprites;
    std::vector<Landmark> landmarks;

    Mesh& mesh(const std::string& name, Vec3 at, float turn = 0, float scale = 1, bool lit = true) {
        auto m = std::make_unique<Mesh>();
        m->init();
        m->load(name);
        m->frame.position = at;
        m->frame.rotate(Vec3(0, 1, 0), turn);
        m->scale = Vec3(scale, scale, scale);
        m->lit = lit ? 1 : 0;
        m->computeBounds();
        landmarks.push_back({name, at});
        meshes.push_back(std::move(m));
        return *meshes.back();
    }
    Model& model(const std::string& name, Vec3 at, float turn, int skin = 0) {
        auto m = std::make_unique<Model>(name, at.x, at.y, at.z);
        m->scale = Vec3(0.12f, 0.12f, 0.12f);
        m->placement.rotate(Vec3(0, 1, 0), turn);
        m->selectSkinFamily(skin);
        m->animate(0.3f);
        landmarks.push_back({name, at});
        models.push_back(std::move(m));
        return *models.back();
    }
    Billboard& sprite(const std::string& image, Vec3 at, float size, int32_t destBlend,
                      bool flat = false) {
        spriteTextureCache.load(gameApp.device, "textures", image + ".tga");
        auto b = std::make_unique<Billboard>(BillboardDesc{.image = image,
                                                           .offset = at,
                                                           .width = size,
                                                           .height = size,
                                                           .destBlend = destBlend,
                                                           .repeats = 10000,
                                                           .depthTest = 1});
        if (flat) {
            b->facesCamera = 0;
            b->frame.turnToward(b->frame.forward, at + Vec3(0, 1, 0));
        }
        sprites.push_back(std::move(b));
        return *sprites.back();
    }
};

void build(Scene& s) {
    // Walls around, with four kinds of wall.
    for (int x = -60; x <= 60; x += 10) {
        s.mesh("wall1_1.x", Vec3(float(x), 0, 40));
        s.mesh("wall2_1.x", Vec3(float(x), 0, -40));
    }
    for (int z = -30; z <= 30; z += 10) {
        s.mesh(z % 20 ? "wall3_1.x" : "wall4_1.x", Vec3(-60, 0, float(z)));
        s.mesh(z % 20 ? "wall4_1.x" : "wall3_1.x", Vec3(60, 0, float(z)));
    }
    // The ten bonuses, unlit and floating, as they are drawn.
    const char* bonuses[] = {"superspeed1.x",  "2bullet1.x", "4sides1.x", "bucks1.x",
                             "heart1.x",       "armour1.x",  "glue1.x",   "clock1.x",
                             "momentomore1.x", "fastshot1.x"};
    for (int i = 0; i < 10; ++i)
        s.mesh(bonuses[i], Vec3(-50.0f + 10 * i, 5, 30), 0.4f, 1, false);
    // Blocks, stones, the box, a teleporter, an electric trap.
    const char* blocks[] = {"Block1_1.x", "Block2_2.x",  "Block3_3.x",
                            "Block4_4.x", "Block5_5.x",  "stone1_1.x",
                            "stone1_4.x", "box1_expl.x", "teleporter1_1.x"};
    for (int i = 0; i < 9; ++i)
        s.mesh(blocks[i], Vec3(-50.0f + 10 * i, 0, 20));
    s.mesh("electrictrap.x", Vec3(40, 5, 20), 0.3f, 0.2f);
    s.sprite("lightning2_3", Vec3(40, 5, 20), 4, D3DBLEND_ONE, true);
    for (int k = 0; k < 4; ++k)
        s.sprite(k < 2 ? "glow1_blue" : "glow1_red",
                 Vec3(30 + (k % 2 ? -3.5f : 3.5f), 13, 20 + (k / 2 ? 3.5f : -3.5f)), 2,
                 D3DBLEND_ONE);
    // Every monster kind, both looks of the first and of the rolling bomb.
    struct Actor {
        const char* model;
        int skin;
    } actors[] = {{"monster1.mdl", 0}, {"monster1.mdl", 1}, {"monster2.mdl", 0},
                  {"monster3.mdl", 0}, {"monster4.mdl", 0}, {"monster5.mdl", 0},
                  {"monster6.mdl", 0}, {"monbomb.mdl", 0},  {"monbomb.mdl", 1}};
    for (int i = 0; i < 9; ++i) {
        Vec3 at(-40.0f + 10 * i, 5, 10);
        s.model(actors[i].model, at, 3.14159f + 0.3f * (i % 3 - 1), actors[i].skin);
        if (i < 7) s.sprite("shade", Vec3(at.x, 1, at.z), 4, D3DBLEND_INVSRCALPHA, true);
    }
    // The hero among the dots.
    s.model("vop1.mdl", Vec3(0, 5, 0), 0.6f);
    s.sprite("shade", Vec3(0, 1, 0), 4, D3DBLEND_INVSRCALPHA, true);
    for (int x = -50; x <= 50; x += 10)
        if (x != 0) s.sprite("fire_ball", Vec3(float(x), 4, 0), 1, D3DBLEND_INVSRCALPHA);
    // Traps and cannons.
    s.mesh("thorns_base1_1.x", Vec3(-40, 0, -10));
    s.mesh("thorns1_1.x", Vec3(-40, 0, -10));
    s.mesh("thorns_base1_1.x", Vec3(-30, 0, -10));
    s.mesh("thorns1_2.x", Vec3(-30, -2, -10));
    s.mesh("doors1_2.x", Vec3(-12, 0, -10));
    s.mesh("doors1_2.x", Vec3(-8, 0, -10), 3.14159f);
    s.mesh("thornshoris_base1_1.x", Vec3(10, 0, -10));
    s.mesh("thornshoris_left1_1.x", Vec3(7, 0, -10));
    s.mesh("thornshoris_right1_1.x", Vec3(13, 0, -10));
    for (const char* part : {"gun1_base1.x", "gun1_post1.x", "gun1_burrel1.x"})
        s.mesh(part, Vec3(30, 0, -10), 0.5f);
    for (const char* part : {"gluegun1_base1.x", "gluegun1_post1.x", "gluegun1_burrel1.x"})
        s.mesh(part, Vec3(40, 0, -10), -0.5f);
    // A propeller over five cells, its blade part-way round; the boss beside it.
    s.mesh("propellerpost1_1.x", Vec3(5, 0, -25));
    Mesh& blade = s.mesh("propeller1_1.x", Vec3(5, 21, -25.8f));
    blade.frame.rotate(blade.frame.forward, 0.9f);
    s.model("bomba1.mdl", Vec3(-40, 10, -25), 3.0f);
    s.sprite("shade", Vec3(-40, 1, -25), 10, D3DBLEND_INVSRCALPHA, true);
    for (int x = -10; x <= 20; x += 10)
        s.sprite("fire_ball", Vec3(float(x), 4, -20), 1, D3DBLEND_INVSRCALPHA);
    s.mesh("Block5_1.x", Vec3(50, 0, -25));
}

using OnTheDevice = TestScreenTest;

// Where a world position lands on the back buffer: row vectors through the
// view and projection, then the viewport.
bool toScreen(IDirect3DDevice8* device, const Vec3& p, int& x, int& y) {
    D3DMATRIX view, projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    D3DXMATRIX both;
    D3DXMatrixMultiply(&both, reinterpret_cast<const D3DXMATRIX*>(&view),
                       reinterpret_cast<const D3DXMATRIX*>(&projection));
    float v[4] = {p.x, p.y, p.z, 1}, c[4] = {};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            c[col] += v[row] * both.m[row][col];
    if (c[3] <= 0) return false;
    x = static_cast<int>((c[0] / c[3] + 1) * 0.5f * SHOT_WIDTH);
    y = static_cast<int>((1 - c[1] / c[3]) * 0.5f * SHOT_HEIGHT);
    return x >= 0 && y >= 0 && x < int(SHOT_WIDTH) && y < int(SHOT_HEIGHT);
}

// Pixels of the 9 x 9 square around (x, y) that differ from the floor alone.
int coveredAround(const std::vector<uint32_t>& shot, const std::vector<uint32_t>& floor, int x,
                  int y) {
    int covered = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            int px = std::clamp(x + dx, 0, int(SHOT_WIDTH) - 1);
            int py = std::clamp(y + dy, 0, int(SHOT_HEIGHT) - 1);
            size_t i = size_t(py) * SHOT_WIDTH + px;
            if ((shot[i] & 0xf0f0f0) != (floor[i] & 0xf0f0f0)) ++covered;
        }
    return covered;
}

} // namespace

TEST_F(OnTheDevice, ASceneOfEverything) {
    std::optional<InFolder> data(std::in_place, TOBRIK_GAME_DIR);
    ASSERT_TRUE(data->entered());
    resetModelFolder();
    // The device state of the game after a restore: projection, material, lights.
    useGameDeviceState(SHOT_WIDTH, SHOT_HEIGHT);
    D3DMATERIAL8 material;
    device->GetMaterial(&material);
    // The play camera over the hero.
    camera.reset();
    camera.position = Vec3(0, 120, -25);
    camera.turnToward(camera.up, camera.position + Vec3(0, 1, 0));
    camera.turnToward(camera.forward, Vec3(0, 0, -5));
    camera.turnToward(camera.right, camera.position + Vec3(1, 0, 0));

    Scene scene;
    build(scene);
    // The floor: a plain lit plane (the level's own geometry comes with the levels).
    auto drawFloor = [&] {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff1c2430, 1.0f, 0);
        const Vec3 up(0, 1, 0);
        MeshVertex ground[4] = {{Vec3(-70, 0, 50), up, 0, 0},
                                {Vec3(70, 0, 50), up, 1, 0},
                                {Vec3(-70, 0, -50), up, 0, 1},
                                {Vec3(70, 0, -50), up, 1, 1}};
        resetWorldTransform();
        device->SetTexture(0, nullptr);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        D3DMATERIAL8 floorMaterial;
        setupMaterial(floorMaterial, 0.30f, 0.34f, 0.42f, 1.0f);
        device->SetMaterial(&floorMaterial);
        device->SetVertexShader(MESH_VERTEX_FVF);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, ground, sizeof(MeshVertex));
        device->SetMaterial(&material);
    };
    // The floor alone first, to tell where the scene covers it.
    std::vector<uint32_t> floorOnly;
    UINT w = 0, h = 0;
    beginScene(device, camera);
    drawFloor();
    device->EndScene();
    ASSERT_TRUE(gpu::readBackBuffer(device, floorOnly, w, h));
    beginScene(device, camera);
    drawFloor();
    // The 3D pass's states for meshes and models, then those of its sprites.
    device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    device->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetVertexShader(MESH_VERTEX_FVF);
    for (auto& m : scene.meshes)
        m->render();
    for (auto& m : scene.models)
        m->drawIfEnabled(device);
    resetWorldTransform();
    device->SetVertexShader(COLOURED_VERTEX_FVF);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    for (auto& b : scene.sprites)
        b->facesCamera ? b->drawFacing(camera, device) : b->drawOriented(device);

    // The head-up display.
    struct Panel {
        const char* image;
        float x, y, hw, hh;
    } panels[] = {{"score.tga", 150, 40, 115, 40},     {"time.tga", 445, 40, 100, 40},
                  {"lives.tga", 700, 40, 100, 40},     {"Level.tga", 915, 45, 40, 40},
                  {"Points.tga", 80, 680, 50, 50},     {"armour.tga", 950, 200, 30, 30},
                  {"superspeed.tga", 950, 300, 30, 30}};
    for (const Panel& p : panels) {
        TexturedQuad q;
        q.init({.centreX = p.x,
                .depth = 0.5f,
                .centreY = p.y,
                .halfWidth = p.hw,
                .halfHeight = p.hh,
                .imageName = p.image});
        q.render(device);
    }
    BitmapFont font;
    font.create("font.tga", 16, 7, 32.0f, 36.571430f, device);
    font.loadGlyphWidths("font_size.dat");
    struct Text {
        const char* text;
        float x, y, size;
    } texts[] = {{"001230", 179, 35, 30}, {"3", 732, 35, 30},  {"1", 920, 30, 30},
                 {"0", 100, 655, 30},     {"4", 125, 655, 30}, {"2", 150, 655, 30},
                 {".", 478, 35, 30},      {"8", 460, 35, 30},  {"5", 496, 35, 30},
                 {"9", 520, 35, 30},      {"07", 880, 285, 25}};
    for (const Text& t : texts)
        font.drawTextAligned(t.text,
                             {.x = t.x * uiScaleX,
                              .y = t.y * uiScaleY,
                              .cellWidth = t.size * uiScaleX,
                              .cellHeight = t.size * uiScaleX,
                              .colour = {255, 255, 0, 255},
                              .align = 3,
                              .shadowOffset = 1},
                             device);
    device->EndScene();
    data.reset();

    std::vector<uint32_t> argb;
    ASSERT_TRUE(gpu::readBackBuffer(device, argb, w, h));
    ASSERT_EQ(w, SHOT_WIDTH);
    if (const char* path = std::getenv("TOBRIK_SCREENSHOT"))
        image_writers::writeFile(path, image_writers::png({w, h, argb}, false));
    // A picture full of distinct colours, not a blank or single-coloured screen.
    std::set<uint32_t> colours;
    for (uint32_t c : argb)
        colours.insert(c & 0xf0f0f0);
    EXPECT_GT(colours.size(), 300u);
    // Every mesh and model covers the floor where it stands, and every panel
    // of the head-up display where it is put.
    ASSERT_EQ(floorOnly.size(), argb.size());
    for (const Landmark& l : scene.landmarks) {
        int x = 0, y = 0;
        ASSERT_TRUE(toScreen(device, l.at, x, y)) << l.name;
        EXPECT_GE(coveredAround(argb, floorOnly, x, y), 20) << l.name << " at " << x << ", " << y;
    }
    for (const Panel& p : panels) {
        int x = static_cast<int>(p.x * uiScaleX), y = static_cast<int>(p.y * uiScaleY);
        EXPECT_GE(coveredAround(argb, floorOnly, x, y), 20) << p.image;
    }

    font.release();
    scene.models.clear();
    clearModelCache();
    scene.meshes.clear();
    releaseMeshCache();
    emptyTextureCaches();
    sceneLights.clear();
}
