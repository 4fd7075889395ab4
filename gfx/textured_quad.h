// A textured rectangle of the 1000 x 750 virtual screen, drawn with
// pre-transformed vertices (loading picture and bar, head-up display pictures).
#pragma once

#include <string>

#include "base/object_frame.h"
#include "platform/gpu/d3d8.h"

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

    // Loads the image through quadTextureCache with these mip levels and format.
    void init(float centreX, float depth, float centreY, float halfWidth, float halfHeight,
              const std::string& imageName, float red, float green, float blue, float alpha,
              UINT mipLevels, D3DFORMAT format);
    void render(IDirect3DDevice8* device);
    // After a device reset: the image again, full mip chain, the file's format.
    void reloadTexture();
};
