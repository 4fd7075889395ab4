/*
 * Wraps the device calls around a frame and fills light and material records. beginScene comes
 * first, drawing follows, and endScene closes the scene before it is presented. The world
 * transform is not touched by beginScene, so resetWorldTransform is a separate step.
 */
#include "base/scene.h"

#include <cstring>

#include "base/app_context.h"
#include "platform/gpu/d3dx8.h"

void beginScene(IDirect3DDevice8* device, const ObjectFrame& cameraFrame) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff66aaee, 1.0f, 0);
    device->BeginScene();
    const Vec3& p = cameraFrame.position;
    // The look-at point lies one step along forward; forward must not be zero or parallel to up,
    // or the view has no defined orientation.
    Vec3 target = p + cameraFrame.forward;
    D3DXVECTOR3 eye(p.x, p.y, p.z);
    D3DXVECTOR3 at(target.x, target.y, target.z);
    D3DXVECTOR3 up(cameraFrame.up.x, cameraFrame.up.y, cameraFrame.up.z);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetRenderState(D3DRS_ZENABLE, 1);
}

HRESULT endScene(IDirect3DDevice8* device) {
    return device->EndScene();
}

// The device keeps the last world transform, so without this reset geometry given in world
// coordinates would be drawn with the previous object's placement.
void resetWorldTransform(IDirect3DDevice8* device) {
    if (!device) return;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
}

void resetWorldTransform() {
    resetWorldTransform(appContext().device);
}

void setupMaterial(D3DMATERIAL8& material, float r, float g, float b, float a) {
    // Leaves specular, emissive and power at 0, so no highlight or glow carries over.
    std::memset(&material, 0, sizeof material);
    material.Diffuse = {r, g, b, a};
    material.Ambient = {r, g, b, a};
}

void setupLight(D3DLIGHT8& light, D3DLIGHTTYPE type, float x, float y, float z) {
    std::memset(&light, 0, sizeof light);
    light.Type = type;
    light.Diffuse = {1, 1, 1, 0};
    light.Position = {x, y, z};
    D3DXVECTOR3 position(x, y, z), direction;
    // The direction points from the origin toward the position, not back at the origin.
    D3DXVec3Normalize(&direction, &position);
    light.Direction = direction;
    light.Range = 1000;
}
