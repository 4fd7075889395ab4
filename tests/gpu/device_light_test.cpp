// Lights, material, colour vertex and fog on transformed draws.
#include <cmath>
#include <cstring>

#include "platform/gpu/draw_stats.h"
#include "platform/gpu/read_back.h"
#include "tests/gpu/device_fixture.h"

namespace {

DWORD bits(float f) {
    DWORD d;
    std::memcpy(&d, &f, sizeof d);
    return d;
}

// Camera at the origin looking along +z; 90 degrees up and down.
void lookAlongZ(IDirect3DDevice8* device) {
    D3DXMATRIX view, projection;
    D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 1.5707964f, 4.0f / 3.0f, 1, 100);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
}

// A square of half size h at depth 10 in the middle of the view, its
// normals toward the camera. Lighting is per vertex, so a point light is
// seen with a small square.
void drawLitSquare(IDirect3DDevice8* device, float h = 20) {
    const float z = 10;
    const MeshVertex v[4] = {{{-h, h, z}, {0, 0, -1}, 0, 0},
                             {{h, h, z}, {0, 0, -1}, 1, 0},
                             {{-h, -h, z}, {0, 0, -1}, 0, 1},
                             {{h, -h, z}, {0, 0, -1}, 1, 1}};
    device->SetVertexShader(MESH_VERTEX_FVF);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(MeshVertex));
}

void drawColouredSquare(IDirect3DDevice8* device, D3DCOLOR colour, float z = 10) {
    const ColouredVertex v[4] = {{-20, 20, z, colour, 0, 0},
                                 {20, 20, z, colour, 1, 0},
                                 {-20, -20, z, colour, 0, 1},
                                 {20, -20, z, colour, 1, 1}};
    device->SetVertexShader(COLOURED_VERTEX_FVF);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ColouredVertex));
}

D3DMATERIAL8 greyMaterial(float diffuse, float ambient) {
    D3DMATERIAL8 m{};
    m.Diffuse = {diffuse, diffuse, diffuse, 1};
    m.Ambient = {ambient, ambient, ambient, 1};
    return m;
}

D3DLIGHT8 whiteLight(D3DLIGHTTYPE type, D3DVECTOR position, D3DVECTOR direction) {
    D3DLIGHT8 l{};
    l.Type = type;
    l.Diffuse = {1, 1, 1, 0};
    l.Position = position;
    l.Direction = direction;
    l.Range = 1000;
    return l;
}

// The camera along +z, a grey material and one enabled light at `index`.
void lightScene(IDirect3DDevice8* device, float diffuse, float ambient, const D3DLIGHT8& light,
                DWORD index = 0) {
    lookAlongZ(device);
    D3DMATERIAL8 material = greyMaterial(diffuse, ambient);
    device->SetMaterial(&material);
    device->SetLight(index, &light);
    device->LightEnable(index, TRUE);
}

} // namespace

TEST_F(DeviceTest, DirectionalLightShadesByTheAngleAndAmbientAdds) {
    lookAlongZ(device);
    D3DMATERIAL8 material = greyMaterial(0.5f, 1);
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_AMBIENT, 0xff202020);
    struct Case {
        D3DVECTOR direction;
        bool enabled;
        uint32_t expected;
    } cases[] = {
        {{0, 0, 1}, true, 0xffa0a0a0},             // straight onto the face: 0x80 + 0x20
        {{0, 0, -1}, true, 0xff202020},            // from behind: ambient only
        {{0, 0.8660254f, 0.5f}, true, 0xff606060}, // 60 degrees: half of 0x80 + 0x20
        {{0, 0, 1}, false, 0xff202020},            // switched off
    };
    for (const Case& c : cases) {
        D3DLIGHT8 light = whiteLight(D3DLIGHT_DIRECTIONAL, {0, 0, 0}, c.direction);
        device->SetLight(0, &light);
        device->LightEnable(0, c.enabled);
        drawLitSquare(device);
        EXPECT_COLOUR(pixel(32, 24), c.expected);
    }
}

TEST_F(DeviceTest, PointLightWithoutAttenuationLightsAsConstantOne) {
    D3DLIGHT8 light = whiteLight(D3DLIGHT_POINT, {0, 0, 0}, {0, 0, 0});
    lightScene(device, 0.5f, 0, light, 3);
    drawLitSquare(device, 1);
    EXPECT_COLOUR(pixel(32, 24), 0xff7f7f7f);

    light.Attenuation0 = 2;
    device->SetLight(3, &light);
    drawLitSquare(device, 1);
    EXPECT_COLOUR(pixel(32, 24), 0xff3f3f3f);
}

TEST_F(DeviceTest, LightsFollowTheViewAndStayInTheWorld) {
    lightScene(device, 1, 0, whiteLight(D3DLIGHT_DIRECTIONAL, {0, 0, 0}, {0, 0, 1}));
    // Turning the camera and the square together half a turn about y: the
    // light still shines along world +z, now onto the square's back.
    D3DXMATRIX view, turn;
    D3DXVECTOR3 eye(0, 0, 0), at(0, 0, -1), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    device->SetTransform(D3DTS_VIEW, &view);
    D3DXMatrixRotationY(&turn, 3.1415927f);
    device->SetTransform(D3DTS_WORLD, &turn);
    drawLitSquare(device);
    EXPECT_COLOUR(pixel(32, 24), 0xff000000);
}

TEST_F(DeviceTest, ColourVertexFeedsTheMaterialColoursWhoseSourceIsTheVertex) {
    lightScene(device, 0.25f, 0, whiteLight(D3DLIGHT_DIRECTIONAL, {0, 0, 0}, {0, 0, 1}));
    // Lit vertices without normals get no diffuse light, only what the
    // ambient and emissive terms give.
    device->SetRenderState(D3DRS_AMBIENT, 0xff404040);
    D3DMATERIAL8 material = greyMaterial(0.25f, 0);
    material.Ambient = {1, 0, 0, 1};
    device->SetMaterial(&material);
    drawColouredSquare(device, 0xff00ff00);
    EXPECT_COLOUR(pixel(32, 24), 0xff400000);
    // Ambient from the vertex colour instead.
    device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    drawColouredSquare(device, 0xff00ff00);
    EXPECT_COLOUR(pixel(32, 24), 0xff004000);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    drawColouredSquare(device, 0xff123456);
    EXPECT_COLOUR(pixel(32, 24), 0xff123456);
}

TEST_F(DeviceTest, LinearFogMixesTheFogColourByDepthOnTransformedDrawsOnly) {
    lookAlongZ(device);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xffff0000);
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_FOGSTART, bits(10.0f));
    device->SetRenderState(D3DRS_FOGEND, bits(20.0f));
    struct Case {
        float z;
        uint32_t expected;
    } cases[] = {{5, 0xff0000ff}, {15, 0xff800080}, {30, 0xffff0000}};
    for (const Case& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1, 0);
        drawColouredSquare(device, 0xff0000ff, c.z);
        EXPECT_COLOUR(pixel(32, 24), c.expected) << "depth " << c.z;
    }
    drawScreenRect(0, 0, 64, 48, 0xff00ff00, 0.0f);
    EXPECT_EQ(pixel(32, 24), 0xff00ff00u);

    // Without a fog mode, fog enabled does nothing.
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1, 0);
    drawColouredSquare(device, 0xff0000ff, 15);
    EXPECT_EQ(pixel(32, 24), 0xff0000ffu);
}

// Small lit draws that differ only in their world transform are joined into
// one GL draw, moved into world space on the way, and look as they do drawn
// one by one: turned, scaled (normals shortened as Direct3D leaves them) and
// moved, under a point light. A draw after the joined ones keeps its world.
TEST_F(DeviceTest, DrawsInTheirOwnWorldsAreJoinedAndLitAsDrawnApart) {
    D3DXMATRIX turn, scale, move, worlds[4];
    D3DXMatrixTranslation(&worlds[0], -8, 6, 0);
    D3DXMatrixRotationY(&turn, 0.6f);
    D3DXMatrixTranslation(&move, 8, 6, 0);
    D3DXMatrixMultiply(&worlds[1], &turn, &move);
    D3DXMatrixScaling(&scale, 1.5f, 0.5f, 2);
    D3DXMatrixTranslation(&move, -8, -6, -10);
    D3DXMatrixMultiply(&worlds[2], &scale, &move);
    D3DXMATRIX roll; // half a radian about z
    D3DXMatrixIdentity(&roll);
    roll._11 = roll._22 = std::cos(0.5f);
    roll._12 = std::sin(0.5f);
    roll._21 = -roll._12;
    D3DXMatrixMultiply(&turn, &roll, &turn);
    D3DXMatrixTranslation(&move, 8, -6, 4);
    D3DXMatrixMultiply(&worlds[3], &turn, &move);
    D3DXMATRIX last;
    D3DXMatrixTranslation(&last, 0, 0, 5);

    auto drawAll = [&](bool apart) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1, 0);
        lightScene(device, 1, 0.1f, whiteLight(D3DLIGHT_POINT, {0, 0, 2}, {0, 0, 0}));
        device->SetRenderState(D3DRS_AMBIENT, 0xff404040);
        for (const D3DXMATRIX& world : worlds) {
            device->SetTransform(D3DTS_WORLD, &world);
            drawLitSquare(device, 5);
            if (apart) gpu::finishFrame(device);
        }
        gpu::finishFrame(device);
        drawLitSquare(device, 2); // still in the last world
        device->SetTransform(D3DTS_WORLD, &last);
        drawLitSquare(device, 1);
        gpu::finishFrame(device);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device->SetTransform(D3DTS_WORLD, &identity);
    };
    drawAll(true);
    std::vector<uint32_t> apart = screen.backBuffer();
    gpu::DrawStats before;
    ASSERT_TRUE(gpu::drawStats(device, before));
    drawAll(false);
    gpu::DrawStats after;
    ASSERT_TRUE(gpu::drawStats(device, after));
    std::vector<uint32_t> joined = screen.backBuffer();
    EXPECT_EQ(after.glDraws - before.glDraws, 2u); // the four, then the last two
    ASSERT_EQ(joined.size(), apart.size());
    int unlike = 0;
    for (size_t i = 0; i < joined.size(); ++i)
        unlike += !closeColour(joined[i], apart[i], 1);
    EXPECT_EQ(unlike, 0);
    EXPECT_NE(apart[SCREEN_WIDTH * 12 + 16], 0xff000000u); // the first square is there
}
