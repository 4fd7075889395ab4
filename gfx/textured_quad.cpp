/*
 * Places a picture in virtual screen units and draws it as two triangles in pixels. init caches
 * the image under imageName, and render looks it up by that name on each draw, so the quad holds
 * no texture pointer that emptying the caches could leave dangling.
 */
#include "gfx/textured_quad.h"

#include "base/app_context.h"
#include "gfx/render_states.h"
#include "gfx/texture_cache.h"
#include "gfx/vertex_formats.h"

void TexturedQuad::init(const TexturedQuadDesc& desc) {
    centre.set(desc.centreX, desc.depth, desc.centreY);
    halfWidth = desc.halfWidth;
    halfHeight = desc.halfHeight;
    frame.forward.set(0, 1, 0);
    frame.up.set(0, 0, -1);
    frame.right.set(1, 0, 0);
    frame.position = centre;
    colour = desc.colour;
    imageName = desc.imageName;
    quadTextureCache.loadWithFormat("textures", imageName, appContext().device, desc.mipLevels,
                                    desc.format);
    uLeft = vTop = 0.001f;
    vBottom = uRight = 0.999f;
    visible = 1;
}

void TexturedQuad::reloadTexture() {
    // Does nothing while the name is still cached, so the caches must be emptied first.
    quadTextureCache.load(appContext().device, "textures", imageName);
}

void TexturedQuad::render(IDirect3DDevice8* device) {
    if (!visible) return;
    // Virtual y moves from z to y here, matching frame.forward, which points down the screen.
    Vec3 p(centre.x, centre.z, 0);
    Vec3 r = frame.right * halfWidth;
    Vec3 u = frame.forward * halfHeight;
    Vec3 c0 = p - r - u, c1 = p + r - u, c2 = p + r + u, c3 = p - r + u;
    D3DCOLOR argb = packColour(colour);
    auto vertex = [&](const Vec3& c, float tu, float tv) {
        return ScreenVertex{c.x * uiScaleX, c.y * uiScaleY, centre.y, 1.0f, argb, tu, tv};
    };
    // c3 comes before c2 because a strip's second triangle reuses the last two vertices; in corner
    // order the triangles would overlap and leave a gap.
    ScreenVertex strip[4] = {vertex(c0, uLeft, vTop), vertex(c1, uRight, vTop),
                             vertex(c3, uLeft, vBottom), vertex(c2, uRight, vBottom)};

    setScreenStates(device);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    setAlphaBlendFactors(device);
    setStageFilters(device, 0, D3DTEXF_NONE, D3DTEXF_LINEAR, D3DTEXF_NONE);
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    bindTextureAlways(device, quadTextureCache.texture(quadTextureCache.find(imageName)));
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ScreenVertex));

    putBackScreenDefaults(device);
}
