// One frame of a scene through the device: 2,000 lit, textured triangles in
// twenty meshes, then 500 alpha-blended billboard quads, into a 640 x 480
// back buffer. Each frame is presented and finished, so the time is the
// whole frame's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "gfx/vertex_formats.h"
#include "platform/gpu/d3d8.h"
#include "platform/gpu/d3dx8.h"
#include "platform/gpu/read_back.h"
#include "tests/support/headless_device.h"

namespace {

// The triangle count is tied to the 0.0628 radian step in makeMesh: 100 steps make 6.28, one full
// turn, so another count leaves the disc open or overlapping.
constexpr int MESHES = 20, TRIANGLES_PER_MESH = 100, QUADS = 500;

// Owns the device objects of the benchmark. open must succeed before drawFrame is called. The
// camera, light, material and filters are set once there, while the states that the two passes
// change are set again in each frame.
class Scene {
  public:
    // The device has to exist before the texture, buffers and view are made on it. On failure the
    // three resource pointers stay null, which the destructor allows for.
    bool open() {
        if (!screen_.open("scene benchmark", 640, 480)) return false;
        device_ = screen_.device;
        makeTexture();
        makeMesh();
        setUpView();
        return true;
    }

    ~Scene() {
        // The resources belong to screen_'s device, so they are released before it closes.
        if (mesh_) mesh_->Release();
        if (indices_) indices_->Release();
        if (texture_) texture_->Release();
        screen_.close();
    }

    void drawFrame() {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff66aaee, 1, 0);
        device_->BeginScene();
        // The billboard pass of the previous frame leaves lighting off, blending on and depth
        // writes off, so the mesh pass has to set all three back.
        device_->SetRenderState(D3DRS_LIGHTING, TRUE);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device_->SetTexture(0, texture_);
        device_->SetVertexShader(MESH_VERTEX_FVF);
        for (int i = 0; i < MESHES; ++i) {
            D3DXMATRIX turn, move, world;
            D3DXMatrixRotationY(&turn, float(i) * 0.05f);
            // A grid of five columns and four rows at depth 150: i = 7 gives column 2 and row 1,
            // so x = 0 and y = -15.
            D3DXMatrixTranslation(&move, float(i % 5) * 30 - 60, float(i / 5) * 25 - 40, 150);
            // Turn first, then move: each mesh spins about its own centre. The other order would
            // swing it round the camera.
            D3DXMatrixMultiply(&world, &turn, &move);
            device_->SetTransform(D3DTS_WORLD, &world);
            device_->SetStreamSource(0, mesh_, sizeof(MeshVertex));
            device_->SetIndices(indices_, 0);
            device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, TRIANGLES_PER_MESH * 3, 0,
                                          TRIANGLES_PER_MESH);
        }

        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // The billboard corners are already world positions. Without this they would be moved by
        // the last mesh's matrix.
        device_->SetTransform(D3DTS_WORLD, &identity);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        // Blended quads leave the depth buffer alone, so one cannot hide another that is drawn
        // after it.
        device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device_->SetVertexShader(COLOURED_VERTEX_FVF);
        for (int i = 0; i < QUADS; ++i) {
            // Each billboard sets its own states, as the game's do.
            device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            // Odd quads add to the picture and even ones mix with it, so the blend state changes
            // from one quad to the next.
            device_->SetRenderState(D3DRS_DESTBLEND, i % 2 ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
            device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
            device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            // 25 columns 8 apart and 20 rows 6 apart. The quads are 6 x 6, so rows touch and
            // columns have gaps of 2; i = 26 lands at x = -92, y = -54.
            float x = float(i % 25) * 8 - 100, y = float(i / 25) * 6 - 60, z = 120;
            // Strip order: top left, top right, bottom left, bottom right. The vertex alpha 0x80
            // is multiplied by the texture's alpha through the MODULATE stage.
            const ColouredVertex quad[4] = {{x - 3, y + 3, z, 0x80ffc080, 0, 0},
                                            {x + 3, y + 3, z, 0x80ffc080, 1, 0},
                                            {x - 3, y - 3, z, 0x80ffc080, 0, 1},
                                            {x + 3, y - 3, z, 0x80ffc080, 1, 1}};
            device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex));
        }
        device_->EndScene();
        device_->Present(nullptr, nullptr, nullptr, nullptr);
        gpu::finishFrame(device_);
    }

  private:
    void makeTexture() {
        // Zero levels asks for the full mipmap chain, 64 x 64 down to 1 x 1, and the loop below
        // fills each level itself.
        device_->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_);
        for (UINT level = 0; level < texture_->GetLevelCount(); ++level) {
            D3DSURFACE_DESC desc;
            D3DLOCKED_RECT locked;
            texture_->GetLevelDesc(level, &desc);
            texture_->LockRect(level, &locked, nullptr, 0);
            for (UINT y = 0; y < desc.Height; ++y)
                for (UINT x = 0; x < desc.Width; ++x) {
                    // Bit 2 of x ^ y makes a checkerboard of 4 x 4 squares on every level. From 4
                    // x 4 texels down x ^ y is at most 3, so those levels are one plain colour.
                    uint32_t texel = ((x ^ y) & 4) ? 0xffe0c080 : 0xc0406080;
                    // Rows are stepped by the locked pitch, which may be more than width * 4.
                    std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4,
                                &texel, 4);
                }
            texture_->UnlockRect(level);
        }
    }

    // A fan-like disc of triangles facing the camera, with tilted normals.
    void makeMesh() {
        std::vector<MeshVertex> vertices;
        std::vector<uint16_t> indices;
        for (int t = 0; t < TRIANGLES_PER_MESH; ++t) {
            float a0 = float(t) * 0.0628f, a1 = float(t + 1) * 0.0628f;
            float r = 10;
            MeshVertex centre{{0, 0, 0}, {0, 0, -1}, 0.5f, 0.5f};
            MeshVertex p1{{r * std::cos(a1), r * std::sin(a1), 2}, {0.3f, 0, -0.95f}, 1, 0};
            MeshVertex p0{{r * std::cos(a0), r * std::sin(a0), 2}, {0, 0.3f, -0.95f}, 0, 1};
            // Centre, later angle, earlier angle runs clockwise as the camera sees it, which is
            // the front side under Direct3D's default culling.
            for (const MeshVertex& v : {centre, p1, p0}) {
                // The index is taken before the vertex is added, so it is that vertex's own
                // position. No vertices are shared: 100 triangles give indices 0 to 299.
                indices.push_back(uint16_t(vertices.size()));
                vertices.push_back(v);
            }
        }
        UINT bytes = UINT(vertices.size() * sizeof(MeshVertex));
        device_->CreateVertexBuffer(bytes, 0, MESH_VERTEX_FVF, D3DPOOL_MANAGED, &mesh_);
        BYTE* data = nullptr;
        mesh_->Lock(0, 0, &data, 0);
        std::memcpy(data, vertices.data(), bytes);
        mesh_->Unlock();
        device_->CreateIndexBuffer(UINT(indices.size() * 2), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                   &indices_);
        indices_->Lock(0, 0, &data, 0);
        std::memcpy(data, indices.data(), indices.size() * 2);
        indices_->Unlock();
    }

    void setUpView() {
        D3DXMATRIX view, projection;
        D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // A vertical angle of 45 degrees. At the billboards' depth of 120 the view reaches about
        // 66 to each side and 50 up and down, so the outermost quads lie outside it.
        D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 640.0f / 480.0f, 1, 1100);
        device_->SetTransform(D3DTS_VIEW, &view);
        device_->SetTransform(D3DTS_PROJECTION, &projection);
        D3DMATERIAL8 material{};
        material.Diffuse = material.Ambient = {0.75f, 0.75f, 0.75f, 1};
        device_->SetMaterial(&material);
        D3DLIGHT8 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 0};
        // Points away from the camera and downward, so it strikes the mesh normals, which face
        // back along -z.
        light.Direction = {0.3f, -0.5f, 1};
        light.Range = 1000;
        device_->SetLight(0, &light);
        device_->LightEnable(0, TRUE);
        device_->SetRenderState(D3DRS_AMBIENT, 0xff303030);
        device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device_->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    }

    HeadlessDevice screen_;
    IDirect3DDevice8* device_ = nullptr; // screen_'s
    IDirect3DTexture8* texture_ = nullptr;
    IDirect3DVertexBuffer8* mesh_ = nullptr;
    IDirect3DIndexBuffer8* indices_ = nullptr;
};

void BM_SceneFrame(benchmark::State& state) {
    // Set-up happens once, outside the timed loop.
    Scene scene;
    if (!scene.open()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    for (auto _ : state)
        scene.drawFrame();
    // Triangles submitted per frame: 20 * 100 + 500 * 2 = 3000, whether or not they end up on
    // screen.
    state.counters["triangles"] = MESHES * TRIANGLES_PER_MESH + QUADS * 2;
    // One item is one frame, so the reported items per second are frames per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

} // namespace
