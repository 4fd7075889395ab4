// A small software renderer with the game's conventions (left-handed, faces
// wound clockwise on screen, alpha-tested textures whose names end in "a"),
// used for the previews and for pictures of meshes and models in the art.
#pragma once

#include <string>
#include <vector>

#include "geometry.h"
#include "mdl_file.h"

struct Camera {
    V3 eye, target, up{0, 1, 0};
    float fovY = 0.8f;
};

// Lit: the mesh's material under one light; Unlit: texture only (the game's
// bonuses); Model: the model shading of the game's skeletal models.
enum class Shading { Lit, Unlit, Model };

struct Canvas {
    int w, h;
    Image color;
    std::vector<float> depth;
    Canvas(int w_, int h_, Rgba background)
        : w(w_), h(h_), color(w_, h_, background), depth(w_ * h_, 1e30f) {}
};

// Draws `shape` placed by `world`; textures[m] is the image of material m (or null).
// Drawn pixels are opaque, so a clear background leaves a cut-out.
void drawShape(Canvas& cv, const Camera& cam, const Geometry& shape, const Xf& world,
               const std::vector<const Image*>& textures, Shading shading);

// A camera that frames a shape's bounds from the direction `from` (need not be unit).
Camera framingCamera(const Geometry& shape, V3 from, float margin = 1.0f);

// The shape drawn on a clear background, supersampled and filtered down to
// size x size pixels.
Image portrait(const Geometry& shape, const std::vector<const Image*>& textures, Shading shading,
               const Camera& cam, int size);
