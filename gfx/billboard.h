// An animated, coloured, textured rectangle placed in the 3D world by its own
// frame: explosions, glows, bullets, shadows, life bars, the maze's dots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/object_frame.h"
#include "gfx/vertex_formats.h"
#include "platform/gpu/d3d8.h"

// What a billboard is made from. Name the fields that differ from the
// defaults, in this order (designated initialisers must keep it):
//
//   Billboard glow({.image = "glow1_blue", .width = 1.5f, .height = 1.5f,
//                   .destBlend = D3DBLEND_ONE, .alphaOp = D3DTOP_SELECTARG1,
//                   .colourOp = D3DTOP_SELECTARG1, .frameTime = 0.05f,
//                   .repeats = 10000});
//   Billboard explosion({.image = "blow00", .extension = "jpg", .offset = at,
//                        .width = 9, .height = 9, .destBlend = D3DBLEND_ONE,
//                        .colour = {100, 100, 100, 100},
//                        .colourRate = {-100, -100, -100, -100},
//                        .frameCount = 15, .frameTime = 0.03f});
//   sprites.push_back(std::make_unique<Billboard>(BillboardDesc{.image = "shade"}));
//
// The defaults: a white, opaque, unmoving image of one frame shown once,
// alpha-blended (SRCALPHA, INVSRCALPHA), texture times colour, no depth test.
struct BillboardDesc {
    // With frameCount below 2 the one image is image.extension, otherwise
    // image0.extension, image1.extension, ... image<frameCount-1>.extension.
    std::string image;
    std::string extension = "tga";
    Vec3 offset{};               // the frame's position
    float width = 1, height = 1; // half extents along right and up
    int32_t srcBlend = D3DBLEND_SRCALPHA;
    int32_t destBlend = D3DBLEND_INVSRCALPHA; // D3DBLEND_ONE: additive
    int32_t alphaOp = D3DTOP_MODULATE, colourOp = D3DTOP_MODULATE;
    Color4 colour{255, 255, 255, 255}; // 0..255 per channel
    Color4 colourRate{};               // per second; an alpha below 0 fades it out
    int32_t frameCount = 1;
    float frameTime = 1.0f; // seconds per frame
    int32_t repeats = 1;    // loops; TIMER_REPEAT_FOREVER (9999) or more: for ever
    // The frame's motion (ObjectFrame::setMotion).
    Vec3 direction{};
    float speed = 0, damping = 0;
    uint8_t depthTest = 0; // both D3DRS_ZENABLE and D3DRS_ZWRITEENABLE
};

class Billboard {
  public:
    uint8_t facesCamera = 1;             // 1: drawn with drawFacing, 0: with drawOriented
    uint8_t depthTest = 0;               // both D3DRS_ZENABLE and D3DRS_ZWRITEENABLE
    Color4 colour;                       // 0..255 per channel
    Color4 colourRate;                   // change of colour per second
    Color4 cornerColours[4] = {};        // for drawOrientedShaded
    uint8_t cornerShaded = 0;            // set by the owner: drawn with drawOrientedShaded
    int32_t srcBlend = 0, destBlend = 0; // D3DBLEND values
    int32_t alphaOp = 0, colourOp = 0;   // stage 0 D3DTEXTUREOP values
    ObjectFrame frame;
    float width = 0, height = 0; // half extents along right and up
    float growthWidth = 0, growthHeight = 0;
    std::vector<std::string> frameNames;
    // Per frame its slot in spriteTextureCache, -1 when the image is not there.
    std::vector<int32_t> frameTextures;
    int32_t frameCount = 0;
    int32_t currentFrame = 0;
    float frameTime = 0;  // seconds per frame
    float frameTimer = 0; // seconds since the last frame change
    int32_t repeats = 0;  // loops left; 9999 or more: for ever
    uint8_t active = 1;   // 0 once faded out or out of repeats
    uint8_t visible = 1;  // 0: neither animated nor drawn
    ColouredVertex vertices[4] = {};
    ObjectFrame facingFrame;
    Vec3 velocity; // free for the owner
    float vTop = 0.001f, vBottom = 0.999f, uLeft = 0.001f, uRight = 0.999f;

    // Frame images must already be in spriteTextureCache; one that is not is
    // drawn without a texture until reloadTextures.
    explicit Billboard(const BillboardDesc& desc);
    // The same values in a row, the image as imageName and extension.
    Billboard(float offsetX, float offsetY, float offsetZ, float width, float height,
              const std::string& imageName, const std::string& extension, int32_t srcBlend,
              int32_t destBlend, int32_t alphaOp, int32_t colourOp, float red, float green,
              float blue, float alpha, float redRate, float greenRate, float blueRate,
              float alphaRate, int32_t frameCount, float frameTime, int32_t repeats,
              float directionX, float directionY, float directionZ, float speed, float damping,
              uint8_t depthTest);

    void animate(float dt);
    void setGrowth(float widthPerSecond, float heightPerSecond);
    void drawFacing(const ObjectFrame& viewer, IDirect3DDevice8* device);
    void drawOriented(IDirect3DDevice8* device);
    void drawOrientedShaded(IDirect3DDevice8* device);
    // After a device reset: loads every frame image again, then resolves.
    void reloadTextures();
    void resolveTextures();

  private:
    // Corners from facingFrame, the shared states and the draw.
    void drawQuad(IDirect3DDevice8* device, const float (*texCoords)[2]);
};
