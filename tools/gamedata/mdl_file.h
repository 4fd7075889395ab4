// Skeletal model files in the .mdl layout (identifier IDST, version 10): the
// main file, the optional separate texture file ("...T.mdl") and the
// sequence-group files ("...01.mdl", ...).
//
// Shapes are built in the game's space (x right, y up, z forward; faces
// outward) and stored in the model's own axes (x forward, y left, z up): the
// model drawing maps them back. Bones have no rest rotation, so every vertex
// is stored relative to its bone's rest position.
#pragma once

#include <string>
#include <vector>

#include "geometry.h"
#include "image_files.h"

struct MdlBone {
    std::string name;
    int parent = -1; // parents come before their children
    V3 pivot;        // rest position in game space
};

struct MdlTexture {
    std::string name; // image file in folder "model"
    int width = 0, height = 0;
    int flags = 0; // 0x1 flat shading
};

// A bone's pose at one key: offset from its rest position (game space) and
// rotation in radians about the model's own x (forward), y (left), z (up).
struct MdlKey {
    int frame = 0;
    V3 offset;
    V3 angles;
};

struct MdlSequence {
    std::string label;
    float fps = 10;
    int frames = 2;      // the last frame repeats the first for a seamless loop
    int group = 0;       // 0 in the main file, g in the g-th sequence-group file
    bool linear = false; // straight interpolation between keys (steady spins), else eased
    // Keys per bone (index = bone), by frame from frame 0; bones without keys
    // stay at rest. Values between keys ease smoothly, and after the last key
    // the pose eases back to the first key at the last frame.
    std::vector<std::vector<MdlKey>> keys;
};

struct MdlModel {
    std::string name; // "vop1.mdl"
    std::vector<MdlBone> bones;
    std::vector<MdlTexture> textures;
    // skinFamilies[f][r]: the texture of skin reference r in family f.
    // The shape's material numbers are the skin references.
    std::vector<std::vector<int>> skinFamilies;
    Geometry shape; // vertices carry their bone
    std::vector<MdlSequence> sequences;
    bool separateTextures = false; // textures in "<name>T.mdl"
    int groupCount = 1;            // groups 1.. in "<name>01.mdl", ...
};

struct MdlFiles {
    Bytes main;
    Bytes textures;            // empty unless separateTextures
    std::vector<Bytes> groups; // group 1 first
};

MdlFiles encodeMdl(const MdlModel& model);

// Game space to the model's axes and back.
V3 toModelAxes(V3 game);
V3 toGameAxes(V3 model);
