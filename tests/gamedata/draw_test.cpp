// Generated meshes drawn headless on the real device, set up as the mesh
// drawing sets them: they cover pixels with their texture's colours, and
// their front faces are the ones the device keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/gpu/d3d8.h"
#include "platform/gpu/d3dx8.h"
#include "platform/os/window.h"
#include "tests/gamedata/game_files.h"

namespace {

constexpr UINT kWidth = 160, kHeight = 120;

class GameDataDraw : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = os::createWindow("gamedata draw", int(kWidth), int(kHeight), false);
        ASSERT_NE(window, nullptr);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = kWidth;
        p.BackBufferHeight = kHeight;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_COPY;
        p.hDeviceWindow = window;
        p.Windowed = TRUE;
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = D3DFMT_D16;
        ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
                  D3D_OK);
    }
    static void TearDownTestSuite() {
        if (device) device->Release();
        if (d3d) d3d->Release();
        os::destroyWindow(window);
        device = nullptr, d3d = nullptr, window = nullptr;
    }

    // Loads a mesh as the mesh cache does: y and z exchanged, the first two
    // corners of each triangle swapped, normals computed.
    static ID3DXMesh* loadAsTheGame(const std::string& file, std::string* texture) {
        ID3DXMesh* mesh = nullptr;
        ID3DXBuffer* materials = nullptr;
        DWORD count = 0;
        if (D3DXLoadMeshFromX(gamePath(file).c_str(), D3DXMESH_MANAGED, device, nullptr, &materials,
                              &count, &mesh) != D3D_OK)
            return nullptr;
        const auto* records = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
        if (texture && count > 0 && records[0].pTextureFilename)
            *texture = records[0].pTextureFilename;
        materials->Release();
        BYTE* v = nullptr;
        mesh->LockVertexBuffer(0, &v);
        for (DWORD i = 0; i < mesh->GetNumVertices(); ++i) {
            auto* p = reinterpret_cast<float*>(v + i * mesh->GetNumBytesPerVertex());
            std::swap(p[1], p[2]);
        }
        mesh->UnlockVertexBuffer();
        BYTE* ib = nullptr;
        mesh->LockIndexBuffer(0, &ib);
        auto* idx = reinterpret_cast<WORD*>(ib);
        for (DWORD f = 0; f < mesh->GetNumFaces(); ++f)
            std::swap(idx[3 * f], idx[3 * f + 1]);
        mesh->UnlockIndexBuffer();
        D3DXComputeNormals(mesh, nullptr);
        return mesh;
    }

    // The game's projection, and a camera above the origin looking down and a little ahead.
    static void lookFromAbove(float height) {
        D3DXMATRIX view, projection, world;
        D3DXVECTOR3 eye(0, height, -height * 0.2f), at(0, 0, 0), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, float(kWidth) / kHeight, 1, 200);
        D3DXMatrixIdentity(&world);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetTransform(D3DTS_WORLD, &world);
    }

    // Unlit and untextured, in one colour: what the faces cover.
    static void drawFlat(ID3DXMesh* mesh, DWORD cull) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, cull);
        device->SetTexture(0, nullptr);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->BeginScene();
        mesh->DrawSubset(0);
        device->EndScene();
    }

    static std::vector<uint32_t> pixels() {
        std::vector<uint32_t> argb;
        UINT w = 0, h = 0;
        device->readBackBuffer(argb, w, h);
        return argb;
    }

    static size_t covered(const std::vector<uint32_t>& argb) {
        size_t n = 0;
        for (uint32_t p : argb)
            n += (p & 0xffffff) != 0;
        return n;
    }

    static HWND window;
    static IDirect3D8* d3d;
    static IDirect3DDevice8* device;
};

HWND GameDataDraw::window = nullptr;
IDirect3D8* GameDataDraw::d3d = nullptr;
IDirect3DDevice8* GameDataDraw::device = nullptr;

} // namespace

TEST_F(GameDataDraw, ABonusCoversPixelsInItsOwnColour) {
    std::string textureName;
    ID3DXMesh* mesh = loadAsTheGame("xfiles/heart1.x", &textureName);
    ASSERT_NE(mesh, nullptr);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device, gamePath("xfiles/" + textureName).c_str(),
                                           D3DX_DEFAULT, D3DX_DEFAULT, 0, 0, D3DFMT_R5G6B5,
                                           D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                           nullptr, &texture),
              D3D_OK);
    lookFromAbove(10);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    // Bonuses are drawn unlit: the texture alone gives the colour.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->BeginScene();
    mesh->DrawSubset(0);
    device->EndScene();
    std::vector<uint32_t> argb = pixels();
    size_t red = 0;
    for (uint32_t p : argb) {
        uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        red += r > 120 && r > 2 * g && r > 2 * b;
    }
    EXPECT_GT(red, argb.size() / 10);
    EXPECT_LT(covered(argb), argb.size() * 9 / 10); // the shape, not the whole screen
    texture->Release();
    mesh->Release();
}

TEST_F(GameDataDraw, TheDeviceKeepsTheFrontFacesWithItsDefaultCulling) {
    // The flip-book disc is one-sided and faces up: seen from above, the
    // default culling (counter-clockwise) keeps it and the opposite one drops it.
    ID3DXMesh* disc = loadAsTheGame("mx/xfiles/vortex1.x", nullptr);
    ASSERT_NE(disc, nullptr);
    lookFromAbove(20);
    drawFlat(disc, D3DCULL_CCW);
    size_t kept = covered(pixels());
    drawFlat(disc, D3DCULL_CW);
    EXPECT_GT(kept, size_t(kWidth * kHeight / 10));
    EXPECT_EQ(covered(pixels()), 0u);
    disc->Release();
    // A closed shape seen from outside: its front faces alone cover it whole.
    ID3DXMesh* block = loadAsTheGame("xfiles/Block1_1.x", nullptr);
    ASSERT_NE(block, nullptr);
    lookFromAbove(40);
    drawFlat(block, D3DCULL_NONE);
    size_t all = covered(pixels());
    drawFlat(block, D3DCULL_CCW);
    EXPECT_GT(all, 0u);
    EXPECT_EQ(covered(pixels()), all);
    block->Release();
}
