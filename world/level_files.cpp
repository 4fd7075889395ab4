// The readers of a level's text files (layouts in world/level_format.h).
#include <algorithm>

#include "app/fatal_exit.h"
#include "app/helpers.h"
#include "gfx/token_reader.h"
#include "platform/os/files.h"
#include "world/objects/teleporter_box_and_shadow.h"
#include "world/world.h"

using namespace level_format;

namespace {

// Reads a whole placement record; false when the file ends inside one or a
// token is not what the record needs (the stream then stops).
bool readPlacement(TokenReader& reader, bool flipBook, Placement& out) {
    std::string name, endWord;
    float f[PLACEMENT_NUMBERS];
    if (!reader.readWord(name)) return false;
    for (float& value : f)
        if (!reader.readFloat(value)) return false;
    if (!reader.readWord(endWord)) return false;
    out = placementFromNumbers(name, f, flipBook);
    return true;
}

Vec3 toVec3(const Triple& t) {
    return {t.x, t.y, t.z};
}

// Every whole record of a placement file, in file order. A missing file has none.
std::vector<Placement> readPlacements(const std::string& fileName, bool flipBook) {
    std::vector<Placement> records;
    TokenReader reader;
    if (!fileExists(fileName.c_str()) || !reader.open(fileName)) return records;
    Placement record;
    while (reader.hasMore() && readPlacement(reader, flipBook, record))
        records.push_back(record);
    return records;
}

// The scale, the bounds, the frame into the mesh and one soft light baked in.
void finishStaticModel(LevelObject& object, const Placement& p,
                       const std::vector<SoftLight>& softLights, int lightIndex) {
    object.frame.forward = toVec3(p.forward);
    object.frame.up = toVec3(p.up);
    object.frame.right = toVec3(p.right);
    if (object.meshes.empty()) return;
    Mesh& mesh = object.meshes.front();
    mesh.scale = toVec3(p.scale);
    mesh.computeBounds();
    mesh.frame = object.frame;
    // With too few soft lights the mesh stays unbaked.
    if (static_cast<size_t>(lightIndex) < softLights.size())
        mesh.bakeSoftLights(softLights, lightIndex);
}

// One static model per record, lit by soft light `lightIndex`. (The order of
// position and model makes no difference to the result.)
void readStaticModels(ObjectList<LevelObject>& list, const std::string& fileName,
                      const std::vector<SoftLight>& softLights, int lightIndex) {
    for (const Placement& p : readPlacements(fileName, false)) {
        LevelObject* model = list.emplace();
        model->show();
        model->frame.position = toVec3(p.position);
        model->addModel(p.name);
        finishStaticModel(*model, p, softLights, lightIndex);
    }
}

[[noreturn]] void refuseLevelGrid(const std::string& fileName) {
    exitOnMissingFile(FatalNotice::MessageBox, "Error read level file   " + fileName);
}

} // namespace

void World::readSpeedConfig() {
    std::fill(std::begin(speedTable), std::end(speedTable), 0.0f);
    TokenReader reader;
    const std::string fileName = TUNING_FILE;
    if (fileExists(fileName.c_str()) && reader.open(fileName)) {
        for (int pair = 0; pair < TUNING_ENTRIES; ++pair) {
            std::string label;
            float value;
            if (!reader.readWord(label) || !reader.readFloat(value)) break;
            speedTable[tuningEntryOfPair(pair)] = value;
        }
    }
    // Values the game divides by never reach it as 0 or less.
    for (int entry = 0; entry < TUNING_ENTRIES; ++entry) {
        const float least = tuningMinimum(entry);
        if (least > 0 && speedTable[entry] <= 0) speedTable[entry] = least;
    }
}

void World::readLevelGrid(const std::string& fileName) {
    TokenReader reader;
    if (!fileExists(fileName.c_str()) || !reader.open(fileName)) refuseLevelGrid(fileName);
    int32_t r = 0, c = 0;
    if (!reader.readInt(r) || !reader.readInt(c) || !isValidGridSize(r, c))
        refuseLevelGrid(fileName);
    int32_t codes[GRID_SIZE][GRID_SIZE] = {};
    for (int index = 0; index < r * c; ++index) {
        int row, column;
        gridCellOfToken(index, r, c, row, column);
        if (!reader.readInt(codes[row][column])) refuseLevelGrid(fileName);
    }
    rows = r;
    columns = c;
    std::copy(&codes[0][0], &codes[0][0] + GRID_SIZE * GRID_SIZE, &cellCodes[0][0]);
}

void World::readLights(const std::string& fileName) {
    softLights.clear();
    TokenReader reader;
    if (!fileExists(fileName.c_str()) || !reader.open(fileName)) return;
    while (reader.hasMore()) {
        std::string word;
        float v[SOFT_LIGHT_NUMBERS];
        if (!reader.readWord(word)) break;
        bool whole = true;
        for (float& value : v)
            whole = whole && reader.readFloat(value);
        if (!whole) break; // a record cut short adds nothing
        softLights.emplace_back(v[0], v[1], v[2], v[3] * 255, v[4] * 255, v[5] * 255, 255.0f, v[6]);
    }
}

void World::readPlacementFile(const std::string& fileName) {
    readStaticModels(wallModels, fileName, softLights, 1);
}

void World::readBlocks(const std::string& fileName) {
    readStaticModels(blockModels, fileName, softLights, 1);
    for (LevelObject* block : blockModels)
        addBlockShadow(*block);
}

void World::readBigBlocks(const std::string& fileName) {
    readStaticModels(bigBlocks, fileName, softLights, 0);
}

void World::readAnimatedModels(const std::string& fileName) {
    for (const Placement& p : readPlacements(fileName, true)) {
        animatedModels.push_back(std::make_unique<MxMesh>());
        MxMesh& flipBook = *animatedModels.back();
        flipBook.load(p.name);
        flipBook.frame.position = toVec3(p.position);
        flipBook.frame.forward = toVec3(p.forward);
        flipBook.frame.right = toVec3(p.right);
        flipBook.frame.up = toVec3(p.up);
        if (flipBook.mesh) {
            flipBook.mesh->scale = toVec3(p.scale);
            flipBook.mesh->computeBounds();
        }
    }
}

void World::loadTransparentWall() {
    const std::string name = levelFileName(INVISIBLE_WALL, currentLevel);
    if (!os::fileExists(os::joinPath(INVISIBLE_WALL_FOLDER, name))) return;
    MeshObject* wall = transparentWalls.emplace();
    wall->show();
    wall->addModel(name);
    wall->frame.position.set(0, 0, 0);
    wall->syncMesh();
    if (!wall->meshes.empty()) wall->meshes.front().computeWorldBounds();
}
