/*
 * Writes fixed groups of Direct3D states to the device it is given, so that drawers share the same
 * values. Nothing is read back or remembered, so a put-back block writes set defaults and not what
 * was there before the draw. The larger blocks are built from the small depth, filter and
 * addressing helpers.
 */
#include "gfx/render_states.h"

void setAlphaTested(IDirect3DDevice8* device) {
    device->SetRenderState(D3DRS_ALPHAREF, ALPHA_TEST_REFERENCE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // The reference itself passes: alpha 34 is drawn, alpha 33 is dropped.
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // The two factors count only while D3DRS_ALPHABLENDENABLE is on, which this block leaves as it
    // finds it.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCALPHASAT);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

void setAlphaBlendFactors(IDirect3DDevice8* device) {
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    // A source alpha of 0.25 gives a quarter of the new colour plus three quarters of the old.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void setDepthTest(IDirect3DDevice8* device, DWORD enabled) {
    // Switched together because with writes alone off, nearer pixels already drawn would still
    // hide the draw.
    device->SetRenderState(D3DRS_ZWRITEENABLE, enabled);
    device->SetRenderState(D3DRS_ZENABLE, enabled);
}

void setStageFilters(IDirect3DDevice8* device, DWORD stage, DWORD mip, DWORD min, DWORD mag) {
    device->SetTextureStageState(stage, D3DTSS_MIPFILTER, mip);
    device->SetTextureStageState(stage, D3DTSS_MINFILTER, min);
    device->SetTextureStageState(stage, D3DTSS_MAGFILTER, mag);
}

void setTextureAddress(IDirect3DDevice8* device, DWORD mode) {
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, mode);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, mode);
}

void putBackMeshDefaults(IDirect3DDevice8* device) {
    device->SetRenderState(D3DRS_DITHERENABLE, FALSE);
    // MxMesh::render sets the addressing from its mesh; without this line the next drawer would
    // inherit that mode.
    setTextureAddress(device, D3DTADDRESS_WRAP);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void setScreenStates(IDirect3DDevice8* device) {
    setDepthTest(device, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

void putBackScreenDefaults(IDirect3DDevice8* device) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // Lighting and fog stay off after a screen draw, so a lit or fogged draw has to turn them on,
    // as MxMesh::render does.
    setDepthTest(device, TRUE);
}

void disableStageOne(IDirect3DDevice8* device) {
    device->SetTexture(1, nullptr);
    // In Direct3D a disabled colour operation ends the chain, so later stages do not count either.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    setStageFilters(device, 1, D3DTEXF_NONE, D3DTEXF_NONE, D3DTEXF_NONE);
}
