#include "gfx/mx_mesh.h"

#include "base/app_context.h"
#include "base/fatal_exit.h"
#include "base/scene.h"
#include "gfx/render_states.h"
#include "gfx/texture_cache.h"
#include "gfx/token_reader.h"
#include "platform/os/files.h"

namespace {

// The flip-book's list and info files are essential: without them the
// process ends with exit code 1.
void openEssential(TokenReader& reader, const std::string& fileName) {
    const std::string path = os::joinPath("mx", fileName);
    if (!os::isSafeRelativePath(fileName) || !reader.open(path))
        exitOnMissingFile(FatalNotice::Silent, path);
}

} // namespace

MxMesh::~MxMesh() {
    // Inside a destructor this call reaches MxMesh's own release, even if a derived class
    // overrides it.
    release();
}

void MxMesh::reset() {
    // Stays in force when the info file gives no usable frame time; 0.05 is 20 images a second.
    frameTime = 0.05f;
    visible = 1;
    shown = 1;
    period = 5.0f;
    time = 0;
    currentImage = 0;
    blendMode = 0;
}

void MxMesh::load(const std::string& baseName) {
    reset();
    name = baseName;
    meshName = baseName + ".x";
    TokenReader list;
    openEssential(list, baseName + "_tex.mx");
    imageNames = readFlipBookImageNames(list);
    TokenReader info;
    openEssential(info, baseName + "_info.mx");
    readFlipBookInfo(info, blendMode, frameTime);
    loadMeshAndImages(appContext().device);
    mesh->frame.position.set(10000, 10000, 10000); // out of sight until the first advance
    mesh->computeBounds();
    mesh->scale.set(1, 1, 1);
    period = static_cast<float>(imageNames.size()) * frameTime;
}

void MxMesh::loadMeshAndImages(IDirect3DDevice8* device) {
    mesh = std::make_unique<Mesh>();
    mesh->init();
    mesh->load(os::joinPath("mx", "xfiles"), meshName);
    // One slot per name, failed images included, so an index means the same image in both vectors.
    images.assign(imageNames.size(), nullptr);
    for (size_t i = 0; i < imageNames.size(); ++i)
        if (FAILED(loadFolderTextureFile(device, os::joinPath("mx", "textures"), imageNames[i],
                                         &images[i])))
            images[i] = nullptr;
}

void MxMesh::restore() {
    release();
    loadMeshAndImages(appContext().device);
    mesh->computeBounds();
}

void MxMesh::release() {
    mesh.reset();
    // The vector keeps its length and holds nulls afterwards, so a second release finds nothing to
    // do.
    for (IDirect3DTexture8*& image : images)
        releaseTexture(image);
}

void MxMesh::advance(float dt) {
    if (mesh) mesh->frame = frame;
    // Null slots count as images too: one that failed to load keeps its turn and is drawn without
    // a texture.
    currentImage = advanceFlipBook(time, dt, period, frameTime, images.size());
}

void MxMesh::render(IDirect3DDevice8* device) {
    if (!visible || !mesh || !mesh->d3dMesh) return;
    mesh->setWorldTransform(device);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    // With an empty list 0 < 0 is false, so no texture is bound and images is not indexed.
    bindTextureAlways(device, currentImage < static_cast<int32_t>(images.size())
                                  ? images[currentImage]
                                  : nullptr);
    D3DMATERIAL8 material;
    setupMaterial(material, 0.85f, 0.85f, 0.85f, 1.0f);
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, mesh->opacity < 1.0f ? TRUE : FALSE);
    setStageFilters(device, 0, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    setTextureAddress(device, static_cast<DWORD>(mesh->addressMode));
    device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    device->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    // Modes 1 and 2 override parts of the setup above, so this has to follow it; other values keep
    // that setup.
    if (blendMode == 1 || blendMode == 2) {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        if (blendMode == 1) {
            device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
            setAlphaBlendFactors(device);
        } else {
            // Blending stays on in this mode as well, with the factors that setAlphaTested
            // chooses.
            setAlphaTested(device);
            device->SetRenderState(D3DRS_LIGHTING, FALSE);
        }
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    }
    device->SetVertexShader(MESH_VERTEX_FVF);
    mesh->d3dMesh->DrawSubset(0);

    resetWorldTransform(device);
    putBackMeshDefaults(device);
}
