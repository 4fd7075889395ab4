// Small helpers that talk to the device around a frame: clearing and
// beginning the scene from the camera, ending it, the world transform, and
// filling material and light records.
#pragma once

#include "base/object_frame.h"
#include "platform/gpu/d3d8.h"

// Clears target and depth to 0xff66aaee and 1.0, begins the scene, sets the
// view from the frame (eye at its position, looking along forward, up its up)
// and switches the depth test on.
void beginScene(IDirect3DDevice8* device, const ObjectFrame& cameraFrame);
HRESULT endScene(IDirect3DDevice8* device);
// The identity world transform on the device; nothing without one.
void resetWorldTransform(IDirect3DDevice8* device);
// The same on the application's device.
void resetWorldTransform();
// Zeroed, then diffuse and ambient both (r, g, b, a).
void setupMaterial(D3DMATERIAL8& material, float r, float g, float b, float a);
// Zeroed, then the type, white diffuse with alpha 0, position (x, y, z),
// direction (x, y, z) normalised and range 1000.
void setupLight(D3DLIGHT8& light, D3DLIGHTTYPE type, float x, float y, float z);
