// The world's two drawing passes over the cell window round the camera.
#include <algorithm>

#include "base/helpers.h"
#include "base/scene.h"
#include "world/objects/bonuses_and_effects.h"
#include "world/objects/bullets.h"
#include "world/objects/electric_barrier.h"
#include "world/objects/hero.h"
#include "world/objects/monsters.h"
#include "world/world.h"

namespace {

// An electric trap enters itself in wallGrid where it stands, and is drawn
// by the wall passes there; its objectGrid entry (its first cell) is skipped.
bool drawnByWallPasses(const LevelObject* object) {
    return object->kind == KIND_ELECTRIC_TRAP;
}

void setFilters(IDirect3DDevice8* device, DWORD mip, DWORD min, DWORD mag) {
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, mip);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, min);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, mag);
}

// Step 1 of the 3D pass, and where step 9 returns to.
void setSceneStates(IDirect3DDevice8* device) {
    setFilters(device, D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_NONE);
    device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    device->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

// Step 6: unlit, blended sprites.
void setSpriteStates(IDirect3DDevice8* device) {
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    setFilters(device, D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

void setAlphaBlendModulate(IDirect3DDevice8* device) {
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

template <class F> void forEachWindowCell(const CellWindow& w, F visit) {
    for (int32_t r = w.rowLo; r <= w.rowHi; ++r)
        for (int32_t c = w.columnLo; c <= w.columnHi; ++c)
            visit(r, c);
}

// Each propeller of the window's cells once, in window order.
std::vector<LevelObject*> windowPropellers(const World& world, const CellWindow& window) {
    std::vector<LevelObject*> found;
    forEachWindowCell(window, [&](int32_t r, int32_t c) {
        LevelObject* propeller = world.propellerGrid[r][c];
        if (propeller && std::find(found.begin(), found.end(), propeller) == found.end())
            found.push_back(propeller);
    });
    return found;
}

} // namespace

CellWindow World::cellWindow() const {
    CellWindow w;
    float rowOffset, columnOffset;
    worldToCell(camera.position + Vec3(0, 0, 30), w.centreRow, w.centreColumn, rowOffset,
                columnOffset);
    w.rowLo = std::max(0, w.centreRow - 8);
    w.rowHi = std::min(rows - 1, w.centreRow + 8);
    w.columnLo = std::max(0, w.centreColumn - 6);
    w.columnHi = std::min(columns - 1, w.centreColumn + 6);
    return w;
}

void World::draw3D(IDirect3DDevice8* device) {
    setSceneStates(device);
    levelMesh.draw(device);

    resetWorldTransform(device);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    setAlphaBlendModulate(device);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    drawStaticModels(device);

    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    if (!heroes.empty()) heroes.object(0)->render(device);
    drawMonsters(device);
    drawLevelObjects(device);

    setSpriteStates(device);
    resetWorldTransform(device);
    drawDots(device);

    setSpriteStates(device);
    setAlphaBlendModulate(device);
    for (auto& flipBook : animatedModels)
        flipBook->render(device);

    setSpriteStates(device);
    resetWorldTransform(device);
    if (!heroes.empty()) heroes.object(0)->renderSprites(camera, device);
    for (size_t i = 0; i < monsters.size(); ++i)
        monsters.object(i)->renderSprites(camera, device);
    drawShadows(device);
    for (size_t i = 0; i < bullets.size(); ++i)
        bullets.object(i)->renderSprites(camera, device);

    setSceneStates(device);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);

    if (isKeyDown('V'))
        for (size_t i = 0; i < transparentWalls.size(); ++i)
            transparentWalls.object(i)->render(device);
}

void World::draw2D(IDirect3DDevice8* device) {
    resetWorldTransform(device);
    drawBillboards(device);
    for (const auto* list : {&monsterEffects, &effects, &particles})
        for (size_t i = 0; i < list->size(); ++i)
            list->object(i)->renderSprites(camera, device);
    for (size_t i = 0; i < bonuses.size(); ++i)
        bonuses.object(i)->renderSprites(camera, device);
    drawHud(device);
    drawBossBar(device);
}

void World::drawStaticModels(IDirect3DDevice8* device) {
    const CellWindow window = cellWindow();
    forEachWindowCell(window, [&](int32_t r, int32_t c) {
        if (wallGrid[r][c]) wallGrid[r][c]->render(device);
    });
    forEachWindowCell(window, [&](int32_t r, int32_t c) {
        if (blockGrid[r][c]) blockGrid[r][c]->render(device);
    });
    for (LevelObject* block : bigBlocks)
        if (std::abs(block->row - window.centreRow) < 10 &&
            std::abs(block->column - window.centreColumn) < 10)
            block->render(device);
}

void World::drawMonsters(IDirect3DDevice8* device) {
    const CellWindow w = cellWindow();
    for (Monster* monster : monsters)
        if (monster->row >= w.rowLo - 1 && monster->row <= w.rowHi + 1 &&
            monster->column >= w.columnLo - 1 && monster->column <= w.columnHi + 1)
            monster->render(device);
}

void World::drawLevelObjects(IDirect3DDevice8* device) {
    const CellWindow window = cellWindow();
    forEachWindowCell(window, [&](int32_t r, int32_t c) {
        LevelObject* object = objectGrid[r][c];
        if (object && !drawnByWallPasses(object)) object->render(device);
    });
    forEachWindowCell(window, [&](int32_t r, int32_t c) {
        if (bonusGrid[r][c]) bonusGrid[r][c]->render(device);
    });
    for (LevelObject* propeller : windowPropellers(*this, window))
        propeller->render(device);
}

void World::drawDots(IDirect3DDevice8* device) {
    if (dotBillboard.empty() || dotBillboard.front()->effectSprites.empty()) return;
    Billboard& dot = *dotBillboard.front()->effectSprites.front();
    forEachWindowCell(cellWindow(), [&](int32_t r, int32_t c) {
        if (dotGrid[r][c] != 1) return;
        dot.frame.position = cellToWorld(r, c) + Vec3(0, 4, 0);
        dot.drawFacing(camera, device);
    });
}

void World::drawShadows(IDirect3DDevice8* device) {
    const CellWindow window = cellWindow();
    forEachWindowCell(window, [&](int32_t r, int32_t c) {
        if (wallGrid[r][c]) wallGrid[r][c]->renderShadowSprites(camera, device);
    });
    forEachWindowCell(window, [&](int32_t r, int32_t c) {
        if (blockGrid[r][c]) blockGrid[r][c]->renderShadowSprites(camera, device);
    });
}

void World::drawBillboards(IDirect3DDevice8* device) {
    const CellWindow window = cellWindow();
    forEachWindowCell(window, [&](int32_t r, int32_t c) {
        if (wallGrid[r][c]) {
            wallGrid[r][c]->renderEffectSprites(camera, device);
            wallGrid[r][c]->renderOverlaySprites(camera, device);
        }
    });
    forEachWindowCell(window, [&](int32_t r, int32_t c) {
        if (blockGrid[r][c]) blockGrid[r][c]->renderOverlaySprites(camera, device);
    });
    forEachWindowCell(window, [&](int32_t r, int32_t c) {
        LevelObject* object = objectGrid[r][c];
        if (object && !drawnByWallPasses(object)) object->renderSprites(camera, device);
    });
    for (LevelObject* propeller : windowPropellers(*this, window))
        propeller->renderSprites(camera, device);
    // The lightning balls wherever they are: the level objects of their kind,
    // in the order of World::lightningBalls.
    for (LevelObject* object : levelObjects)
        if (object->kind == KIND_LIGHTNING_BALL) object->renderSprites(camera, device);
    // Each barrier once, when a beam cell lies strictly inside the window.
    for (ElectroBlock* barrier : electroBlockPairs)
        for (const Vec3& cell : barrier->beamCells) {
            const auto r = static_cast<int32_t>(cell.x), c = static_cast<int32_t>(cell.z);
            if (r > window.rowLo && r < window.rowHi && c > window.columnLo &&
                c < window.columnHi) {
                barrier->renderSprites(camera, device);
                break;
            }
        }
}

bool World::clipSegmentToWalls(Vec3& target, const Vec3& from) const {
    if (transparentWalls.empty() || transparentWalls.object(0)->meshes.empty()) return false;
    Vec3 hit;
    if (!intersectSegmentWithMesh(from, transparentWalls.object(0)->meshes.front(), from, target,
                                  hit))
        return false;
    Vec3 back = from - hit;
    back.normalize();
    target = hit + back * 0.2f;
    return true;
}
