/*
 * Draws a posed model through Direct3D. draw builds the world matrix from the placement and scale,
 * computes bones and lighting once, then selects and draws each body part in turn. drawBodyPart
 * poses the vertices on the processor and appends one mesh after another to the model's own
 * buffers, with shared corners where the index buffer allows it. The pose lies in scratch shared
 * by all models, so no other model may be posed until the last part is drawn.
 */
#include <cstring>

#include "gfx/model.h"
#include "gfx/render_states.h"
#include "gfx/texture_cache.h"
#include "platform/gpu/d3dx8.h"

void Model::drawIfEnabled(IDirect3DDevice8* device) {
    if (enabled && vertexBuffer) draw(device);
}

void Model::draw(IDirect3DDevice8* device) {
    // Model files are z-up and x-forward: turn them onto the placement's axes.
    ObjectFrame f = placement;
    Vec3 axis = f.right;
    f.rotate(axis, 1.57f);
    // The second turn uses the forward axis as the first turn left it, so the two cannot change
    // places.
    axis = f.forward;
    f.rotate(axis, 1.57f);

    D3DXMATRIX r;
    const Vec3* rows[3] = {&f.right, &f.up, &f.forward};
    for (int i = 0; i < 3; ++i) {
        r.m[i][0] = rows[i]->x;
        r.m[i][1] = rows[i]->y;
        r.m[i][2] = rows[i]->z;
        r.m[i][3] = 0;
    }
    r.m[3][0] = f.position.x;
    r.m[3][1] = f.position.y;
    r.m[3][2] = f.position.z;
    r.m[3][3] = 1;
    D3DXMATRIX s, world;
    D3DXMatrixScaling(&s, scale.x, scale.y, scale.z);
    // Direct3D multiplies row vectors from the left, so the scale acts first, along the model's
    // own axes, and leaves the position unscaled.
    D3DXMatrixMultiply(&world, &s, &r);
    device->SetTransform(D3DTS_WORLD, &world);

    if (!tables || tables->bodyParts.empty()) return;
    computeBoneMatrices();
    prepareLighting();
    for (size_t j = 0; j < tables->bodyParts.size(); ++j) {
        selectBodyPartMesh(static_cast<int>(j));
        drawBodyPart(device);
    }
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
}

void Model::drawBodyPart(IDirect3DDevice8* device) {
    if (!bodyPartModel || !vertexBuffer) return;
    poseBodyPart();

    // The vertices arrive already lit; their colour is multiplied with the texture by the stage
    // states below.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    setDepthTest(device, TRUE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);

    UINT bytes = static_cast<UINT>(vertexBufferTriangles()) * 3 * sizeof(ModelVertex);
    // Both run on across the meshes of one body part, first in vertices and firstIndex in indices,
    // so no mesh overwrites the one before it.
    int first = 0, firstIndex = 0;
    for (size_t m = 0; m < bodyPartModel->meshes.size(); ++m) {
        BYTE* data = nullptr;
        if (FAILED(vertexBuffer->Lock(0, bytes, &data, 0)) || !data) break;
        auto* vertices = reinterpret_cast<ModelVertex*>(data) + first;
        int vertexCount = 0, count = 0;
        if (indexBuffer)
            count = writeMeshIndexed(static_cast<int>(m), vertices, vertexCount, modelIndexScratch);
        // A 16-bit index reaches 0x10000 vertices. A larger mesh is written again from the same
        // place as a plain list.
        bool indexed = count > 0 && vertexCount <= 0x10000;
        if (!indexed) {
            count = writeMeshTriangles(static_cast<int>(m), vertices);
            vertexCount = 3 * count;
        }
        vertexBuffer->Unlock();
        device->SetVertexShader(MODEL_VERTEX_FORMAT);
        device->SetStreamSource(0, vertexBuffer.get(), sizeof(ModelVertex));
        const ModelMesh& mesh = bodyPartModel->meshes[m];
        bindTextureAlways(device, modelSkin(meshTexture(*tables, mesh, textureFamily())));
        if (indexed) {
            // Strip and fan corners are shared by their triangles.
            BYTE* out = nullptr;
            UINT indexBytes = static_cast<UINT>(modelIndexScratch.size() * sizeof(uint16_t));
            if (FAILED(indexBuffer->Lock(static_cast<UINT>(firstIndex * sizeof(uint16_t)),
                                         indexBytes, &out, 0)) ||
                !out)
                break;
            std::memcpy(out, modelIndexScratch.data(), indexBytes);
            indexBuffer->Unlock();
            // The device adds this base to each index, so a mesh's indices count from its own
            // start: with first at 120, index 5 reads vertex 125.
            device->SetIndices(indexBuffer.get(), static_cast<UINT>(first));
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertexCount),
                                         static_cast<UINT>(firstIndex), static_cast<UINT>(count));
            firstIndex += 3 * count;
        } else if (count > 0) {
            device->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>(first),
                                  static_cast<UINT>(count));
        }
        first += vertexCount;
    }
    // Later drawing finds the format with normals set, not the one models use.
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
}
