// One frame of skeletal models: 40 models of 1,000 triangles each, on 20
// animated bones, advanced, posed, lit and turned into triangle lists; then
// the same with drawing through the device into a 640 x 480 back buffer.
// A drawn frame is presented and finished, so the time is the whole frame's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/game_app.h"
#include "platform/gpu/d3dx8.h"
#include "platform/gpu/read_back.h"
#include "tests/support/app_context_guard.h"
#include "tests/support/model_builder.h"

namespace {

constexpr int MODELS = 40, BONES = 20, FRAMES = 30;
// A strip joins two neighbouring rows with 2 x 21 = 42 vertices, which make 42 - 2 = 40 triangles.
// The 1000 per model in the counters below rests on these two numbers and must change with them.
constexpr int ROWS = 26, COLUMNS = 21; // 25 strips of 40 triangles

// A tube of 1,000 triangles standing on a chain of bones that sway about x.
mdl::Spec thousandTriangles() {
    mdl::Spec s;
    s.bones.resize(BONES);
    mdl::Sequence& idle = s.sequences.emplace_back();
    idle.frameRate = 15;
    idle.frameCount = FRAMES;
    idle.blends.assign(1, std::vector<mdl::BoneAnimation>(BONES));
    for (int b = 0; b < BONES; ++b) {
        // Bone 0 gets parent -1, the root; each later bone hangs on the one before it, 2 further
        // along z, so the last of the 20 rests at 38.
        s.bones[b].parent = b - 1;
        s.bones[b].value[2] = b == 0 ? 0.0f : 2.0f;
        s.bones[b].scale[3] = 0.001f;
        mdl::Run run{{}, FRAMES};
        // The stored whole numbers stay within 100 and are scaled by 0.001, a swing of at most 0.1
        // either way. Neighbouring bones are 0.3 apart in phase, which makes the chain wave, and
        // 30 frames of 0.2 come to 6.0, nearly a full turn of the sine, so the loop closes almost
        // smoothly.
        for (int f = 0; f < FRAMES; ++f)
            run.values.push_back(static_cast<int16_t>(100 * std::sin(f * 0.2f + b * 0.3f)));
        idle.blends[0][b][3] = {run};
    }
    s.textures.resize(1);

    mdl::SubModel m;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) {
            // The last column comes round to the angle of column 0, so 21 columns make 20 sides
            // and the seam has its own vertices.
            float a = 6.2831853f * c / (COLUMNS - 1);
            m.vertices.push_back({3 * std::cos(a), 3 * std::sin(a), 0});
            m.normals.push_back({std::cos(a), std::sin(a), 0});
            // Vertices are given relative to their bone, so z is 0 above and the bone supplies the
            // height. Integer division spreads 26 rows over 20 bones: row 2 goes to bone 40 / 26 =
            // 1 and row 25 to bone 19.
            auto bone = static_cast<uint8_t>(r * BONES / ROWS);
            m.vertexBones.push_back(bone);
            m.normalBones.push_back(bone);
        }
    mdl::Mesh& mesh = m.meshes.emplace_back();
    mesh.normalCount = ROWS * COLUMNS;
    for (int r = 0; r + 1 < ROWS; ++r) {
        mdl::Strip& strip = mesh.strips.emplace_back();
        for (int c = 0; c < COLUMNS; ++c)
            for (int row : {r + 1, r}) {
                // Vertices and normals were pushed in pairs, so one index serves both. In the
                // first strip column 3 gives 24 from row 1, then 3 from row 0; the largest index,
                // 545, fits the 16 bits.
                auto i = static_cast<int16_t>(row * COLUMNS + c);
                strip.vertices.push_back(
                    {i, i, static_cast<int16_t>(c), static_cast<int16_t>(row)});
            }
    }
    s.bodyParts.push_back({1, {m}});
    return s;
}

std::vector<Model> makeModels() {
    mdl::Files files = mdl::build(thousandTriangles());
    std::vector<Model> models(MODELS);
    for (int i = 0; i < MODELS; ++i) {
        mdl::attach(models[i], files);
        // Eight models to a row and five rows, 12 apart: x runs from -42 to 42 and z from 0 to 48.
        models[i].setUp(static_cast<float>(i % 8) * 12 - 42, 0, static_cast<float>(i / 8) * 12);
        // Staggered start frames give the models different poses; model 35 starts at frame 5.
        models[i].frame = static_cast<float>(i % FRAMES);
        models[i].enabled = 1;
    }
    return models;
}

void BM_PoseModels(benchmark::State& state) {
    AppContextGuard context; // no device: posing only
    gameApp.device = nullptr;
    std::vector<Model> models = makeModels();
    // All the models are built from the same files, so one array sized for the first, three
    // vertices to a triangle, takes the output of each in turn.
    std::vector<ModelVertex> triangles(3 * models[0].vertexBufferTriangles());
    for (auto _ : state) {
        for (Model& m : models) {
            m.animate(0.016f);
            m.update(0.016f);
            m.computeBoneMatrices();
            m.prepareLighting();
            m.selectBodyPartMesh(0);
            m.poseBodyPart();
            benchmark::DoNotOptimize(m.writeMeshTriangles(0, triangles.data()));
        }
    }
    state.counters["triangles"] = MODELS * 1000;
    // An item is one frame of all 40 models, not one model.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoseModels)->Unit(benchmark::kMillisecond);

// The camera above and behind the rows of models, as the game looks at its maze.
void setUpView(IDirect3DDevice8* device) {
    D3DXVECTOR3 eye(0, 90, -60), at(0, 0, 40), up(0, 1, 0);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 640.0f / 480.0f, 1, 1100);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
}

void BM_PoseAndDrawModels(benchmark::State& state) {
    HeadlessDevice screen;
    if (!screen.open("model benchmark", 640, 480)) {
        screen.close();
        state.SkipWithError("no OpenGL device");
        return;
    }
    IDirect3DDevice8* device = screen.device;
    {
        AppContextGuard context(screen);
        std::vector<Model> models = makeModels();
        setUpView(device);
        for (auto _ : state) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff336699, 1, 0);
            device->BeginScene();
            for (Model& m : models) {
                m.animate(0.016f);
                m.update(0.016f);
                // Draws because makeModels() set enabled to 1.
                m.drawIfEnabled(device);
            }
            device->EndScene();
            device->Present(nullptr, nullptr, nullptr, nullptr);
            gpu::finishFrame(device);
        }
    }
    screen.close();
    state.counters["triangles"] = MODELS * 1000;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoseAndDrawModels)->Unit(benchmark::kMillisecond);

} // namespace
