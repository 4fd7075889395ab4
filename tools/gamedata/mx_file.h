// The files of one flip-book mesh in folder "mx": "<name>_tex.mx" (the image
// names), "<name>_info.mx" (blend mode and frame time), the mesh
// "xfiles/<name>.x" and the images "textures/<name>_<i>.tga".
#pragma once

#include <string>
#include <vector>

#include "geometry.h"
#include "tree.h"

struct FlipBook {
    std::string name;
    int blendMode = 0; // 0 opaque, 1 alpha-blended, 2 alpha-tested
    float frameTime = 0.1f;
    std::vector<Image> frames;
    Geometry mesh; // drawn as its first subset with each frame in turn
};

void writeFlipBookFiles(DataTree& tree, const FlipBook& book);
