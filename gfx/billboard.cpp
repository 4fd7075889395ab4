#include "gfx/billboard.h"

#include "base/app_context.h"
#include "gfx/render_states.h"
#include "gfx/texture_cache.h"

Billboard::Billboard(const BillboardDesc& d)
    : depthTest(d.depthTest), colour(d.colour), colourRate(d.colourRate), srcBlend(d.srcBlend),
      destBlend(d.destBlend), alphaOp(d.alphaOp), colourOp(d.colourOp), width(d.width),
      height(d.height), frameCount(d.frameCount), frameTime(d.frameTime), repeats(d.repeats) {
    // A count of 0 or below also takes this branch, so there is at least one name. The count
    // itself is stored as given, and animate then wraps to frame 0 at every frame change.
    if (frameCount < 2)
        frameNames.push_back(d.image + "." + d.extension);
    else
        for (int i = 0; i < frameCount; ++i)
            frameNames.push_back(d.image + std::to_string(i) + "." + d.extension);
    frame.position = d.offset;
    frame.setMotion(d.direction, d.speed, d.damping);
    // Comes last because it walks frameNames; it only looks names up and loads nothing.
    resolveTextures();
}

// Packs its arguments into a BillboardDesc and delegates, so that naming the images and finding
// their textures happen in one constructor only.
Billboard::Billboard(float offsetX, float offsetY, float offsetZ, float width_, float height_,
                     const std::string& imageName, const std::string& extension, int32_t srcBlend_,
                     int32_t destBlend_, int32_t alphaOp_, int32_t colourOp_, float red,
                     float green, float blue, float alpha, float redRate, float greenRate,
                     float blueRate, float alphaRate, int32_t frameCount_, float frameTime_,
                     int32_t repeats_, float directionX, float directionY, float directionZ,
                     float speed, float damping, uint8_t depthTest_)
    : Billboard(BillboardDesc{.image = imageName,
                              .extension = extension,
                              .offset = {offsetX, offsetY, offsetZ},
                              .width = width_,
                              .height = height_,
                              .srcBlend = srcBlend_,
                              .destBlend = destBlend_,
                              .alphaOp = alphaOp_,
                              .colourOp = colourOp_,
                              .colour = {red, green, blue, alpha},
                              .colourRate = {redRate, greenRate, blueRate, alphaRate},
                              .frameCount = frameCount_,
                              .frameTime = frameTime_,
                              .repeats = repeats_,
                              .direction = {directionX, directionY, directionZ},
                              .speed = speed,
                              .damping = damping,
                              .depthTest = depthTest_}) {}

// The rates apply to half extents: a widthPerSecond of 1 makes the whole quad 2 units wider each
// second. Negative rates shrink it down to the floor kept in animate.
void Billboard::setGrowth(float widthPerSecond, float heightPerSecond) {
    growthWidth = widthPerSecond;
    growthHeight = heightPerSecond;
}

void Billboard::animate(float dt) {
    if (!active || !visible) return;
    width += dt * growthWidth;
    height += dt * growthHeight;
    // Keeps a shrinking quad from reaching zero size or turning inside out through a negative
    // extent.
    if (width < 0.01f) width = 0.01f;
    if (height < 0.01f) height = 0.01f;
    frame.stepMotion(dt);
    colour.addClamped(colourRate.r * dt, colourRate.g * dt, colourRate.b * dt, colourRate.a * dt);
    // Alpha 100 with a rate of -100 gets here after about one second. A billboard that starts at
    // alpha 0 without a positive alpha rate ends on its first step. Nothing in animate sets active
    // back to 1.
    if (colour.a <= 0) active = 0;

    // One frame change per step at most, whatever dt is.
    frameTimer += dt;
    // The comparison is strict, so a frame lasts longer than frameTime. The remainder is dropped
    // below: with frameTime 0.03 and steps of 0.02 the timer reads 0.02, then 0.04, and the image
    // changes on every second step.
    if (!(frameTimer > frameTime)) return;
    frameTimer = 0;
    if (++currentFrame >= frameCount) {
        currentFrame = 0;
        // The count drops when the last frame wraps to the first. With repeats 2 the first wrap
        // leaves 1 and the second leaves 0, which ends the billboard; from 9999 up the count is
        // left alone. A single image counts too: frameTime 1 and repeats 1 show it for just over a
        // second.
        if (repeats < TIMER_REPEAT_FOREVER) --repeats;
        if (repeats < 1) active = 0;
    }
}

// Adds one entry per name, found or not, so that currentFrame indexes frameTextures and frameNames
// alike.
void Billboard::resolveTextures() {
    frameTextures.clear();
    for (const std::string& name : frameNames) {
        // A result of count() or more is taken as not found and stored as -1.
        int slot = spriteTextureCache.find(name);
        frameTextures.push_back(slot < spriteTextureCache.count() ? slot : -1);
    }
}

void Billboard::reloadTextures() {
    for (const std::string& name : frameNames)
        spriteTextureCache.load(appContext().device, "textures", name);
    resolveTextures();
}

// The caller must have set facingFrame and the vertex colours; only positions and texture
// coordinates are written here. This method makes no SetVertexShader call itself, so the
// ColouredVertex format has to be current on the device.
void Billboard::drawQuad(IDirect3DDevice8* device, const float (*texCoords)[2]) {
    const Vec3& c = facingFrame.position;
    Vec3 u = facingFrame.up * height, r = facingFrame.right * width;
    // The order suits a strip, whose triangles are corners 0 1 2 and 1 2 3, and texCoords must
    // follow it. An upright frame at the origin with width 2 and height 1 gives (2, 1), (-2, 1),
    // (2, -1), (-2, -1), a quad of 4 by 2.
    Vec3 corners[4] = {c + u + r, c + u - r, c - u + r, c - u - r};
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = corners[i].x;
        vertices[i].y = corners[i].y;
        vertices[i].z = corners[i].z;
        vertices[i].u = texCoords[i][0];
        vertices[i].v = texCoords[i][1];
    }
    // currentFrame is public and may be set from outside, so it is checked against the list before
    // use; out of range counts as a missing image.
    int32_t slot = currentFrame >= 0 && currentFrame < static_cast<int32_t>(frameTextures.size())
                       ? frameTextures[currentFrame]
                       : -1;
    bindCurrentTexture(device, spriteTextureCache.texture(slot));
    setDepthTest(device, depthTest);
    device->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(srcBlend));
    device->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(destBlend));
    device->SetTextureStageState(0, D3DTSS_COLOROP, static_cast<DWORD>(colourOp));
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, static_cast<DWORD>(alphaOp));
    // DrawPrimitiveUP copies the vertices during the call, so the array can be refilled at once
    // for the next draw.
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(ColouredVertex));
}

namespace {

// Listed in drawQuad's corner order: the image's left edge lies on the side that right points to.
constexpr float fullImage[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

} // namespace

void Billboard::drawFacing(const ObjectFrame& viewer, IDirect3DDevice8* device) {
    if (!active || !visible) return;
    // Made afresh from an upright frame: a turn about the vertical toward the
    // camera, then a tilt onto it. Kept from draw to draw, the frame would roll
    // (a turn by half a circle has no axis of its own, and the error grows).
    facingFrame.reset();
    facingFrame.position = frame.position;
    Vec3 level(viewer.position.x - frame.position.x, 0, viewer.position.z - frame.position.z);
    if (level.length() > 1e-4f) { // else straight above or below: forward stays +z
        level.normalize();
        facingFrame.forward = level;
        facingFrame.right = facingFrame.up.cross(level);
    }
    facingFrame.turnToward(facingFrame.forward, viewer.position);
    D3DCOLOR argb = packColour(colour);
    for (ColouredVertex& v : vertices)
        v.colour = argb;
    drawQuad(device, fullImage);
}

void Billboard::drawOriented(IDirect3DDevice8* device) {
    if (!active || !visible) return;
    // Takes the billboard's own orientation unchanged, so the quad can be seen edge-on.
    facingFrame = frame;
    D3DCOLOR argb = packColour(colour);
    for (ColouredVertex& v : vertices)
        v.colour = argb;
    // The owner can move these limits to show part of the image: uRight at 0.5 stretches its left
    // half over the whole quad.
    const float texCoords[4][2] = {
        {uLeft, vTop}, {uRight, vTop}, {uLeft, vBottom}, {uRight, vBottom}};
    drawQuad(device, texCoords);
}

void Billboard::drawOrientedShaded(IDirect3DDevice8* device) {
    if (!active || !visible) return;
    facingFrame = frame;
    // cornerColours follows drawQuad's corner order. The single colour is not used for drawing
    // here, yet its alpha still ends the billboard in animate.
    for (int i = 0; i < 4; ++i)
        vertices[i].colour = packColour(cornerColours[i]);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // With the texture as first argument, D3DTOP_SELECTARG1 would show the image alone; the corner
    // colours need an operation that reads the second argument, such as D3DTOP_MODULATE.
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    drawQuad(device, fullImage);
}
