// The static scenery of a level: one .x mesh drawn face by face with a light
// map modulated in on texture stage 1. The light-map coordinates come from a
// second mesh of the same faces.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/mesh.h"

class LevelMesh {
  public:
    ~LevelMesh();

    std::unique_ptr<Mesh> mesh;
    IDirect3DVertexBuffer8* vertexBuffer = nullptr; // three LevelVertex per face
    std::vector<IDirect3DTexture8*> lightMapTextures;
    DWORD faceCount = 0;
    std::vector<Vec3> faceCorners; // three per face, scaled
    std::string meshName;
    std::string lightMapName;
    std::string lightMapMeshName;     // set by the caller before load
    std::vector<uint32_t> faceSubset; // attribute range of every face
    std::vector<D3DXATTRIBUTERANGE> attributeRanges;
    DWORD attributeRangeCount = 0;
    std::vector<std::vector<uint32_t>> visibleFaces; // per attribute range, ascending
    std::vector<std::string> lightMapNames;

    // The mesh from "xfiles", the light map from "textures".
    void load(const std::string& meshName, const std::string& lightMapName);
    // After a device reset: mesh, vertex buffer and light map again; the
    // face groups stay.
    void restore();
    void release();
    void draw(IDirect3DDevice8* device);

  private:
    void loadMesh();
    void buildVertexBuffer(IDirect3DDevice8* device);
    void loadLightMaps(IDirect3DDevice8* device);
};
