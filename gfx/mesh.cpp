#include "gfx/mesh.h"

#include "base/app_context.h"
#include "base/fatal_exit.h"
#include "gfx/mesh_geometry.h"
#include "gfx/render_states.h"
#include "gfx/texture_cache.h"
#include "platform/os/files.h"

constinit std::vector<Mesh> meshCache;

// Runs when the last shared_ptr lets go. The raw pointers copied into Mesh objects hold no
// reference of their own, so they must not be used without the matching `resources`.
MeshResources::~MeshResources() {
    for (IDirect3DTexture8*& texture : textures)
        releaseTexture(texture);
    if (d3dMesh) d3dMesh->Release();
    if (materialBuffer) materialBuffer->Release();
}

// A null mesh gives an unlocked object, which drawRanges relies on. The counts stay 0 unless both
// locks succeed, so a loop over them does nothing after a half failure.
MeshBuffers::MeshBuffers(ID3DXMesh* mesh, DWORD flags) : mesh_(mesh) {
    if (!mesh) return;
    BYTE* v = nullptr;
    BYTE* i = nullptr;
    if (SUCCEEDED(mesh->LockVertexBuffer(flags, &v))) vertices = reinterpret_cast<MeshVertex*>(v);
    if (SUCCEEDED(mesh->LockIndexBuffer(flags, &i))) indices = reinterpret_cast<uint16_t*>(i);
    if (locked()) {
        vertexCount = mesh->GetNumVertices();
        faceCount = mesh->GetNumFaces();
    }
}

// Each buffer is unlocked only if its own lock succeeded, which covers the case where one of the
// two failed.
MeshBuffers::~MeshBuffers() {
    if (vertices) mesh_->UnlockVertexBuffer();
    if (indices) mesh_->UnlockIndexBuffer();
}

int findCachedMesh(const std::string& name) {
    for (size_t i = 0; i < meshCache.size(); ++i)
        if (meshCache[i].name == name) return static_cast<int>(i);
    // The size doubles as "not found" and as the index the next push_back will fill; load uses it
    // both ways.
    return static_cast<int>(meshCache.size());
}

void releaseMeshCache() {
    for (Mesh& record : meshCache)
        record.release();
    meshCache.clear();
}

// Puts the shared objects, scale and drawing flags back to their starting values. The frame, name,
// bounds and attribute ranges are not touched.
void Mesh::init() {
    resources.reset();
    d3dMesh = nullptr;
    materials.clear();
    textures.clear();
    materialCount = 0;
    materialBuffer = nullptr;
    scale.set(1, 1, 1);
    worldVertices.clear();
    visible = 1;
    lit = 1;
    opacity = 1.0f;
    addressMode = D3DTADDRESS_WRAP;
    hasBaked = 0;
}

void Mesh::load(const std::string& fileName) {
    load("xfiles", fileName);
}

void Mesh::load(const std::string& folder, const std::string& fileName) {
    std::string key = fileName; // the cache may move while it grows
    // The name alone is the key; the folder matters only when the file is first read. With 3
    // records and no match slot is 3, and the record pushed below lands at index 3, so the lookup
    // after the branch works in both cases.
    int slot = findCachedMesh(key);
    if (slot >= static_cast<int>(meshCache.size())) {
        Mesh record;
        record.init();
        record.loadFile(folder, key);
        meshCache.push_back(std::move(record));
    }
    const Mesh& record = meshCache[slot];
    resources = record.resources;
    d3dMesh = record.d3dMesh;
    materials = record.materials;
    textures = record.textures;
    materialCount = record.materialCount;
    materialBuffer = record.materialBuffer;
    name = key;
    alphaModes = record.alphaModes;
    attributeRanges = record.attributeRanges;
    attributeRangeCount = record.attributeRangeCount;
}

void Mesh::loadFile(const std::string& folder, const std::string& fileName) {
    name = fileName;
    IDirect3DDevice8* device = appContext().device;
    std::string path = os::joinPath(folder, fileName);
    auto owned = std::make_shared<MeshResources>();
    if (!os::isSafeRelativePath(fileName) ||
        FAILED(D3DXLoadMeshFromX(path.c_str(), D3DXMESH_MANAGED, device, nullptr,
                                 &owned->materialBuffer, &materialCount, &owned->d3dMesh)) ||
        !owned->d3dMesh)
        exitOnMissingFile(FatalNotice::MessageBox, "Error read X file   " + fileName);
    resources = owned;
    d3dMesh = owned->d3dMesh;
    materialBuffer = owned->materialBuffer;

    const D3DXMATERIAL* records =
        materialBuffer ? static_cast<const D3DXMATERIAL*>(materialBuffer->GetBufferPointer())
                       : nullptr;
    if (!records) materialCount = 0;
    materials.resize(materialCount);
    owned->textures.assign(materialCount, nullptr);
    alphaModes.assign(materialCount, 0);
    for (DWORD i = 0; i < materialCount; ++i) {
        materials[i] = records[i].MatD3D;
        materials[i].Ambient = materials[i].Diffuse;
        const char* texture = records[i].pTextureFilename;
        if (!texture || !*texture) continue;
        alphaModes[i] = alphaModeForTexture(texture);
        if (!os::isSafeRelativePath(texture)) continue;
        // Alpha-tested textures keep their alpha and one level; plain ones
        // get a full mip chain.
        bool tested = alphaModes[i] == 1;
        std::string texturePath = os::joinPath(folder, texture);
        if (FAILED(D3DXCreateTextureFromFileExA(
                device, texturePath.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, tested ? 1 : 0, 0,
                tested ? D3DFMT_A8R8G8B8 : D3DFMT_R5G6B5, D3DPOOL_MANAGED, D3DX_DEFAULT,
                D3DX_DEFAULT, 0, nullptr, nullptr, &owned->textures[i])))
            owned->textures[i] = nullptr;
    }
    textures = owned->textures;

    d3dMesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr);
    {
        MeshBuffers buffers(d3dMesh);
        if (buffers.locked())
            swapMeshAxes(buffers.vertices, buffers.vertexCount, buffers.indices, buffers.faceCount);
    }
    D3DXComputeNormals(d3dMesh, nullptr);
    {
        MeshBuffers buffers(d3dMesh);
        if (buffers.locked()) smoothNormals(buffers.vertices, buffers.vertexCount);
    }
    DWORD size = 0;
    d3dMesh->GetAttributeTable(nullptr, &size);
    attributeRanges.resize(size);
    if (size > 0) d3dMesh->GetAttributeTable(attributeRanges.data(), &size);
    attributeRangeCount = size;
    worldVertices.clear();
    computeBounds();
}

const D3DXATTRIBUTERANGE* Mesh::rangeOfMaterial(DWORD material) const {
    // Searched by AttribId because table position is not the material number: if material 1 of
    // three has no faces, the table can hold just 0 and 2.
    for (DWORD i = 0; i < attributeRangeCount && i < attributeRanges.size(); ++i)
        if (attributeRanges[i].AttribId == material) return &attributeRanges[i];
    return nullptr;
}

void Mesh::setExtent(const Vec3& min, const Vec3& max, float radius_) {
    boundsMin = min;
    boundsMax = max;
    bounds.set(min, max, (min + max) * 0.5f);
    radius = radius_;
}

// Measured in mesh space with the current scale, so call it again after changing the scale. If the
// lock fails the earlier bounds stay.
void Mesh::computeBounds() {
    MeshBuffers buffers(d3dMesh, D3DLOCK_READONLY);
    if (!buffers.locked()) return;
    MeshExtent e = measureExtent(buffers.vertices, buffers.vertexCount, scale, Vec3());
    setExtent(e.min, e.max, e.radius);
}

// Takes a snapshot at the current scale and frame. After the mesh moves it must be called again,
// since intersectSegmentWithMesh rebuilds the copy only when it is empty.
void Mesh::updateWorldVertices() {
    MeshBuffers buffers(d3dMesh, D3DLOCK_READONLY);
    if (!buffers.locked()) return;
    toWorldSpace(buffers.vertices, buffers.vertexCount, scale, frame, worldVertices);
}

void Mesh::computeWorldBounds() {
    updateWorldVertices();
    // The scale is 1 here because the world copy already contains it; passing `scale` would apply
    // it twice.
    MeshExtent e =
        measureExtent(worldVertices.data(), worldVertices.size(), Vec3(1, 1, 1), frame.position);
    setExtent(e.min, e.max, e.radius);
}

void Mesh::bakeSoftLights(const std::vector<SoftLight>& softLights, int lightIndex) {
    if (lightIndex < 0 || lightIndex >= static_cast<int>(softLights.size())) return;
    MeshBuffers buffers(d3dMesh, D3DLOCK_READONLY);
    if (!buffers.locked()) return;
    // Fills the copy from the buffers already locked here instead of calling updateWorldVertices,
    // which would lock them again.
    toWorldSpace(buffers.vertices, buffers.vertexCount, scale, frame, worldVertices);
    bakeVertexColours(buffers.vertices, worldVertices, buffers.indices, buffers.faceCount,
                      softLights[lightIndex], bakedVertexBuffer);
    // From now on render takes the baked path. The colours belong to the placement at this moment
    // and do not change when the mesh moves; another bake replaces them.
    hasBaked = 1;
    // The world copy was only scratch space, so its memory is given back; a later hit test builds
    // it anew.
    worldVertices.clear();
    worldVertices.shrink_to_fit();
}

bool intersectSegmentWithMesh(const Vec3& reference, Mesh& mesh, const Vec3& start, const Vec3& end,
                              Vec3& hit) {
    if (mesh.worldVertices.empty()) mesh.updateWorldVertices();
    MeshBuffers buffers(mesh.d3dMesh, D3DLOCK_READONLY);
    // The indices refer to the mesh's vertices, so a world copy shorter than the mesh would be
    // read past its end.
    if (!buffers.locked() || mesh.worldVertices.size() < buffers.vertexCount) return false;
    return nearestSegmentHit(reference, mesh.worldVertices.data(), buffers.indices,
                             buffers.faceCount, start, end, hit);
}

void Mesh::setWorldTransform(IDirect3DDevice8* device) const {
    D3DXVECTOR3 eye(0, 0, 0);
    D3DXVECTOR3 at(frame.forward.x, frame.forward.y, frame.forward.z);
    D3DXVECTOR3 up(frame.up.x, frame.up.y, frame.up.z);
    D3DXMATRIX view, turn, scaling, translation, scaled, world;
    // Looking from the origin along the forward axis gives the inverse of the object's turn, so
    // inverting it yields the turn itself. Forward and up must not be parallel, or the look-at has
    // no side axis.
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixInverse(&turn, nullptr, &view);
    D3DXMatrixScaling(&scaling, scale.x, scale.y, scale.z);
    D3DXMatrixTranslation(&translation, frame.position.x, frame.position.y, frame.position.z);
    // Direct3D multiplies row vectors, so the leftmost matrix acts first. Unturned, x = 1 with
    // scale 2 and position 10 becomes 2 and then 12; translating first would give 22.
    D3DXMatrixMultiply(&scaled, &scaling, &turn);
    D3DXMatrixMultiply(&world, &scaled, &translation);
    device->SetTransform(D3DTS_WORLD, &world);
}

void Mesh::drawRanges(IDirect3DDevice8* device, bool baked) {
    // Only the baked path needs the indices in memory; otherwise a null mesh leaves the buffers
    // unlocked for DrawSubset. The lock lasts for the whole loop because each baked draw reads
    // from it.
    MeshBuffers buffers(baked ? d3dMesh : nullptr, D3DLOCK_READONLY);
    if (baked && (!buffers.locked() || bakedVertexBuffer.size() < buffers.vertexCount)) return;
    for (DWORD i = 0; i < materialCount; ++i) {
        // Material i is drawn with the faces whose attribute id is i.
        const D3DXATTRIBUTERANGE* range = rangeOfMaterial(i);
        if (!range || range->FaceCount == 0) continue;
        bindCurrentTexture(device, i < textures.size() ? textures[i] : nullptr);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        // Blending is reset for each range, so a range drawn earlier cannot pass its state on.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        if (baked) device->SetRenderState(D3DRS_LIGHTING, FALSE);
        if (i >= alphaModes.size() || alphaModes[i] == 0) {
            if (opacity < 1.0f) device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            if (!baked) device->SetRenderState(D3DRS_LIGHTING, TRUE);
            device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
            setTextureAddress(device, static_cast<DWORD>(addressMode));
            setAlphaBlendFactors(device);
        } else {
            // Alpha-tested ranges are drawn without lighting, and clamping keeps the opposite edge
            // of the texture from bleeding in at the border.
            device->SetRenderState(D3DRS_LIGHTING, FALSE);
            setAlphaTested(device);
            setTextureAddress(device, D3DTADDRESS_CLAMP);
        }
        if (baked) {
            device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
            device->SetRenderState(D3DRS_COLORVERTEX, TRUE);
            device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
            // Three indices make a face, so a range with FaceStart 4 begins at index 12. The
            // indices count from the start of the mesh, hence the full vertex count and a minimum
            // index of 0.
            device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0,
                                           static_cast<UINT>(buffers.vertexCount), range->FaceCount,
                                           buffers.indices + 3 * range->FaceStart, D3DFMT_INDEX16,
                                           bakedVertexBuffer.data(), sizeof(ColouredVertex));
        } else {
            // Must come after the plain branch above, which switches lighting on.
            if (!lit) device->SetRenderState(D3DRS_LIGHTING, FALSE);
            device->SetVertexShader(MESH_VERTEX_FVF);
            d3dMesh->DrawSubset(i);
        }
    }
    // Device state outlives this call, so the stage and alpha settings changed here are put back
    // for whatever is drawn next.
    putBackMeshDefaults(device);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
}

bool Mesh::drawBaked() {
    if (!hasBaked) return false;
    if (!visible || !d3dMesh) return true;
    IDirect3DDevice8* device = appContext().device;
    setWorldTransform(device);
    device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    device->SetVertexShader(COLOURED_VERTEX_FVF);
    drawRanges(device, true);
    device->SetRenderState(D3DRS_COLORVERTEX, FALSE);
    return true;
}

void Mesh::render() {
    if (drawBaked()) return;
    if (!visible || !d3dMesh) return;
    IDirect3DDevice8* device = appContext().device;
    setWorldTransform(device);
    setStageFilters(device, 0, D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
    device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    drawRanges(device, false);
}

// Drops only this Mesh's share of the objects. hasBaked and the baked colours stay, but nothing is
// drawn while d3dMesh is null.
void Mesh::release() {
    resources.reset();
    textures.clear();
    materials.clear();
    d3dMesh = nullptr;
    materialBuffer = nullptr;
    materialCount = 0;
    attributeRanges.clear();
    attributeRangeCount = 0;
    worldVertices.clear();
}
