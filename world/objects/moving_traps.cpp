/*
 * Moves two kinds of trap to and fro along one axis of the grid and applies the kill rule to the
 * cell they stand in. In each update a probe a little ahead of the trap reads the cell codes, and
 * an obstacle there reverses travelDir. Both create methods free the trap's own cell code, since
 * the same grid steers the probes. The ball also needs findEnds before its first update, because
 * its trails are stretched between the ends found there.
 */
#include "world/objects/moving_traps.h"

#include "world/objects/bonuses_and_effects.h"
#include "world/objects/cycle_traps.h"
#include "world/world.h"

using namespace level_format;

namespace {

constexpr float PI = 3.1415927f;

// Turns a billboard flat on the floor, facing up.
void layFlat(Billboard& sprite) {
    // The axis is copied, so it keeps its value while the frame it came from turns. The target is
    // a point one unit above the sprite, not a direction.
    const Vec3 forward = sprite.frame.forward;
    sprite.frame.turnToward(forward, sprite.frame.position + Vec3(0, 1, 0));
}

void turnRightAxisToward(Billboard& sprite, const Vec3& direction) {
    const Vec3 right = sprite.frame.right;
    sprite.frame.turnToward(right, sprite.frame.position + direction);
}

// The ball rolls over free floor and walkways; anything else, and the
// grid's edge, turns it back.
bool isBallTrack(int32_t code) {
    return code == code::FREE || code == code::WALKWAY;
}

// Returns the row and writes the column through the reference, so row = cellOf(position, column)
// sets both; the offsets inside the cell are dropped.
int32_t cellOf(const Vec3& position, int32_t& column) {
    int32_t row;
    float rowOffset, columnOffset;
    world.worldToCell(position, row, column, rowOffset, columnOffset);
    return row;
}

} // namespace

// ---- Electric trap -----------------------------------------------------------

void ElectricTrap::create(const std::string& modelName, int32_t code, int32_t row_,
                          int32_t column_) {
    MeshObject::addModel(modelName);
    if (!meshes.empty()) meshes.front().scale.set(0.2f, 0.2f, 0.2f);
    row = row_;
    column = column_;
    cellCode = code;
    frame.position = world.cellToWorld(row, column);
    frame.position.y = 5;
    kind = KIND_ELECTRIC_TRAP;
    // Code 52 runs along x, the axis of the rows, and 53 along z; any other code gives the zero
    // vector, which move and update take as a still trap.
    travelDir = code == 52 ? Vec3(1, 0, 0) : code == 53 ? Vec3(0, 0, 1) : Vec3(0, 0, 0);
    frame.cruiseSpeed = tuningByDifficulty(tuning::ELECTRIC_TRAP_SPEED);
    setCycleTimer(*this, tuningByDifficulty(tuning::ELECTRIC_TRAP_PERIOD), true);
    // The start cell must read as FREE, or the probe in move would take it for an obstacle.
    if (world.isInGrid(row, column)) world.cellCodes[row][column] = code::FREE;
    BillboardDesc look = additiveLook("lightning2_", frame.position, 4.0f, 11, 0.05f);
    look.repeats = 10000;
    auto spark = std::make_unique<Billboard>(look);
    spark->facesCamera = 0;
    layFlat(*spark);
    turnRightAxisToward(*spark, Vec3(0, 0, 1));
    layFlat(*spark);
    overlaySprites.push_back(std::move(spark));
}

Billboard* ElectricTrap::discharge() const {
    return overlaySprites.empty() ? nullptr : overlaySprites.front().get();
}

// The probe looks 4 units ahead of the old position. When the cell there is not FREE, the
// direction flips and the same distance is stepped back, so the trap ends the frame where it
// began: forward 0.5, then back 0.5.
void ElectricTrap::move(float dt) {
    if (travelDir.x == 0 && travelDir.z == 0) return;
    row = cellOf(frame.position, column);
    int32_t aheadColumn;
    const int32_t aheadRow = cellOf(frame.position + travelDir * 4, aheadColumn);
    // Cleared only if the entry still points to this trap, so another object's entry stays; update
    // enters the trap again at its new cell.
    if (world.isInGrid(row, column) && world.wallGrid[row][column] == this)
        world.wallGrid[row][column] = nullptr;
    frame.position += travelDir * (dt * frame.cruiseSpeed);
    if (world.codeAt(aheadRow, aheadColumn) != code::FREE) {
        travelDir = travelDir.negated();
        frame.position += travelDir * (dt * frame.cruiseSpeed);
    }
    row = cellOf(frame.position, column);
}

void ElectricTrap::checkHeroContact() {
    const Billboard* spark = discharge();
    if (spark && spark->visible) applyTrapKillRule(row, column, 6.0f, true);
}

void ElectricTrap::update(float dt) {
    move(dt);
    // The wall passes draw the trap where it stands, a still one too.
    if (world.isInGrid(row, column)) world.wallGrid[row][column] = this;
    if (Billboard* spark = discharge()) {
        spark->frame.position = frame.position;
        const Timer& cycle = timers.front();
        const bool moving = !(travelDir == Vec3(0, 0, 0));
        // A moving trap sparks all the time, a still one only while less than half its period
        // remains: with period 4, below 2. The contact check reads this flag, so it is set first.
        spark->visible = cycle.remaining < cycle.period / 2 || moving ? 1 : 0;
    }
    checkHeroContact();
    MeshObject::update(dt);
}

// ---- Lightning ball ------------------------------------------------------------

void LightningBall::create(int32_t code, int32_t row_, int32_t column_) {
    row = row_;
    column = column_;
    frame.position = world.cellToWorld(row, column);
    kind = KIND_LIGHTNING_BALL;
    cellCode = code;
    if (world.isInGrid(row, column)) world.cellCodes[row][column] = code::FREE;
    travelDir = code == code::LIGHTNING_BALL_B ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    frame.position.y += 5;
    pulseDir = 1;
    frame.cruiseSpeed = tuningByDifficulty(tuning::LIGHTNING_BALL_SPEED);
    BillboardDesc ball = additiveLook("lightning_ball1_", frame.position, 4.4f, 5, 0.05f);
    ball.alphaOp = D3DTOP_MODULATE4X;
    ball.repeats = 10000;
    effectSprites.push_back(std::make_unique<Billboard>(ball));
    for (int i = 0; i < 2; ++i) {
        auto trail = std::make_unique<Billboard>(BillboardDesc{
            .image = "lightning_ball_sfx1_",
            .offset = frame.position,
            .width = 10.0f,
            .height = 3.0f,
            .alphaOp = D3DTOP_MODULATE2X,
            .colourOp = D3DTOP_MODULATE2X,
            .frameCount = 5,
            .frameTime = 0.05f,
            .repeats = 10000,
        });
        trail->cornerShaded = 1;
        trail->cornerColours[0] = {255, 255, 255, 255};
        trail->cornerColours[1] = {255, 255, 255, 0};
        trail->cornerColours[2] = {255, 255, 255, 255};
        trail->cornerColours[3] = {255, 255, 255, 0};
        turnRightAxisToward(*trail, travelDir);
        layFlat(*trail);
        // Corners 0 and 2 are opaque, 1 and 3 clear; the half turn makes the second trail fade the
        // opposite way.
        if (i == 1) trail->frame.rotate(Vec3(0, 1, 0), PI);
        overlaySprites.push_back(std::move(trail));
    }
}

// Searches both ways from the cells next to the ball. With the ball in row 5 going along x and the
// first wall in row 8, endA is the centre of row 8 plus one unit. Run it while travelDir has its
// starting sign: after a turn the ends would change places and stretchTrails would compute
// negative widths.
void LightningBall::findEnds() {
    const int32_t dr = static_cast<int32_t>(travelDir.x), dc = static_cast<int32_t>(travelDir.z);
    // Steps from the ball's cell while the track goes on; the cell beyond the
    // grid ends it like a wall.
    auto firstBlocked = [&](int32_t sign) {
        int32_t r = row + sign * dr, c = column + sign * dc;
        while (world.isInGrid(r, c) && isBallTrack(world.cellCodes[r][c])) {
            r += sign * dr;
            c += sign * dc;
        }
        return world.cellToWorld(r, c);
    };
    endA = firstBlocked(1) + travelDir;
    endB = firstBlocked(-1) - travelDir;
    if (overlaySprites.size() >= 2) {
        overlaySprites[0]->frame.position = endA + Vec3(0, 8, 0);
        overlaySprites[1]->frame.position = endB + Vec3(0, 8, 0);
    }
}

// The row and column are taken before the step, so this frame's contact check uses the cell the
// ball started from. On a turn the ball goes back by dt * 20 whatever its cruiseSpeed, 0.4 units
// in a frame of 0.02 s.
void LightningBall::move(float dt) {
    row = cellOf(frame.position, column);
    int32_t aheadColumn;
    const int32_t aheadRow = cellOf(frame.position + travelDir * (dt * 10), aheadColumn);
    frame.position += travelDir * (dt * frame.cruiseSpeed);
    if (!isBallTrack(world.codeAt(aheadRow, aheadColumn))) {
        travelDir = travelDir.negated();
        frame.position += travelDir * (dt * 20);
    }
}

void LightningBall::checkHeroContact() {
    applyTrapKillRule(row, column, 4.0f, true);
}

// Centres each trail midway between the ball and one end, with half the gap as its width. With
// endA at 40 and the ball at 10, a is 15, so the first trail sits at 25 with width 15. Only the
// coordinate along the track changes.
void LightningBall::stretchTrails() {
    if (overlaySprites.size() < 2) return;
    Billboard& first = *overlaySprites[0];
    Billboard& second = *overlaySprites[1];
    const bool alongX = cellCode != code::LIGHTNING_BALL_B;
    auto along = [alongX](Vec3& v) -> float& { return alongX ? v.x : v.z; };
    const float ball = along(frame.position);
    const float a = (along(endA) - ball) / 2;
    const float b = (ball - along(endB)) / 2;
    along(first.frame.position) = along(endA) - a;
    first.width = a;
    along(second.frame.position) = along(endB) + b;
    second.width = b;
}

void LightningBall::update(float dt) {
    if (!effectSprites.empty()) {
        Billboard& ball = *effectSprites.front();
        ball.frame.position = frame.position;
        ball.width += dt * pulseDir * 5;
        ball.height = ball.width;
        // The width swings between about 3.4 and 4.2 at 5 units a second, so each way takes about
        // 0.16 s.
        if (ball.width > 4.2f) pulseDir = -1;
        if (ball.width < 3.4f) pulseDir = 1;
        const Vec3 forward = ball.frame.forward;
        ball.frame.rotate(forward, -dt);
    }
    move(dt);
    checkHeroContact();
    stretchTrails();
    MeshObject::update(dt);
}
