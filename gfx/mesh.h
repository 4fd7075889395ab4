// Static 3D shapes loaded from .x files once per name into meshCache; every
// further Mesh of that name shares the cached mesh, materials and textures
// and keeps only its own placement, scale and flags.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/object_frame.h"
#include "gfx/soft_light.h"
#include "gfx/vertex_formats.h"
#include "platform/gpu/d3dx8.h"

// The Direct3D objects of one loaded file: the mesh, the file's material
// records and one texture per material. Released when the last Mesh that holds
// them lets go (the cache record or any copy), so that no Mesh can point at
// objects already released.
struct MeshResources {
    ID3DXMesh* d3dMesh = nullptr;
    ID3DXBuffer* materialBuffer = nullptr;
    std::vector<IDirect3DTexture8*> textures;

    MeshResources() = default;
    MeshResources(const MeshResources&) = delete;
    MeshResources& operator=(const MeshResources&) = delete;
    ~MeshResources();
};

class Mesh {
  public:
    // Shared with the cache record of the same file and every Mesh loaded
    // from it: d3dMesh, textures and materialBuffer are the objects of
    // `resources`, valid while this Mesh holds it. Set only by load,
    // loadFile, init and release.
    std::shared_ptr<const MeshResources> resources;
    ID3DXMesh* d3dMesh = nullptr;
    std::vector<D3DMATERIAL8> materials;      // ambient equal to diffuse
    std::vector<IDirect3DTexture8*> textures; // null where the texture did not load
    DWORD materialCount = 0;
    ID3DXBuffer* materialBuffer = nullptr;

    std::vector<D3DXATTRIBUTERANGE> attributeRanges;
    DWORD attributeRangeCount = 0;
    std::vector<int32_t> alphaModes;       // per material: 0 plain, 1 alpha-tested
    std::vector<MeshVertex> worldVertices; // empty until made on demand
    std::string name;
    ObjectFrame frame;
    Vec3 scale{1, 1, 1};
    Vec3 boundsMax, boundsMin;
    BoundingBox bounds;
    uint8_t visible = 1;
    uint8_t lit = 1;                        // 0: lighting off for every range
    float opacity = 1;                      // below 1 plain ranges are alpha-blended
    int32_t addressMode = D3DTADDRESS_WRAP; // U and V of plain ranges
    float radius = 0;
    std::vector<ColouredVertex> bakedVertexBuffer; // soft-light colours, system memory
    uint8_t hasBaked = 0;

    void init();
    // Through meshCache: the file in folder "xfiles" (or the given folder) is
    // read once per name. Placement, scale, flags and bounds are left alone.
    void load(const std::string& name);
    void load(const std::string& folder, const std::string& name);
    // Reads a cache record. A file that cannot be read ends the process.
    void loadFile(const std::string& folder, const std::string& name);
    void computeBounds();
    void render();
    // True when the baked colours were drawn (or the mesh is hidden); false
    // without a baked buffer.
    bool drawBaked();
    // Lets go of the shared objects (released with their last holder) and
    // forgets the materials; the placement stays.
    void release();

    // S x R x T from the scale, the frame's axes and its position.
    void setWorldTransform(IDirect3DDevice8* device) const;

    void updateWorldVertices();
    // The bounds of the world-space copy relative to the frame's position.
    void computeWorldBounds();
    // Bakes soft light `lightIndex` of the list into bakedVertexBuffer; an
    // index the list does not have leaves the mesh unbaked.
    void bakeSoftLights(const std::vector<SoftLight>& softLights, int lightIndex);

    // The attribute range of material i, or null when no face uses it.
    const D3DXATTRIBUTERANGE* rangeOfMaterial(DWORD material) const;

  private:
    void setExtent(const Vec3& min, const Vec3& max, float radius);
    void drawRanges(IDirect3DDevice8* device, bool baked);
};

// The vertices and 16-bit indices of a D3DX mesh, locked while this lives.
class MeshBuffers {
  public:
    explicit MeshBuffers(ID3DXMesh* mesh, DWORD flags = 0);
    ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;
    bool locked() const { return vertices && indices; }

    MeshVertex* vertices = nullptr;
    uint16_t* indices = nullptr;
    size_t vertexCount = 0, faceCount = 0;

  private:
    ID3DXMesh* mesh_;
};

// The records in use; the list grows as files are loaded.
extern std::vector<Mesh> meshCache;
// Position of the first record with exactly this name, else meshCache.size().
int findCachedMesh(const std::string& name);
// Releases every record and empties the cache: the mesh cache's step of the
// application's create, restore, destroy and full reload. Owners then load
// their meshes again; until they do, each keeps the objects it holds.
void releaseMeshCache();

// The segment start..end against the mesh's world-space triangles: the
// crossing nearest to `reference` goes to `hit`.
bool intersectSegmentWithMesh(const Vec3& reference, Mesh& mesh, const Vec3& start, const Vec3& end,
                              Vec3& hit);
