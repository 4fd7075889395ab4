#include "world/objects/cycle_traps.h"

#include "base/helpers.h"
#include "data/options.h"
#include "world/objects/hero.h"
#include "world/world.h"

using namespace level_format;

namespace {

constexpr float PI = 3.1415927f;

// Kill radius of the thorns, the doors and the sliding thorns.
constexpr float CELL_TRAP_RADIUS = 6.0f;

// Needs setCycleTimer() to have run, since front() on an empty list is undefined.
const Timer& cycleOf(const LevelObject& trap) {
    return trap.timers.front();
}

// Kills in the last part of the closing (p/4 < r <= 0.4 p) and holds the
// cell shut (code 1) from the moment the parts meet until they have opened
// 60 % of the way (p/10 < r <= p/4); otherwise the cell is free floor.
void checkClosingCell(const LevelObject& trap) {
    // With p = 4, the kill phase is r from 1.6 down to 1, and the cell is a wall from r = 1 down
    // to 0.4. The kill phase ends exactly where the wall begins.
    const float r = cycleOf(trap).remaining, p = cycleOf(trap).period;
    applyTrapKillRule(trap.row, trap.column, CELL_TRAP_RADIUS, p / 4 < r && r <= 0.4f * p);
    if (!world.isInGrid(trap.row, trap.column)) return;
    // Written on every update, so a code that something else puts in this cell lasts only until
    // the next one.
    world.cellCodes[trap.row][trap.column] = (p / 10 < r && r <= p / 4) ? code::WALL : code::FREE;
}

// How far each part stands from the centre: `open` in the first half of the
// cycle, closing during the third quarter, opening during the last. Without
// a period the parts stay open.
float closingOffset(const LevelObject& trap, float open) {
    const float r = cycleOf(trap).remaining, p = cycleOf(trap).period;
    const float rate = open * 4; // 18 for the doors' 4.5, 30 for the thorns' 7.5
    // With p = 4 and open = 4.5: r = 2 gives 4.5, r = 1.5 gives 2.25, r = 1 gives 0, and r = 0.5
    // is back at 2.25. The two formulas agree at p / 4, so the parts do not jump.
    if (p <= 0 || r >= p / 2 || r <= 0) return open;
    if (r > p / 4) return rate * (r - p / 4) / p;
    return open - rate * r / p;
}

// Parts `first` and `second` at the object's position, moved by -d and +d
// along world x or z.
void placePair(LevelObject& trap, Mesh& first, Mesh& second, float d, bool alongX) {
    const Vec3 axis = alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
    first.frame.position = trap.frame.position - axis * d;
    second.frame.position = trap.frame.position + axis * d;
}

} // namespace

float tuningByDifficulty(int base) {
    const int d = options.difficulty;
    return world.speedTable[base + (d >= 2 && d <= 4 ? d - 1 : 0)];
}

void setCycleTimer(LevelObject& trap, float period, bool randomStart) {
    // Replaces the whole timer list, so a trap has timer 0 from here on.
    trap.timers.assign(1, Timer{});
    Timer& cycle = trap.timers.front();
    // The random start changes remaining afterwards and leaves the period alone, so only the first
    // cycle is cut short. A period of 2.5 starts between 0 and 2.49, which keeps traps of one kind
    // from moving in step.
    cycle.set(period, 10000);
    if (randomStart)
        cycle.remaining = static_cast<float>(randomInt(0, static_cast<int>(period * 100))) * 0.01f;
}

bool heroCanBeKilled() {
    if (world.heroes.empty()) return false;
    const Hero& hero = *world.heroes.front();
    return isLevelRunning() && hero.isRespawnOver() && hero.shieldTime <= 0;
}

bool applyTrapKillRule(int32_t row, int32_t column, float radius, bool dangerous) {
    // heroCanBeKilled() also proves that a hero exists, so it must come before heroes.front()
    // below.
    if (!dangerous || !heroCanBeKilled()) return false;
    Hero& hero = *world.heroes.front();
    Vec3 at = hero.frame.position;
    // Height is dropped, so the distance is measured on the ground plane and a raised hero is
    // judged like one on the floor.
    at.y = 0;
    if (!world.isNear(at, world.cellToWorld(row, column), 1, radius)) return false;
    hero.die();
    return true;
}

// ---- Thorns ------------------------------------------------------------

namespace {

constexpr float SUNK_HEIGHT = -11;

bool coversHeroStart(int32_t row, int32_t column) {
    constexpr int32_t steps[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
        if (code::isHeroStart(world.codeAt(row + s[0], column + s[1]))) return true;
    }
    return false;
}

} // namespace

void Thorns::create(const std::string& /*modelName*/, int32_t code, int32_t row_, int32_t column_) {
    MeshObject::addModel(code == code::THORNS_A ? "thorns1_1.x" : "thorns1_2.x");
    MeshObject::addModel("thorns_base1_1.x");
    cellCode = code;
    row = row_;
    column = column_;
    frame.position = world.cellToWorld(row, column);
    // Raised until their first sinking; sunk only where their reach (6 units,
    // into the neighbouring cells) covers the hero's start, which the factory
    // still finds marked.
    frame.position.y = coversHeroStart(row, column) ? SUNK_HEIGHT : 0;
    kind = KIND_THORNS;
    if (world.isInGrid(row, column)) world.cellCodes[row][column] = code::FREE;
    const float period = code == code::THORNS_A ? tuningByDifficulty(tuning::THORNS_54_PERIOD)
                                                : world.speedTable[tuning::THORNS_55_PERIOD];
    setCycleTimer(*this, period, true);
}

void Thorns::animate(float dt) {
    const float r = cycleOf(*this).remaining, p = cycleOf(*this).period;
    float& y = frame.position.y;
    if (0.2f * p < r && r < 0.4f * p) y += 50 * dt;
    if (r < 0.2f * p) y -= 50 * dt;
    if (y > 0) y = 0;
    if (y < SUNK_HEIGHT) y = SUNK_HEIGHT;
}

void Thorns::checkHeroContact() {
    // Deadly within 2 units of full height, which is 0.18 s after the rise begins and until 0.04 s
    // after the fall begins.
    applyTrapKillRule(row, column, CELL_TRAP_RADIUS, frame.position.y >= -2.0f);
}

void Thorns::update(float dt) {
    animate(dt);
    checkHeroContact();
    if (meshes.size() > BASE_MESH) {
        // The object's frame sinks with the thorns, so the base takes that frame but is put back
        // at floor level.
        meshes[BASE_MESH].frame = frame;
        meshes[BASE_MESH].frame.position.y = 0;
    }
    MeshObject::update(dt);
}

// ---- Propeller -----------------------------------------------------------

namespace {

// The span of a propeller code: the direction from its cell toward the
// other end, and the blade cells as steps from its cell, in sector order.
struct PropellerSpan {
    // One of the two steps is zero. The order of bladeSteps pairs each cell with its row in
    // BLADE_SECTORS, so codes 61 and 63 span the same direction but list their cells in reverse,
    // to match a model turned by half a circle.
    int32_t rowStep, columnStep;
    int32_t bladeSteps[4];
    float turn;
};

PropellerSpan spanOf(int32_t code) {
    switch (code) {
    case 62:
        return {0, -1, {1, 2, 3, 4}, PI / 2};
    case 63:
        return {1, 0, {1, 2, 3, 4}, PI};
    case 64:
        return {0, -1, {4, 3, 2, 1}, 3 * PI / 2};
    default: // 61
        return {1, 0, {4, 3, 2, 1}, 0};
    }
}

// The two open sectors of each blade cell, in units of pi.
constexpr float BLADE_SECTORS[4][2][2] = {
    {{1.6f, 1.8f}, {0.6f, 0.8f}},
    {{1.8f, 2.0f}, {0.8f, 1.0f}},
    {{0.0f, 0.2f}, {1.0f, 1.2f}},
    {{1.2f, 1.4f}, {0.2f, 0.4f}},
};

// The two sectors of a cell lie half a turn apart, one for each end of the blade. The bounds are
// strict, so an angle of 0, as given without a period, lies in no sector and does not kill.
bool inSector(int cell, float angle) {
    for (const auto& sector : BLADE_SECTORS[cell])
        if (angle > sector[0] * PI && angle < sector[1] * PI) return true;
    return false;
}

} // namespace

void Propeller::create(int32_t code, int32_t row_, int32_t column_) {
    MeshObject::addModel("propeller1_1.x");
    MeshObject::addModel("propellerpost1_1.x");
    row = row_;
    column = column_;
    cellCode = code;
    frame.position = world.cellToWorld(row, column);
    kind = KIND_PROPELLER;
    life = 10000;
    const PropellerSpan span = spanOf(code);
    if (span.turn != 0) {
        const Vec3 up = frame.up;
        frame.rotate(up, span.turn);
    }
    // The model's centre is half of five cell steps away from its own cell, 2.5 cells of 10 units.
    // Code 62 at row 3, column 8 spans columns 8 to 3, walls those two and sweeps 7 to 4.
    frame.position += span.rowStep != 0 ? Vec3(25, 0, 0) : Vec3(0, 0, -25);
    // The two end cells become walls; cells beyond the grid are skipped.
    for (int32_t k : {0, 5}) {
        const int32_t r = row + span.rowStep * k, c = column + span.columnStep * k;
        if (world.isInGrid(r, c)) world.cellCodes[r][c] = code::WALL;
    }
    bladeCells.clear();
    for (int32_t k : span.bladeSteps)
        bladeCells.push_back(Vec3(static_cast<float>(row + span.rowStep * k), 0,
                                  static_cast<float>(column + span.columnStep * k)));
    setCycleTimer(*this, tuningByDifficulty(tuning::PROPELLER_PERIOD), false);
}

float Propeller::bladeAngle() const {
    const float p = cycleOf(*this).period;
    return p > 0 ? 2 * PI * cycleOf(*this).remaining / p : 0;
}

void Propeller::checkHeroContact() {
    if (!heroCanBeKilled()) return;
    // At r = 0.35 p the angle is 0.7 pi, which falls in the second sector of blade cell 0. A cell
    // is deadly for a fifth of the cycle, in two separate spells.
    const float angle = bladeAngle();
    for (size_t i = 0; i < bladeCells.size() && i < 4; ++i) {
        const int32_t r = static_cast<int32_t>(bladeCells[i].x);
        const int32_t c = static_cast<int32_t>(bladeCells[i].z);
        if (applyTrapKillRule(r, c, 4.0f, inSector(static_cast<int>(i), angle))) return;
    }
}

void Propeller::update(float dt) {
    // Refilled on every update, so damage cannot add up over time.
    life = 10000;
    checkHeroContact();
    if (meshes.size() > POST_MESH) meshes[POST_MESH].frame = frame;
    MeshObject::update(dt);
    if (meshes.empty()) return;
    ObjectFrame& blade = meshes[BLADE_MESH].frame;
    // The angle is the absolute one from the timer, not a step, and it goes to the blade mesh
    // after MeshObject::update. The object's own frame does not spin, so the post stays still.
    const Vec3 axis = blade.forward;
    blade.rotate(axis, bladeAngle());
    blade.position += frame.up * 21 + frame.forward * -0.8f;
}

// ---- Doors -----------------------------------------------------------------

void Doors::create(const std::string& modelName, int32_t code, int32_t row_, int32_t column_) {
    MeshObject::addModel(modelName);
    MeshObject::addModel(modelName);
    row = row_;
    column = column_;
    cellCode = code;
    frame.position = world.cellToWorld(row, column);
    kind = KIND_DOORS;
    if (world.isInGrid(row, column)) world.cellCodes[row][column] = code::FREE;
    const bool alongZ = code == code::DOORS_B;
    // Both leaves use the same model, and the second is turned half a circle further so that they
    // face each other. The B code adds a quarter turn to both, matching the slide along z in
    // update().
    if (meshes.size() == 2) {
        meshes[0].frame.rotate(Vec3(0, 1, 0), alongZ ? PI / 2 : 0);
        meshes[1].frame.rotate(Vec3(0, 1, 0), alongZ ? 3 * PI / 2 : PI);
    }
    setCycleTimer(*this, tuningByDifficulty(tuning::DOORS_PERIOD), true);
}

void Doors::checkClosing() {
    checkClosingCell(*this);
}

float Doors::leafOffset() const {
    return closingOffset(*this, 4.5f);
}

void Doors::update(float dt) {
    // Ticked first, so that the kill test, the cell code and the leaf positions below use the same
    // remaining time.
    timers.front().tick(dt);
    checkClosing();
    if (meshes.size() == 2)
        placePair(*this, meshes[0], meshes[1], leafOffset(), cellCode == code::DOORS_A);
}

// ---- Sliding thorns ------------------------------------------------------------

void HorizontalThorns::create(const std::string& /*modelName*/, int32_t code, int32_t row_,
                              int32_t column_) {
    // Codes 67 and 68 use the first mesh set, 69 and 70 the second. Within a set, the even code is
    // turned a quarter and slides along z instead of x.
    const bool firstSet = code == 67 || code == 68;
    const char* set = firstSet ? "1_1.x" : "1_2.x";
    for (const char* part : {"thornshoris_left", "thornshoris_right", "thornshoris_base"})
        MeshObject::addModel(std::string(part) + set);
    row = row_;
    column = column_;
    cellCode = code;
    frame.position = world.cellToWorld(row, column);
    kind = KIND_HORIZONTAL_THORNS;
    if (world.isInGrid(row, column)) world.cellCodes[row][column] = code::FREE;
    // Set once here, because update() moves just the left and right parts.
    meshes[BASE_MESH].frame.position = frame.position;
    if (code == 68 || code == 70)
        for (Mesh& mesh : meshes)
            mesh.frame.rotate(Vec3(0, 1, 0), PI / 2);
    float period = tuningByDifficulty(tuning::DOORS_PERIOD);
    // The phases are fractions of the period, so the second set also has a shorter deadly spell: a
    // period of 4 becomes 3, and 0.6 s of danger becomes 0.45 s.
    if (!firstSet) period *= 0.75f;
    setCycleTimer(*this, period, true);
}

void HorizontalThorns::checkClosing() {
    checkClosingCell(*this);
}

float HorizontalThorns::barOffset() const {
    return closingOffset(*this, 7.5f);
}

void HorizontalThorns::update(float dt) {
    timers.front().tick(dt);
    checkClosing();
    placePair(*this, meshes[LEFT_MESH], meshes[RIGHT_MESH], barOffset(),
              cellCode == 67 || cellCode == 69);
}
