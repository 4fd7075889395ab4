#include "world/objects/electric_barrier.h"

#include <cstdlib>

#include "base/game_state.h"
#include "base/helpers.h"
#include "world/objects/cycle_traps.h"
#include "world/world.h"

using namespace level_format;

namespace {

std::unique_ptr<Billboard> makeSpark(const Vec3& at, const Vec3& velocity) {
    auto spark = std::make_unique<Billboard>(BillboardDesc{
        .image = "sparkle2_red",
        .offset = at,
        .destBlend = D3DBLEND_ONE,
        .colourRate = {0, 0, 0, -400},
    });
    spark->velocity = velocity;
    return spark;
}

// A random scatter of -5 .. 4 on two axes and `along` on the third, drawn z
// first, then y, then x.
Vec3 sparkVelocity(bool alongRows, float sign) {
    Vec3 v;
    if (alongRows) {
        v.z = static_cast<float>(randomInt(0, 10) - 5);
        v.y = static_cast<float>(randomInt(0, 10) - 5);
        v.x = sign * static_cast<float>(5 + randomInt(0, 5));
    } else {
        v.z = sign * static_cast<float>(5 + randomInt(0, 5));
        v.y = static_cast<float>(randomInt(0, 10) - 5);
        v.x = static_cast<float>(randomInt(0, 10) - 5);
    }
    return v;
}

} // namespace

void ElectroBlock::create(const std::string& /*modelName*/, int32_t code, int32_t row_,
                          int32_t column_) {
    cellCode = code;
    row = row_;
    column = column_;
    partner = nullptr;
    frame.position = world.cellToWorld(row, column);
    kind = KIND_ELECTRO_BLOCK;
    // Each post gets its own random phase, but the beam follows the timer of the post that carries
    // it, so the two need not agree.
    setCycleTimer(*this, tuningByDifficulty(tuning::BARRIER_PERIOD), true);
}

// Walks toward higher rows or columns, so the partner must stand on that side. A post at row 2
// with its partner at row 5 gets four cells, 2 to 5, both post cells included.
void ElectroBlock::buildBeam() {
    beamCells.clear();
    if (!partner) return;
    const bool alongRow = cellCode == code::BARRIER_ALONG_ROW;
    const int32_t n =
        alongRow ? std::abs(column - partner->column) + 1 : std::abs(row - partner->row) + 1;
    const int32_t rowStep = alongRow ? 0 : 1, columnStep = alongRow ? 1 : 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t r = row + i * rowStep, c = column + i * columnStep;
        if (!world.isInGrid(r, c)) break;
        beamCells.push_back(Vec3(static_cast<float>(r), 0, static_cast<float>(c)));
        // The beam's cells become free floor, so the hero can walk into them while the beam is
        // off.
        world.cellCodes[r][c] = code::FREE;
        auto beam = std::make_unique<Billboard>(BillboardDesc{
            .image = "lightning1_",
            .offset = world.cellToWorld(r, c) + Vec3(0, 5, 0),
            .width = 6.0f,
            .height = 4.0f,
            .destBlend = D3DBLEND_ONE,
            .frameCount = 5,
            .frameTime = 0.05f,
            .repeats = 10000,
            .depthTest = 1,
        });
        beam->facesCamera = 0;
        ObjectFrame& f = beam->frame;
        // Lays the sprite flat with its right axis along the beam. The last turn brings forward
        // upright again after the turn of the right axis.
        Vec3 axis = f.forward;
        f.turnToward(axis, f.position + Vec3(0, 1, 0));
        axis = f.right;
        f.turnToward(axis, f.position + (rowStep != 0 ? Vec3(1, 0, 0) : Vec3(0, 0, 1)));
        axis = f.forward;
        f.turnToward(axis, f.position + Vec3(0, 1, 0));
        // A random first frame keeps neighbouring cells from flickering in step.
        beam->currentFrame = randomInt(0, 5);
        effectSprites.push_back(std::move(beam));
    }
}

bool ElectroBlock::isBeamOn() const {
    // The first sprite speaks for the whole beam, since updateBeam() gives them the same
    // visibility.
    return !effectSprites.empty() && effectSprites.front()->visible;
}

void ElectroBlock::updateBeam() {
    const float r = timers.front().remaining, p = timers.front().period;
    for (auto& beam : effectSprites) {
        // On for the second half of the cycle. With p = 4 the fade-in starts at r = 2, reaches
        // 127.5 at r = 1.95 and is full at r = 1.9; the fade-out takes the last 0.1 s. The raw
        // value runs past 255 within these phases, hence the clamp. The beam counts as on, and
        // kills, even while it is still faint.
        beam->visible = r < p / 2 ? 1 : 0;
        float alpha = 255;
        if (p / 2 > r && r > 0.4f * p) alpha = (p / 2 - r) * 2550;
        if (0 < r && r <= 0.1f * p) alpha = r * 2550;
        beam->colour.a = alpha > 255 ? 255 : alpha;
    }
}

void ElectroBlock::checkHeroContact() {
    if (!isBeamOn()) return;
    for (const Vec3& cell : beamCells)
        if (applyTrapKillRule(static_cast<int32_t>(cell.x), static_cast<int32_t>(cell.z), 5.0f,
                              true))
            return;
}

void ElectroBlock::spawnSparks(float dt) {
    // Only a post that carries a beam throws sparks, at both ends of its
    // beam, while the beam is on.
    if (isBeamOn() && reloadedThisFrame(SPARK_TIMER)) {
        const bool alongRows = cellCode != code::BARRIER_ALONG_ROW;
        const Vec3 inward = alongRows ? Vec3(4, 0, 0) : Vec3(0, 0, 4);
        overlaySprites.push_back(
            makeSpark(frame.position - inward + Vec3(0, 6, 0), sparkVelocity(alongRows, 1)));
        if (partner)
            overlaySprites.push_back(makeSpark(partner->frame.position + inward + Vec3(0, 6, 0),
                                               sparkVelocity(alongRows, -1)));
    }
    for (auto& spark : overlaySprites) {
        float s = spark->velocity.length();
        Vec3 direction = spark->velocity;
        direction.normalize();
        s -= 10 * dt;
        if (s < 1) s = 1;
        spark->velocity = direction * s;
        spark->frame.position += spark->velocity * dt;
        if (spark->colour.a < 15) spark->active = 0;
    }
}

void ElectroBlock::update(float dt) {
    // Comes first so that the kill test and the sparks see this update's visibility.
    if (!effectSprites.empty()) updateBeam();
    checkHeroContact();
    spawnSparks(dt);
    MeshObject::update(dt);
}
