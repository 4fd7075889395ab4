// A textured rectangle of the 1000 x 750 virtual screen, drawn with
// pre-transformed vertices (loading picture and bar, head-up display pictures).
#pragma once

#include <string>

#include "base/object_frame.h"
#include "platform/gpu/d3d8.h"

// What TexturedQuad::init makes of a quad; the image loads with these mip
// levels and format.
struct TexturedQuadDesc {
    float centreX = 0, depth = 0, centreY = 0; // virtual x, z of the vertices, virtual y
    float halfWidth = 0, halfHeight = 0;       // virtual units
    std::string imageName;                     // in folder "textures"
    Color4 colour{255, 255, 255, 255};         // 0..255 per channel
    UINT mipLevels = 0;                        // 0: a full chain
    D3DFORMAT format = D3DFMT_A8R8G8B8;
};

struct TexturedQuad {
    float halfWidth = 0, halfHeight = 0; // virtual units
    Vec3 centre;                         // x = virtual x, y = depth of the vertices, z = virtual y
    ObjectFrame frame;                   // right spans the width, forward the height
    Color4 colour;                       // 0..255 per channel
    std::string imageName;               // in folder "textures"
    uint8_t visible = 0;                 // a quad is drawn only once init has run
    // Texture coordinates of the edges; owners may change them (the loading
    // bar cuts its picture with uRight).
    float uLeft = 0, vTop = 0, vBottom = 0, uRight = 0;

    // Loads the image through quadTextureCache.
    void init(const TexturedQuadDesc& desc);
    void render(IDirect3DDevice8* device);
    // After a device reset: the image again, full mip chain, the file's format.
    void reloadTexture();
};
