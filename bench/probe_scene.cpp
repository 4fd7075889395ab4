// The naive OpenGL reference scene (900 textured, lit floor quads, 300 lit
// boxes of five faces, 500 alpha-blended 8 x 8 sprites, one 256 x 256
// mipmapped texture, the camera 120 units up looking down at 50 degrees)
// drawn through the game's own classes: the floor as one .x mesh, the boxes
// as Mesh objects, the sprites as Billboards. Each frame is presented and
// finished. Reported as the ratio to the reference program run in turn with
// it (median of seven rounds), at 800 x 600 and 1280 x 1024, and at 800 x 600
// through the game's gamma ramp at full brightness.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "base/scene.h"
#include "gfx/billboard.h"
#include "gfx/mesh.h"
#include "gfx/texture_cache.h"
#include "gfx_support.h"

namespace {

constexpr int WARM_UP_FRAMES = 10, FRAMES = 100, ROUNDS = 7;

struct Quad {
    Vec3 corners[4];
};

// A text .x mesh of separate quads (two triangles each) with their own texture
// corners; the corners are given in world axes (the file's y and z are
// exchanged on loading, and each face's first two corners with them), wound
// so that a quad whose corners turn from +x toward +z faces up.
std::string quadsMeshText(const std::vector<Quad>& quads, const std::string& texture) {
    std::ostringstream x;
    auto separator = [](bool last) { return last ? ";" : ","; };
    size_t vertices = quads.size() * 4, faces = quads.size() * 2;
    x << "xof 0303txt 0032\nMesh quads {\n" << vertices << ";\n";
    for (size_t q = 0; q < quads.size(); ++q)
        for (int i = 0; i < 4; ++i) {
            const Vec3& c = quads[q].corners[i];
            x << c.x << ";" << c.z << ";" << c.y << ";"
              << separator(q + 1 == quads.size() && i == 3) << "\n";
        }
    x << faces << ";\n";
    for (size_t q = 0; q < quads.size(); ++q) {
        size_t a = q * 4;
        x << "3;" << a << "," << a + 1 << "," << a + 2 << ";,\n";
        x << "3;" << a << "," << a + 2 << "," << a + 3 << ";" << separator(q + 1 == quads.size())
          << "\n";
    }
    const char* corners[4] = {"0.0;0.0;", "1.0;0.0;", "1.0;1.0;", "0.0;1.0;"};
    x << "MeshTextureCoords {\n" << vertices << ";\n";
    for (size_t v = 0; v < vertices; ++v)
        x << corners[v % 4] << separator(v + 1 == vertices) << "\n";
    x << "}\nMeshMaterialList {\n1;\n" << faces << ";\n";
    for (size_t f = 0; f < faces; ++f)
        x << "0" << (f + 1 == faces ? ";;" : ",") << "\n";
    x << "Material {\n1.0;1.0;1.0;1.0;;\n0.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\n"
      << "TextureFilename { \"" << texture << "\"; }\n}\n}\n}\n";
    return x.str();
}

// The reference's floor: 30 x 30 cells of 10 units, each with the whole image.
std::vector<Quad> floorQuads() {
    std::vector<Quad> quads;
    for (int i = -15; i < 15; ++i)
        for (int j = -15; j < 15; ++j) {
            float x = float(i) * 10, z = float(j) * 10;
            quads.push_back({{{x, 0, z}, {x + 10, 0, z}, {x + 10, 0, z + 10}, {x, 0, z + 10}}});
        }
    return quads;
}

// The reference's box: four faces in the plane z (as it draws them) and a top.
std::vector<Quad> boxQuads() {
    std::vector<Quad> quads;
    for (int f = 0; f < 5; ++f) {
        float y = f == 4 ? 10.0f : 0.0f, dz = f == 4 ? 10.0f : 0.0f;
        quads.push_back({{{0, y, 0}, {10, y, 0}, {10, 10, dz}, {0, 10, dz}}});
    }
    return quads;
}

class ProbeScene {
  public:
    bool open(UINT width, UINT height) {
        if (!screen_.open("probe scene", width, height)) return false;
        device_ = screen_.device;
        context_ = std::make_unique<AppContextGuard>(screen_);
        folder_.enter();
        folder_.write("xfiles/floor.x", quadsMeshText(floorQuads(), "probe.bmp"));
        folder_.write("xfiles/box.x", quadsMeshText(boxQuads(), "probe.bmp"));
        folder_.write("textures/probe.tga", std::string());
        std::vector<uint32_t> texels(256 * 256);
        for (uint32_t i = 0; i < texels.size(); ++i)
            texels[i] = 0x80000000u | (i * 2654435761u >> 8);
        // Opaque for the meshes (an image with alpha would be alpha-tested).
        writeBmp("xfiles/probe.bmp", 256, 256, texels);
        writeTga("textures/probe.tga", 256, 256, texels);

        floor_.init();
        floor_.load("floor.x");
        for (int k = 0; k < 300; ++k) {
            auto box = std::make_unique<Mesh>();
            box->init();
            box->load("box.x");
            box->frame.position.set(float(k % 20 - 10) * 15, 0, float(k / 20 - 7) * 15);
            boxes_.push_back(std::move(box));
        }
        spriteTextureCache.load(device_, "textures", "probe.tga");
        for (int k = 0; k < 500; ++k) {
            float x = float(k % 25 - 12) * 10, z = float(k / 25 - 10) * 10;
            sprites_.push_back(
                std::make_unique<Billboard>(BillboardDesc{.image = "probe",
                                                          .offset = {x + 4, 9, z},
                                                          .width = 4,
                                                          .height = 4,
                                                          .colour = {255, 255, 255, 179},
                                                          .depthTest = 1}));
        }

        // glFrustum(-1, 1, -0.8, 0.8, 1, 1100) and the reference's camera.
        D3DXMatrixPerspectiveFovLH(&projection_, 2 * std::atan(0.8f), 1.25f, 1, 1100);
        float angle = 50 * 3.14159265f / 180;
        camera_.position.set(0, 120, 60);
        camera_.forward = Vec3(0, -std::sin(angle), -std::cos(angle));
        camera_.up = Vec3(0, std::cos(angle), -std::sin(angle));
        camera_.right = camera_.up.cross(camera_.forward);
        D3DLIGHT8 light;
        // The reference's light at (0.3, 1, 0.2) shines down along the opposite.
        setupLight(light, D3DLIGHT_DIRECTIONAL, -0.3f, -1, -0.2f);
        device_->SetLight(0, &light);
        device_->LightEnable(0, TRUE);
        D3DMATERIAL8 material; // GL's default material
        setupMaterial(material, 0.8f, 0.8f, 0.8f, 1);
        device_->SetMaterial(&material);
        return true;
    }

    ~ProbeScene() {
        sprites_.clear();
        boxes_.clear();
        floor_.release();
        spriteTextureCache.clear();
        releaseMeshCache();
        context_.reset();
        screen_.close();
    }

    // The ramp GameApp::setBrightness sets.
    void setBrightness(int brightness) {
        D3DGAMMARAMP ramp;
        for (int i = 0; i < 256; ++i)
            ramp.red[i] = ramp.green[i] = ramp.blue[i] = WORD(i * brightness);
        device_->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
    }

    void drawFrame() {
        beginScene(device_, camera_);
        device_->SetTransform(D3DTS_PROJECTION, &projection_);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
        floor_.render();
        for (auto& box : boxes_)
            box->render();
        resetWorldTransform(device_);
        device_->SetVertexShader(COLOURED_VERTEX_FVF);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        for (auto& sprite : sprites_) // upright, facing along z, as the reference's
            sprite->drawOriented(device_);
        endScene(device_);
        device_->Present(nullptr, nullptr, nullptr, nullptr);
        gpu::finishFrame(device_);
    }

    double frameMilliseconds() {
        for (int i = 0; i < WARM_UP_FRAMES; ++i)
            drawFrame();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < FRAMES; ++i)
            drawFrame();
        auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::milli>(end - start).count() / FRAMES;
    }

  private:
    HeadlessDevice screen_;
    IDirect3DDevice8* device_ = nullptr;
    std::unique_ptr<AppContextGuard> context_;
    TempFolder folder_;
    Mesh floor_;
    std::vector<std::unique_ptr<Mesh>> boxes_;
    std::vector<std::unique_ptr<Billboard>> sprites_;
    D3DXMATRIX projection_;
    ObjectFrame camera_;
};

// Brightness 0 keeps the identity ramp; others set the game's ramp.
void BM_ProbeSceneBrightness(benchmark::State& state, int brightness) {
    UINT width = UINT(state.range(0)), height = UINT(state.range(1));
    ProbeScene scene;
    if (!scene.open(width, height)) {
        state.SkipWithError("no device");
        return;
    }
    if (brightness) scene.setBrightness(brightness);
    std::vector<double> ratios, own, probe;
    for (auto _ : state) {
        for (int round = 0; round < ROUNDS; ++round) {
            double reference = probeFrameMilliseconds(int(width), int(height));
            double ms = scene.frameMilliseconds();
            own.push_back(ms);
            if (reference > 0) {
                probe.push_back(reference);
                ratios.push_back(ms / reference);
            }
        }
        state.SetIterationTime(median(own) / 1000);
    }
    state.counters["frame_ms"] = median(own);
    if (!ratios.empty()) {
        state.counters["probe_ms"] = median(probe);
        state.counters["ratio_to_probe"] = median(ratios);
    }
}

void BM_ProbeScene(benchmark::State& state) {
    BM_ProbeSceneBrightness(state, 0);
}

} // namespace

BENCHMARK(BM_ProbeScene)
    ->Args({800, 600})
    ->Args({1280, 1024})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProbeSceneBrightness, full, 255)
    ->Args({800, 600})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
