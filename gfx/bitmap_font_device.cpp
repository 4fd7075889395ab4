#include "gfx/bitmap_font.h"

#include <algorithm>

#include "gfx/render_states.h"
#include "gfx/texture_cache.h"
#include "platform/gpu/d3dx8.h"
#include "platform/os/files.h"

namespace {

// 250 characters of six vertices; the buffer grows for longer texts.
constexpr UINT INITIAL_VERTEX_CAPACITY = 1500;

} // namespace

// Overwrites both pointers without releasing them, so callers run release first.
void BitmapFont::createDeviceObjects(IDirect3DDevice8* device, UINT capacity) {
    if (FAILED(device->CreateVertexBuffer(capacity * sizeof(ScreenVertex), 0, SCREEN_VERTEX_FVF,
                                          D3DPOOL_SYSTEMMEM, &vertexBuffer)))
        vertexBuffer = nullptr;
    // Capacity 0 after a failure makes the next drawText with any characters try to create the
    // buffer again.
    vertexCapacity = vertexBuffer ? capacity : 0;
    std::string path = os::joinPath("textures", imageName);
    if (FAILED(D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                            D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                            D3DX_DEFAULT, 0, nullptr, nullptr, &texture)))
        texture = nullptr;
}

void BitmapFont::create(const std::string& name, int columns_, int rows_, float cellWidth_,
                        float cellHeight_, IDirect3DDevice8* device) {
    // Must be set before createDeviceObjects, which builds the texture path from it.
    imageName = name;
    release();
    columns = columns_;
    rows = rows_;
    cellWidth = cellWidth_;
    cellHeight = cellHeight_;
    createDeviceObjects(device, INITIAL_VERTEX_CAPACITY);
    buildGlyphTable();
    // Only added cells start at 0; a table of the same size keeps its widths until loadGlyphWidths
    // clears them.
    glyphWidths.resize(static_cast<size_t>(columns > 0 && rows > 0 ? columns * rows : 0), 0.0f);
}

void loadMainFont(IDirect3DDevice8* device) {
    mainFont.create("font.tga", 16, 7, 32.0f, 36.571430f, device);
    mainFont.loadGlyphWidths("font_size.dat");
}

void BitmapFont::release() {
    releaseTexture(texture);
    if (vertexBuffer) vertexBuffer->Release();
    vertexBuffer = nullptr;
    vertexCapacity = 0;
}

void BitmapFont::restore(IDirect3DDevice8* device) {
    release();
    createDeviceObjects(device, INITIAL_VERTEX_CAPACITY);
}

void BitmapFont::drawText(const std::string& text, float x, float y, float cellWidth_,
                          float cellHeight_, float red, float green, float blue, float alpha,
                          DWORD srcBlend, DWORD destBlend, IDirect3DDevice8* device) {
    std::vector<ScreenVertex> vertices;
    layoutText(text, x, y, cellWidth_, cellHeight_, packColour(red, green, blue, alpha), vertices);
    UINT needed = static_cast<UINT>(vertices.size());
    // A text of 300 characters needs 1800 vertices, more than the initial 1500, so the buffer is
    // replaced by one of exactly 1800. Shorter texts keep using it until restore goes back to
    // 1500.
    if (needed > vertexCapacity) {
        if (vertexBuffer) vertexBuffer->Release();
        vertexBuffer = nullptr;
        if (FAILED(device->CreateVertexBuffer(needed * sizeof(ScreenVertex), 0, SCREEN_VERTEX_FVF,
                                              D3DPOOL_SYSTEMMEM, &vertexBuffer)))
            vertexBuffer = nullptr;
        vertexCapacity = vertexBuffer ? needed : 0;
    }

    setScreenStates(device);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_DITHERENABLE, FALSE);
    setStageFilters(device, 0, D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetRenderState(D3DRS_SRCBLEND, srcBlend);
    device->SetRenderState(D3DRS_DESTBLEND, destBlend);
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    device->SetStreamSource(0, vertexBuffer, sizeof(ScreenVertex));
    bindTextureAlways(device, texture);

    BYTE* data = nullptr;
    // An empty text is kept away from Lock, where a size of 0 means the whole buffer. The check on
    // the buffer covers a failed creation.
    if (!vertices.empty() && vertexBuffer &&
        SUCCEEDED(vertexBuffer->Lock(0, needed * sizeof(ScreenVertex), &data, 0))) {
        std::copy(vertices.begin(), vertices.end(), reinterpret_cast<ScreenVertex*>(data));
        vertexBuffer->Unlock();
        device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, needed / 3);
    }

    // Stands outside the condition so that the states are put back even when nothing was drawn.
    putBackScreenDefaults(device);
}

void BitmapFont::drawTextAligned(const std::string& text, const TextDesc& desc,
                                 IDirect3DDevice8* device) {
    float startX;
    if (!alignedX(text, desc.x, desc.cellWidth, desc.align, startX)) return;
    const Color4& c = desc.colour;
    if (desc.shadowOffset != 0)
        drawText(text, startX + desc.shadowOffset, desc.y + desc.shadowOffset, desc.cellWidth,
                 desc.cellHeight, 100, 0, 100, c.a, desc.srcBlend, desc.destBlend, device);
    drawText(text, startX, desc.y, desc.cellWidth, desc.cellHeight, c.r, c.g, c.b, c.a,
             desc.srcBlend, desc.destBlend, device);
}
