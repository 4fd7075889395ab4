// The skeletal model file layout: the tables of a main file, its texture file
// and its sequence-group files, read once and checked against the files'
// sizes and against each other, and the packed animation runs read at pose
// time. Nothing here touches the device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "gfx/model_format.h"

// One model file in memory, shared by the cache record and its instances.
using ModelBuffer = std::shared_ptr<const std::vector<uint8_t>>;

// Channels of a bone: position x, y, z, then rotation x, y, z.
constexpr int MODEL_CHANNELS = 6;

// Bone controller type bits.
constexpr int32_t MODEL_POSITION_BITS = 0x7;
constexpr int32_t MODEL_ROTATION_BITS = 0x38;
constexpr int32_t MODEL_WRAPPING_LOOP = 0x8000;

// Controller index of the mouth; 0 to 3 are the owner's controllers.
constexpr int32_t MODEL_MOUTH_INDEX = 4;

// Texture flag: one light value for the whole mesh.
constexpr int32_t MODEL_FLAT_SHADING = 0x1;

struct ModelBone {
    int32_t parent = -1;                     // an earlier bone, or -1 for a root
    int32_t controller[MODEL_CHANNELS] = {}; // bone controller record per channel, or -1
    float value[MODEL_CHANNELS] = {};        // rest position and rotation (radians)
    float scale[MODEL_CHANNELS] = {};        // scale of the packed values
};

struct ModelBoneController {
    int32_t type = 0;
    float start = 0;
    float end = 0;
    int32_t index = 0; // 0..3 the owner's controllers, 4 the mouth
};

struct ModelSequence {
    std::string label;
    float frameRate = 0; // frames per second
    int32_t frameCount = 0;
    int32_t motionType = 0; // bits 0x1, 0x2, 0x4 zero the motion bone's x, y, z
    int32_t motionBone = 0;
    Vec3 boundsMin, boundsMax;
    int32_t blendCount = 1;
    int32_t blendType[2] = {};
    float blendStart[2] = {};
    float blendEnd[2] = {};
    int32_t group = 0; // 0: the main file, g: sequence-group file g
    // Where the bone animation records start in the file of `group`.
    size_t animationStart = 0;
};

struct ModelTexture {
    std::string name; // image file in the model folder
    int32_t flags = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// One vertex of a strip or fan.
struct ModelCommandVertex {
    int16_t vertex;
    int16_t normal;
    int16_t s, t; // texture coordinates in texels
};

// A strip or fan: `count` vertices of the mesh's command vertices from `first`.
struct ModelStrip {
    bool fan = false;
    int32_t first = 0;
    int32_t count = 0;
};

struct ModelMesh {
    int32_t skinReference = 0;
    int32_t normalCount = 0;
    std::vector<ModelStrip> strips;
    std::vector<ModelCommandVertex> commandVertices;
    int32_t triangleCount = 0;
};

// One model record of a body part: its vertices, normals and meshes.
struct BodyPartModel {
    std::vector<Vec3> vertices;
    std::vector<uint8_t> vertexBones;
    std::vector<Vec3> normals; // the meshes' normals, one after the other
    std::vector<uint8_t> normalBones;
    std::vector<ModelMesh> meshes;
    int32_t triangleCount = 0;
};

struct ModelBodyPart {
    int32_t base = 1;
    std::vector<BodyPartModel> models;
};

// Everything a model is posed and drawn from, checked when it is read.
struct ModelTables {
    std::vector<ModelBone> bones;
    std::vector<ModelBoneController> boneControllers;
    std::vector<ModelSequence> sequences;
    int32_t sequenceGroupCount = 0;
    std::vector<ModelTexture> textures; // texture table of the texture file
    int32_t skinReferenceCount = 0;
    int32_t skinFamilyCount = 0;
    std::vector<int16_t> skins; // family-major texture indices
    std::vector<ModelBodyPart> bodyParts;
    // The largest of each over all body-part models, for the scratch buffers.
    int32_t maxVertices = 0;
    int32_t maxNormals = 0;
    int32_t maxStripLength = 0;
    int32_t maxTriangles = 0;
};

// The texture-table entry a mesh is drawn with in a skin family.
const ModelTexture& meshTexture(const ModelTables& tables, const ModelMesh& mesh, int family);

// A header field (mdl::HEADER_...) of a model file; false when the file is too
// short for it.
bool readModelHeaderField(const std::vector<uint8_t>& file, size_t offset, int32_t& value);

// The texture table of a file; false when it does not fit the file or names
// an image without a size.
bool readModelTextures(const std::vector<uint8_t>& file, std::vector<ModelTexture>& textures);

// Reads the tables of a main file, the file holding its texture table and
// its sequence-group files (entry g for group g; entry 0 is not used).
// False when any offset, count or index lies outside the files or the tables
// it points into, or when the model has no sequence.
bool parseModelFiles(const std::vector<uint8_t>& file, const std::vector<uint8_t>& textureFile,
                     const std::vector<ModelBuffer>& groupFiles, ModelTables& tables);

// How many of a sequence's blends the pose reads: 1, 2 or 4.
int posedBlendCount(const ModelSequence& sequence);

// "monster1.mdl" gives "monster1T.mdl".
std::string modelTextureFileName(const std::string& name);
// "monster1.mdl" and group 1 give "monster101.mdl".
std::string modelSequenceGroupFileName(const std::string& name, int group);

// The run of packed animation values of one channel that holds a frame: a
// header of two bytes (stored values, frames covered) and the stored values.
struct PackedRun {
    size_t header = 0; // byte offset of the run's header
    int valid = 0;     // values stored after the header
    int total = 0;     // frames the run covers
    int frame = 0;     // the frame within the run
};

// Walks from the channel's first run at `offset` to the run holding `frame`.
// False when a run lies outside the file or covers no frames.
bool findPackedRun(const std::vector<uint8_t>& file, size_t offset, int frame, PackedRun& run);
// Stored value i of the run (i = -1 reads the header word).
int16_t packedValue(const std::vector<uint8_t>& file, const PackedRun& run, int i);
// The first stored value of the following run; `fallback` when that lies outside the file.
int16_t nextRunValue(const std::vector<uint8_t>& file, const PackedRun& run, int16_t fallback);
