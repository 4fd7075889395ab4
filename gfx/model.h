// Skeletal models: the files of each model name read once into the model
// cache and shared by every instance, the sequence, controllers, skin and
// body parts an owner chooses, and the pose and drawing of each frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/helpers.h"
#include "base/object_frame.h"
#include "base/types.h"
#include "gfx/model_file.h"
#include "platform/gpu/d3d8.h"

// One vertex of the triangle lists that models draw.
struct ModelVertex {
    float x, y, z;
    DWORD colour; // ARGB
    float u, v;
};
static_assert(sizeof(ModelVertex) == 24);

constexpr DWORD MODEL_VERTEX_FORMAT = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// A model's vertex buffer holds at least this many triangles.
constexpr int MODEL_BUFFER_TRIANGLES = 2000;

struct ReleaseVertexBuffer {
    void operator()(IDirect3DVertexBuffer8* buffer) const { buffer->Release(); }
};
using ModelVertexBuffer = std::unique_ptr<IDirect3DVertexBuffer8, ReleaseVertexBuffer>;
struct ReleaseIndexBuffer {
    void operator()(IDirect3DIndexBuffer8* buffer) const { buffer->Release(); }
};
using ModelIndexBuffer = std::unique_ptr<IDirect3DIndexBuffer8, ReleaseIndexBuffer>;

// A bone's rotation and position in its parent's frame.
struct BonePose {
    Quaternion rotation;
    Vec3 position;
};

class Model {
  public:
    Model() = default;
    Model(const std::string& name, float x, float y, float z);
    Model(Model&&) = default;
    Model& operator=(Model&&) = default;

    // Files are read from the model folder. One that cannot be opened, or
    // that is damaged, prints "unable to open <name>" and ends the process
    // with exit code 1.
    // The whole file, after loading the skins its texture table names.
    static ModelBuffer readFile(const std::string& fileName);
    static ModelBuffer readSequenceGroupFile(const std::string& fileName);
    // Reads the main file, its texture file and its sequence-group files into this record.
    void loadFiles(const std::string& name);
    // Takes the files of the cache record of `name`, loading it first when needed.
    void loadCached(const std::string& name);
    void init(const std::string& name, float x, float y, float z);

    // Takes files already in memory; false (and nothing changes) when they are damaged.
    bool setFiles(ModelBuffer file, ModelBuffer textures, std::vector<ModelBuffer> groups);
    // The part of init after the files: placement, controllers, the "idle"
    // sequence, scale, body parts and the vertex buffer (on appContext().device).
    void setUp(float x, float y, float z);

    // Index of the first sequence with this label; the sequence count when none.
    int findSequence(const std::string& label) const;
    // Selects the sequence with this label; nothing changes when there is none.
    void selectSequenceByName(const std::string& label);
    // Out-of-range indices wrap: at or above the count to 0, negative to the last.
    void selectSequence(int i);
    // Each answers the value that the stored code stands for.
    float setBoneController(int i, float value);
    float setMouth(float value);
    float setBlendValue(int i, float value);
    int selectSkinFamily(int i);
    // Makes body part j's chosen model current (body part 0 for j out of range).
    void selectBodyPartMesh(int j);
    void reloadTextures();
    void freeFileData();

    void animate(float dt);
    void update(float dt);
    void drawIfEnabled(IDirect3DDevice8* device);
    void draw(IDirect3DDevice8* device);
    void computeBoneMatrices();
    void prepareLighting();
    float vertexLight(int bone, int flags, const Vec3& normal) const;
    void drawBodyPart(IDirect3DDevice8* device);

    // The processor's part of drawBodyPart: places the current body-part
    // model's vertices by their bones and lights its normals.
    void poseBodyPart();
    // Writes mesh m of the current body-part model as a triangle list; answers its triangles.
    int writeMeshTriangles(int m, ModelVertex* out) const;
    // The same triangles with shared corners: each strip or fan vertex is
    // written once to `vertices` (vertexCount of them), the triangles' corners
    // go to `indices` in the order writeMeshTriangles writes them; answers
    // the triangles.
    int writeMeshIndexed(int m, ModelVertex* vertices, int& vertexCount,
                         std::vector<uint16_t>& indices) const;
    // Triangles the vertex buffer holds: enough for the largest body-part model.
    int vertexBufferTriangles() const;

    ModelBuffer fileData;               // the main file
    ModelBuffer textureData;            // the file with the texture table
    std::vector<ModelBuffer> groupData; // sequence-group files; entry 0 empty
    std::shared_ptr<const ModelTables> tables;

    int32_t sequence = 0;
    float frame = 0;
    int32_t body = 0;
    int32_t skinFamily = 0;
    uint8_t controllers[4] = {};
    uint8_t blending[2] = {};
    uint8_t mouth = 0;
    std::string name;
    ObjectFrame placement;
    std::string sequenceLabel;
    uint8_t enabled = 0;
    Vec3 scale{1, 1, 1};
    const BodyPartModel* bodyPartModel = nullptr;
    ModelVertexBuffer vertexBuffer;
    // The corners of the triangles in vertexBuffer; without it they are
    // written out one by one.
    ModelIndexBuffer indexBuffer;
    Timer timers[10];
    std::vector<float> boneAdjust; // one per bone controller record

  private:
    void takeFiles(const Model& record);
    void computeBoneAdjustments();
    void poseBlend(int blend, std::vector<BonePose>& out) const;
    int textureFamily() const;
    // The current sequence; an index out of range becomes 0.
    const ModelSequence& currentSequence();
};

// Posing and drawing scratch, shared by all models (one is posed at a time);
// each buffer grows to fit the largest model posed so far.
struct ModelPoseScratch {
    std::vector<Matrix3x4> boneTransforms; // bone to model space
    std::vector<Vec3> boneLights;          // the light direction in each bone's frame
    std::vector<Vec3> transformedVertices;
    std::vector<float> lightValues; // per normal
    std::vector<BonePose> blends[4];
};
extern ModelPoseScratch modelPoseScratch;
// One strip or fan being turned into triangles.
extern std::vector<ModelVertex> modelVertexScratch;
// The corners of one mesh's triangles as indices, for drawing.
extern std::vector<uint16_t> modelIndexScratch;
// Frees the scratch buffers above; they grow again at the next pose.
void releaseModelScratch();

// Where model files and their skins are read: "model" unless a test points
// it elsewhere.
constexpr const char* DEFAULT_MODEL_FOLDER = "model";
extern std::string modelFolder;
// modelFolder back to "model".
void resetModelFolder();

// Records in load order; each holds the files of one model name.
extern std::vector<Model> modelCache;
// Position of the first record with exactly this name, else the record count.
int findCachedModel(const std::string& name);
// Frees the file data of every record, empties the cache and frees the posing
// scratch: the model cache's step of the application's create, destroy and
// full reload.
void clearModelCache();
// Model::reloadTextures on every record, after the texture caches were
// emptied: the models' step of a restore (models keep their file data).
void reloadModelTextures();
// The image of a texture-table entry in modelTextureCache; null when it is not there.
IDirect3DTexture8* modelSkin(const ModelTexture& texture);

// The triangles of a strip or fan of n vertices q, written to out; answers
// how many: fans (q[k+1], q[k+2], q[0]); strips first (q[k+1], q[k+2], q[k])
// for even k, then (q[k], q[k+2], q[k+1]) for odd k.
int appendRunTriangles(const ModelVertex* q, int n, bool fan, ModelVertex* out);
// The same triangles as indices first + a, first + b, first + c.
int appendRunIndices(int first, int n, bool fan, std::vector<uint16_t>& out);
