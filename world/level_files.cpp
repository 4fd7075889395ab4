// The readers of a level's text files (layouts in world/level_format.h).
#include <algorithm>

#include "base/fatal_exit.h"
#include "base/helpers.h"
#include "gfx/token_reader.h"
#include "platform/os/files.h"
#include "world/level_text.h"
#include "world/objects/teleporter_box_and_shadow.h"
#include "world/world.h"

using namespace level_format;

namespace {

Vec3 toVec3(const Triple& t) {
    return {t.x, t.y, t.z};
}

// Every whole record of a placement file, in file order. A missing file has none.
std::vector<Placement> readPlacements(const std::string& fileName, bool flipBook) {
    TokenReader reader;
    if (!fileExists(fileName.c_str()) || !reader.open(fileName)) return {};
    return parsePlacements(reader, flipBook);
}

// The scale, the bounds, the frame into the mesh and one soft light baked in.
void finishStaticModel(LevelObject& object, const Placement& p,
                       const std::vector<SoftLight>& softLights, int lightIndex) {
    // The axes are set even when no mesh was loaded. The object then stays in its list and can
    // still claim a grid cell by its position.
    object.frame.forward = toVec3(p.forward);
    object.frame.up = toVec3(p.up);
    object.frame.right = toVec3(p.right);
    if (object.meshes.empty()) return;
    Mesh& mesh = object.meshes.front();
    mesh.scale = toVec3(p.scale);
    mesh.computeBounds();
    // The frame is assigned whole, position included, so the caller must set the position before
    // this function runs.
    mesh.frame = object.frame;
    // With too few soft lights the mesh stays unbaked.
    if (static_cast<size_t>(lightIndex) < softLights.size())
        mesh.bakeSoftLights(softLights, lightIndex);
}

// One static model per record, lit by soft light `lightIndex`. (The order of
// position and model makes no difference to the result.)
void readStaticModels(ObjectList<LevelObject>& list, const std::string& fileName,
                      const std::vector<SoftLight>& softLights, int lightIndex) {
    // A record whose model has no mesh still adds an object, so the list grows by one for each
    // record read.
    for (const Placement& p : readPlacements(fileName, false)) {
        LevelObject* model = list.emplace();
        model->show();
        model->frame.position = toVec3(p.position);
        model->addModel(p.name);
        finishStaticModel(*model, p, softLights, lightIndex);
    }
}

// The level files are opened as "cfg//level%d.lev"; the player is shown the
// path with single slashes.
[[noreturn]] void refuseLevelGrid(const std::string& fileName) {
    std::string shown;
    for (char c : fileName)
        if (c != '/' || shown.empty() || shown.back() != '/') shown += c;
    exitOnMissingFile(FatalNotice::MessageBox, "Error read level file   " + shown);
}

} // namespace

void World::readSpeedConfig() {
    TokenReader reader;
    const std::string fileName = TUNING_FILE;
    if (fileExists(fileName.c_str()) && reader.open(fileName)) {
        parseTuningTable(reader, speedTable);
    } else {
        std::fill(std::begin(speedTable), std::end(speedTable), 0.0f);
        applyTuningBounds(speedTable);
    }
}

void World::readLevelGrid(const std::string& fileName) {
    TokenReader reader;
    // Parsing goes into a local grid, so rows, columns and cellCodes change only once the whole
    // file has been accepted.
    LevelGrid grid;
    // A level cannot run without its grid, so a missing or bad file ends the program here, whereas
    // the other readers carry on with nothing loaded.
    if (!fileExists(fileName.c_str()) || !reader.open(fileName) || !parseLevelGrid(reader, grid))
        refuseLevelGrid(fileName);
    rows = grid.rows;
    columns = grid.columns;
    // Copies all 60 x 60 codes, not just rows x columns, so a smaller level keeps no codes from a
    // larger one before it.
    std::copy(&grid.codes[0][0], &grid.codes[0][0] + GRID_SIZE * GRID_SIZE, &cellCodes[0][0]);
}

void World::readLights(const std::string& fileName) {
    // Cleared before the file check, so a missing file means no lights, not the old ones. Run this
    // before the wall and block readers, which bake these lights into their meshes.
    softLights.clear();
    TokenReader reader;
    if (!fileExists(fileName.c_str()) || !reader.open(fileName)) return;
    for (const SoftLightRecord& r : parseSoftLights(reader))
        softLights.emplace_back(r.x, r.y, r.z, r.red * 255, r.green * 255, r.blue * 255, 255.0f,
                                r.range);
}

void World::readPlacementFile(const std::string& fileName) {
    // Index 1 is the second soft light, so walls are baked only when the light file has at least
    // two records.
    readStaticModels(wallModels, fileName, softLights, 1);
}

void World::readBlocks(const std::string& fileName) {
    readStaticModels(blockModels, fileName, softLights, 1);
    // Goes over the whole list, not only the blocks just read, so blockModels should be empty
    // before the call or earlier blocks get a second shadow.
    for (LevelObject* block : blockModels)
        addBlockShadow(*block);
}

void World::readBigBlocks(const std::string& fileName) {
    // Big blocks take the first soft light, so a single record is enough to bake them.
    readStaticModels(bigBlocks, fileName, softLights, 0);
}

void World::readAnimatedModels(const std::string& fileName) {
    for (const Placement& p : readPlacements(fileName, true)) {
        // Each flip book lives behind its own pointer, so its address stays the same when the
        // vector grows.
        animatedModels.push_back(std::make_unique<MxMesh>());
        MxMesh& flipBook = *animatedModels.back();
        flipBook.load(p.name);
        flipBook.frame.position = toVec3(p.position);
        flipBook.frame.forward = toVec3(p.forward);
        flipBook.frame.right = toVec3(p.right);
        flipBook.frame.up = toVec3(p.up);
        // The frame belongs to the flip book, but scale and bounds belong to its mesh, which may
        // be absent after load. The entry stays in the list either way.
        if (flipBook.mesh) {
            flipBook.mesh->scale = toVec3(p.scale);
            flipBook.mesh->computeBounds();
        }
    }
}

void World::loadTransparentWall() {
    const std::string name = levelFileName(INVISIBLE_WALL, currentLevel);
    // A level without this file simply has no such wall.
    if (!os::fileExists(os::joinPath(INVISIBLE_WALL_FOLDER, name))) return;
    MeshObject* wall = transparentWalls.emplace();
    wall->show();
    wall->addModel(name);
    // The wall has no placement record, so it stays at the origin and its position comes from the
    // mesh's own vertices.
    wall->frame.position.set(0, 0, 0);
    wall->syncMesh();
    if (!wall->meshes.empty()) wall->meshes.front().computeWorldBounds();
}
