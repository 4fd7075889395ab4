// Render-state blocks that drawers share. The device keeps every state until
// it is set again: each drawer sets the states it needs, usually through these
// blocks, and puts some of them back afterwards.
#pragma once

#include "platform/gpu/d3d8.h"

// The alpha-test reference; the device compares the low 8 bits (34).
constexpr DWORD ALPHA_TEST_REFERENCE = 0x22222222;

// Alpha-tested drawing of cut-out textures: a pixel whose alpha is below the
// reference is dropped; the blend factors are DESTALPHA and SRCALPHASAT.
// Stage 0 takes its alpha from the texture alone.
void setAlphaTested(IDirect3DDevice8* device);

// Blend factors SRCALPHA and INVSRCALPHA: the source over what is drawn.
// Leaves D3DRS_ALPHABLENDENABLE to the caller.
void setAlphaBlendFactors(IDirect3DDevice8* device);

// Both D3DRS_ZENABLE and D3DRS_ZWRITEENABLE.
void setDepthTest(IDirect3DDevice8* device, DWORD enabled);

// The mip, minification and magnification filters of one stage.
void setStageFilters(IDirect3DDevice8* device, DWORD stage, DWORD mip, DWORD min, DWORD mag);

// D3DTSS_ADDRESSU and D3DTSS_ADDRESSV of stage 0.
void setTextureAddress(IDirect3DDevice8* device, DWORD mode);

// What a mesh or flip-book draw puts back after itself: dithering and alpha
// blending off, stage 0 addressing WRAP, its second colour argument DIFFUSE.
void putBackMeshDefaults(IDirect3DDevice8* device);

// Drawing on the screen (quads, text, interface elements): depth test and
// writes, lighting and fog off; stage 0 colour and alpha MODULATE. Blending
// and filters are the caller's.
void setScreenStates(IDirect3DDevice8* device);

// What a screen draw puts back after itself: alpha blending off, depth test
// and writes on.
void putBackScreenDefaults(IDirect3DDevice8* device);

// Stage 1 off: no texture, colour and alpha DISABLE, no filters.
void disableStageOne(IDirect3DDevice8* device);
