// Vertex and index buffers, the draws from them, and vertex format sizes.
#include <cstring>

#include "tests/gpu/device_fixture.h"

namespace {

// Makes a buffer of exactly count vertices and fills it from memory. The caller owns the one
// reference returned and must release it; null means the creation failed.
template <typename T>
IDirect3DVertexBuffer8* vertexBuffer(IDirect3DDevice8* device, const T* vertices, UINT count,
                                     DWORD fvf) {
    IDirect3DVertexBuffer8* buffer = nullptr;
    if (device->CreateVertexBuffer(count * sizeof(T), 0, fvf, D3DPOOL_MANAGED, &buffer) != D3D_OK)
        return nullptr;
    BYTE* data = nullptr;
    // Offset 0 with size 0 locks the whole buffer.
    buffer->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices, count * sizeof(T));
    buffer->Unlock();
    return buffer;
}

// Works like vertexBuffer, with two bytes an index to match D3DFMT_INDEX16.
IDirect3DIndexBuffer8* indexBuffer(IDirect3DDevice8* device, const uint16_t* indices, UINT count) {
    IDirect3DIndexBuffer8* buffer = nullptr;
    if (device->CreateIndexBuffer(count * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer) != D3D_OK)
        return nullptr;
    BYTE* data = nullptr;
    buffer->Lock(0, 0, &data, 0);
    std::memcpy(data, indices, count * 2);
    buffer->Unlock();
    return buffer;
}

// Two pixel rectangles, left red and right green, four vertices each.
const ScreenVertex RECTS[8] = {
    {0, 0, 0.5f, 1, 0xffff0000, 0, 0},   {32, 0, 0.5f, 1, 0xffff0000, 0, 0},
    {0, 48, 0.5f, 1, 0xffff0000, 0, 0},  {32, 48, 0.5f, 1, 0xffff0000, 0, 0},
    {32, 0, 0.5f, 1, 0xff00ff00, 0, 0},  {64, 0, 0.5f, 1, 0xff00ff00, 0, 0},
    {32, 48, 0.5f, 1, 0xff00ff00, 0, 0}, {64, 48, 0.5f, 1, 0xff00ff00, 0, 0},
};

} // namespace

// A position takes 12 bytes, or 16 with RHW, a normal 12, a diffuse colour 4 and each texture
// coordinate set 8. The first case is 12 + 4 + 8 = 24, and the last 12 + 4 + 2 * 8 = 32.
TEST(VertexFormat, SizesFollowTheComponents) {
    EXPECT_EQ(fvfVertexSize(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1), 24u);
    EXPECT_EQ(fvfVertexSize(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), 28u);
    EXPECT_EQ(fvfVertexSize(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1), 32u);
    EXPECT_EQ(fvfVertexSize(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2), 32u);
}

TEST_F(DeviceTest, DrawPrimitiveDrawsStripsFromTheStreamFromItsStartVertex) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    IDirect3DVertexBuffer8* vb = vertexBuffer(device, RECTS, 8, SCREEN_VERTEX_FVF);
    ASSERT_NE(vb, nullptr);
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    device->SetStreamSource(0, vb, sizeof(ScreenVertex));
    // A strip of two triangles takes four vertices, so a start at 4 uses 4 to 7, the green
    // rectangle. A start at 5 would need vertex 8, one past the end.
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
    EXPECT_EQ(pixel(10, 10), 0xff000000u);
    EXPECT_EQ(pixel(50, 10), 0xff00ff00u);
    // Past the end of the buffer nothing is read.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 5, 2), D3DERR_INVALIDCALL);
    vb->Release(); // the device still holds it
    // Drawing still works after the release above, and a start at vertex 0 now gives the red
    // rectangle.
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(pixel(10, 10), 0xffff0000u);

    // A draw from memory leaves no stream behind.
    drawScreenRect(0, 0, 1, 1, 0xffffffff);
    // The draw from memory cleared stream 0, so a buffer has to be set again before the next
    // DrawPrimitive.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, DrawIndexedPrimitiveReadsIndicesFromTheStartIndexOverTheBaseVertex) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    IDirect3DVertexBuffer8* vb = vertexBuffer(device, RECTS, 8, SCREEN_VERTEX_FVF);
    // The three leading 9s are out of range on purpose: a draw that ignored the start index would
    // run into them and fail.
    const uint16_t lists[] = {9, 9, 9, 0, 1, 2, 2, 1, 3};
    IDirect3DIndexBuffer8* ib = indexBuffer(device, lists, 9);
    ASSERT_NE(ib, nullptr);
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    device->SetStreamSource(0, vb, sizeof(ScreenVertex));
    // The base vertex is added to each index, so 0, 1, 2, 2, 1, 3 read vertices 4, 5, 6, 6, 5, 7.
    device->SetIndices(ib, 4); // the green rectangle
    // The last two arguments are the start index and the triangle count: two triangles use the six
    // indices from 3 to 8.
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 3, 2), D3D_OK);
    EXPECT_EQ(pixel(10, 10), 0xff000000u);
    EXPECT_EQ(pixel(50, 10), 0xff00ff00u);
    EXPECT_EQ(pixel(50, 40), 0xff00ff00u);
    // Index 9 names a vertex the buffer does not have.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 1), D3DERR_INVALIDCALL);
    // Three triangles from index 3 need nine indices, but only six are left.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 3, 3), D3DERR_INVALIDCALL);

    const uint16_t strip[] = {0, 1, 2, 3};
    // Vertices and indices both come from memory here, and the base vertex 4 set earlier isn't
    // applied: indices 0 to 3 draw the red rectangle.
    ASSERT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLESTRIP, 0, 4, 2, strip, D3DFMT_INDEX16,
                                             RECTS, sizeof(ScreenVertex)),
              D3D_OK);
    EXPECT_EQ(pixel(10, 10), 0xffff0000u);
    vb->Release();
    ib->Release();
}

TEST_F(DeviceTest, BuffersRefuseLocksOutsideThemAndOtherIndexSizes) {
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(96, 0, COLOURED_VERTEX_FVF, D3DPOOL_SYSTEMMEM, &vb),
              D3D_OK);
    BYTE* data = nullptr;
    // 24 + 72 = 96 ends exactly at the buffer's end and is allowed; one byte more is refused.
    EXPECT_EQ(vb->Lock(24, 72, &data, 0), D3D_OK);
    vb->Unlock();
    EXPECT_EQ(vb->Lock(24, 73, &data, 0), D3DERR_INVALIDCALL);
    D3DVERTEXBUFFER_DESC desc;
    vb->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 96u);
    EXPECT_EQ(desc.FVF, COLOURED_VERTEX_FVF);
    vb->Release();

    IDirect3DIndexBuffer8* ib = nullptr;
    // A colour format isn't an index size, so the creation fails and the pointer stays null.
    EXPECT_EQ(device->CreateIndexBuffer(12, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &ib),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(ib, nullptr);
}
