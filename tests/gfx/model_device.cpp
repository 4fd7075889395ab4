/*
 * One device serves the whole suite, and what a test changes around it is put back between tests.
 * look() sets the camera on the device and keeps the combined matrix, from which project() works
 * out on the processor where a world point lands. The free functions make the files that tests
 * load.
 */
#include "tests/gfx/model_device.h"

#include <fstream>

#include "gfx/model.h"
#include "gfx/texture_cache.h"
#include "platform/gpu/d3dx8.h"
#include "tools/image_writers/image_writers.h"

// All zeros until the first look(), when project() would divide by a zero w.
D3DMATRIX ModelDeviceTest::viewProjection{};

void ModelDeviceTest::SetUpTestSuite() {
    ASSERT_TRUE(screen.open("model test", SCREEN_SIZE, SCREEN_SIZE));
}

void ModelDeviceTest::TearDownTestSuite() {
    screen.close();
}

void ModelDeviceTest::SetUp() {
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(screen.resetAndClear(BACKGROUND));
    forgetCurrentTexture();
    context_.use(screen);
}

void ModelDeviceTest::TearDown() {
    clearModelCache();
    emptyTextureCaches();
    resetModelFolder();
    folder_.reset();
}

void ModelDeviceTest::look(const Vec3& eye, const Vec3& at, const Vec3& up, float fov) {
    D3DXVECTOR3 e(eye.x, eye.y, eye.z), a(at.x, at.y, at.z), u(up.x, up.y, up.z);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &e, &a, &u);
    D3DXMatrixPerspectiveFovLH(&projection, fov, 1.0f, 1.0f, 1000.0f);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    D3DXMATRIX both;
    D3DXMatrixMultiply(&both, &view, &projection);
    viewProjection = both;
}

// Multiplies p as a row vector, divides by w and flips y, as rows count downwards. From (0, 100,
// 0) looking down with a right-angle view and +z up, (0, 0, 10) gives cy = 10, w = 100 and y =
// 28.8.
void ModelDeviceTest::project(const Vec3& p, float& x, float& y) {
    const auto& m = viewProjection.m;
    float cx = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
    float cy = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
    float w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
    x = (cx / w + 1) * 0.5f * SCREEN_SIZE;
    y = (1 - cy / w) * 0.5f * SCREEN_SIZE;
}

int ModelDeviceTest::coveredPixels() {
    int n = 0;
    for (uint32_t p : backBuffer())
        n += !closeColour(p, BACKGROUND, 3);
    return n;
}

std::filesystem::path ModelDeviceTest::folder() {
    // Made on first use, so later calls in the test return the same path.
    if (!folder_) folder_ = std::make_unique<TempFolder>();
    return folder_->path();
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    image_writers::writeFile(path.string(), bytes);
}

std::vector<uint8_t> solidTga(uint8_t r, uint8_t g, uint8_t b) {
    uint32_t argb = 0xff000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
    return image_writers::tga({2, 2, std::vector<uint32_t>(4, argb)}, 24);
}
