/*
 * Builds and draws a level's scenery as an unindexed triangle list in which face f owns vertices
 * 3f to 3f + 2. Loading takes the corners from the scenery mesh, finds the second set of
 * coordinates by matching faces with the light-map mesh, and groups the face numbers by attribute
 * range. Drawing walks those groups, so their numbers must fit the vertex buffer. A restore
 * rebuilds the buffer from the kept names but not the groups, which therefore relies on the files
 * giving the same faces in the same order.
 */
#include "gfx/level_mesh.h"

#include "base/app_context.h"
#include "base/scene.h"
#include "gfx/mesh_geometry.h"
#include "gfx/render_states.h"
#include "gfx/texture_cache.h"
#include "platform/os/files.h"

LevelMesh::~LevelMesh() {
    release();
}

void LevelMesh::loadMesh() {
    mesh = std::make_unique<Mesh>();
    mesh->init();
    mesh->load(meshName);
    // buildVertexBuffer multiplies this scale into the corners, so a later change to it has no
    // effect on the vertices until they are built again.
    mesh->scale.set(1, 1, 1);
    mesh->computeWorldBounds();
}

void LevelMesh::load(const std::string& meshName_, const std::string& lightMapName_) {
    meshName = meshName_;
    lightMapName = lightMapName_;
    IDirect3DDevice8* device = appContext().device;
    loadMesh();
    // Has to come before groupFacesByRange, because it sets faceCount.
    buildVertexBuffer(device);
    attributeRanges = mesh->attributeRanges;
    attributeRangeCount = mesh->attributeRangeCount;
    // Drops entries beyond the count, so that draw can go by the size of the list.
    attributeRanges.resize(attributeRangeCount);
    groupFacesByRange(attributeRanges, faceCount, faceSubset, visibleFaces);
    for (IDirect3DTexture8*& texture : lightMapTextures)
        releaseTexture(texture);
    lightMapTextures.clear();
    lightMapNames = {lightMapName};
    loadLightMaps(device);
}

void LevelMesh::loadLightMaps(IDirect3DDevice8* device) {
    // Overwrites the old pointers without releasing them, so callers release the textures first.
    // Each name keeps its slot: one that is refused or fails to load leaves a null there.
    lightMapTextures.assign(lightMapNames.size(), nullptr);
    for (size_t i = 0; i < lightMapNames.size(); ++i) {
        if (!os::isSafeRelativePath(lightMapNames[i])) continue;
        std::string path = os::joinPath("textures", lightMapNames[i]);
        if (FAILED(D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1,
                                                0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr,
                                                &lightMapTextures[i])))
            lightMapTextures[i] = nullptr;
    }
}

namespace {

// The three corner positions and texture coordinates of every face.
void faceCornersOf(const MeshBuffers& buffers, std::vector<Vec3>& corners,
                   std::vector<TexCoord>& coords) {
    // Undoes the indexing: a vertex shared by several faces is copied once per face, so that each
    // copy can carry its own face's light-map coordinates.
    corners.resize(buffers.faceCount * 3);
    coords.resize(buffers.faceCount * 3);
    for (size_t i = 0; i < buffers.faceCount * 3; ++i) {
        const MeshVertex& v = buffers.vertices[buffers.indices[i]];
        corners[i] = v.position;
        coords[i] = {v.u, v.v};
    }
}

} // namespace

// Leaves vertexBuffer null when the mesh has no faces or the creation fails; draw then does
// nothing.
void LevelMesh::buildVertexBuffer(IDirect3DDevice8* device) {
    std::vector<Vec3> corners;
    std::vector<TexCoord> coords;
    {
        MeshBuffers buffers(mesh->d3dMesh, D3DLOCK_READONLY);
        faceCornersOf(buffers, corners, coords);
        faceCount = static_cast<DWORD>(buffers.faceCount);
    }
    // Light-map coordinates from the faces of the light-map mesh with the
    // same corners; faces without a match get (0, 0).
    std::vector<TexCoord> lightMapCoords;
    {
        Mesh lightMapMesh;
        lightMapMesh.init();
        lightMapMesh.load(lightMapMeshName);
        std::vector<Vec3> sourceCorners;
        std::vector<TexCoord> sourceCoords;
        // Declared after lightMapMesh and so destroyed before it, while the mesh it was made from
        // still exists.
        MeshBuffers buffers(lightMapMesh.d3dMesh, D3DLOCK_READONLY);
        faceCornersOf(buffers, sourceCorners, sourceCoords);
        // Compares corners as they stand in the two meshes. Scaling comes afterwards, since only
        // the scenery's corners are scaled and any scale other than 1 would spoil the match.
        matchFaceCoordinates(corners, sourceCorners, sourceCoords, lightMapCoords);
    }

    const Vec3& s = mesh->scale;
    faceCorners = corners;
    for (Vec3& c : faceCorners)
        c.scaleComponents(s.x, s.y, s.z);
    std::vector<LevelVertex> vertices(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec3& p = faceCorners[i];
        vertices[i] = {p.x,
                       p.y,
                       p.z,
                       0xFFFFFFFF,
                       coords[i][0],
                       coords[i][1],
                       lightMapCoords[i][0],
                       lightMapCoords[i][1]};
    }

    if (vertexBuffer) vertexBuffer->Release();
    vertexBuffer = nullptr;
    if (vertices.empty()) return;
    UINT bytes = static_cast<UINT>(vertices.size() * sizeof(LevelVertex));
    if (FAILED(device->CreateVertexBuffer(bytes, 0, LEVEL_VERTEX_FVF, D3DPOOL_SYSTEMMEM,
                                          &vertexBuffer)))
        vertexBuffer = nullptr;
    BYTE* data = nullptr;
    if (vertexBuffer && SUCCEEDED(vertexBuffer->Lock(0, bytes, &data, 0))) {
        std::copy(vertices.begin(), vertices.end(), reinterpret_cast<LevelVertex*>(data));
        vertexBuffer->Unlock();
    }
}

void LevelMesh::restore() {
    IDirect3DDevice8* device = appContext().device;
    mesh.reset();
    loadMesh();
    faceCorners.clear();
    buildVertexBuffer(device);
    // The names stay, so loadLightMaps can fill the same slots again.
    for (IDirect3DTexture8*& texture : lightMapTextures)
        releaseTexture(texture);
    loadLightMaps(device);
}

// Can run twice, as it does when the destructor follows an explicit call: the null pointers and
// empty lists leave nothing to release again. The light-map names go too, so a later restore would
// bring back no light map; load sets them anew.
void LevelMesh::release() {
    mesh.reset();
    faceCorners.clear();
    if (vertexBuffer) vertexBuffer->Release();
    vertexBuffer = nullptr;
    for (IDirect3DTexture8*& texture : lightMapTextures)
        releaseTexture(texture);
    lightMapTextures.clear();
    lightMapNames.clear();
}

void LevelMesh::draw(IDirect3DDevice8* device) {
    if (!mesh || !vertexBuffer) return;
    resetWorldTransform(device);
    device->SetVertexShader(LEVEL_VERTEX_FVF);
    device->SetStreamSource(0, vertexBuffer, sizeof(LevelVertex));
    // Only the first light map is bound.
    device->SetTexture(1, lightMapTextures.empty() ? nullptr : lightMapTextures[0]);

    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    setTextureAddress(device, D3DTADDRESS_CLAMP);

    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    // Multiplies the colour from stage 0 by the light map: 0.8 under a texel of 0.5 becomes 0.4.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    setStageFilters(device, 1, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR);

    device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    device->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
    device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
    device->SetRenderState(D3DRS_COLORVERTEX, TRUE);

    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    // With lighting off and every vertex white, this leaves the texture's colour unchanged.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    setStageFilters(device, 0, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR);

    for (size_t r = 0; r < visibleFaces.size() && r < attributeRanges.size(); ++r) {
        const std::vector<uint32_t>& faces = visibleFaces[r];
        if (faces.empty()) continue;
        // The range's material is its attribute id.
        DWORD material = attributeRanges[r].AttribId;
        // A material number beyond alphaModes counts as not alpha-tested, and one beyond textures
        // is drawn with no texture.
        bool tested = material < mesh->alphaModes.size() && mesh->alphaModes[material] == 1;
        if (tested) {
            setAlphaTested(device);
        } else {
            // Set for each plain range, because the range before it may have been an alpha-tested
            // one.
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        }
        bindTextureAlways(device,
                          material < mesh->textures.size() ? mesh->textures[material] : nullptr);
        // Faces in a row of the list go out in one draw.
        for (size_t i = 0; i < faces.size();) {
            // For faces 4, 5, 6, 9 the first draw starts at vertex 12 with three triangles and the
            // second at vertex 27 with one. The ascending order of the list is what makes such
            // runs long.
            size_t run = 1;
            while (i + run < faces.size() && faces[i + run] == faces[i] + run)
                ++run;
            device->DrawPrimitive(D3DPT_TRIANGLELIST, 3 * faces[i], static_cast<UINT>(run));
            i += run;
        }
    }

    device->SetVertexShader(COLOURED_VERTEX_FVF);
    // Lighting was switched off above; without this, whatever is drawn next would inherit that.
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    disableStageOne(device);
}
