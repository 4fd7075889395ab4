// The kill tally of the level-complete screen: seven monster models slide
// in and count up the monsters burst in the level.
#include <algorithm>
#include <cstdio>

#include "base/game_state.h"
#include "ui/ui_label.h"
#include "world/game_flow.h"
#include "world/world.h"

namespace {

// Slides a row of models in from the right, then counts up kills and points beside each one that
// has arrived. One index ties a model to its table row, its kill count and its labels. While the
// tally runs, a model's spawnPoint holds its offset from the camera, which each update turns into
// a position. buildTally has to fill the list and zero the counts before the updates and draws,
// which do nothing on other screens.
struct TallyRow {
    const char* model;
    int skinFamily;
    Vec3 start; // (ahead, right, up) from the camera
};
const TallyRow TALLY_ROWS_TABLE[TALLY_ROWS] = {
    {"monster1.mdl", 0, {1000, 600, 140}},  {"monster1.mdl", 1, {1000, 700, 75}},
    {"monster2.mdl", 0, {1000, 800, 10}},   {"monster3.mdl", 0, {1000, 900, -55}},
    {"monster4.mdl", 0, {1000, 1000, 110}}, {"monster5.mdl", 0, {1000, 1100, 45}},
    {"monster6.mdl", 0, {1000, 1200, -30}},
};
// At 500 units per second the first model, from 600, arrives after 2 s and the last, from 1200,
// after 3.2 s.
constexpr float RESTING_RIGHT = -400;

std::string format(const char* pattern, int value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Leaves out camera.position, so the result is a world position only while the camera stands at
// the origin, where buildTally puts it.
Vec3 placeBeforeCamera(float ahead, float right, float up) {
    return camera.forward * ahead + camera.right * right + camera.up * up;
}

} // namespace

void World::buildTally() {
    for (const TallyRow& row : TALLY_ROWS_TABLE) {
        MeshObject* model = tallyModels.emplace();
        model->show();
        model->addModel(row.model);
        if (row.skinFamily != 0 && !model->models.empty())
            model->models.front()->selectSkinFamily(row.skinFamily);
    }
    camera.position.set(0, 0, 0);
    for (size_t j = 0; j < tallyModels.size(); ++j) {
        MeshObject* model = tallyModels[j];
        // The remainder keeps the index inside the table when the list holds more than seven
        // models: an eighth would take row 0.
        model->spawnPoint = TALLY_ROWS_TABLE[j % TALLY_ROWS].start;
        const Vec3 up = model->frame.up;
        model->frame.turnToward(up, model->frame.position + camera.up);
    }
    // Every tally counts from 0.
    for (int j = 0; j < TALLY_ROWS; ++j)
        tallyCounts[j] = tallyValues[j] = tallyPoints[j] = 0;
}

void World::updateTally(float dt) {
    if (currentScreen != SCREEN_LEVEL_COMPLETE) return;
    auto* labels = gameFlow.levelCompleteLabels;
    auto setLabel = [labels](size_t index, const std::string& text) {
        if (labels && index < labels->size() && (*labels)[index]) (*labels)[index]->text = text;
    };
    // Labels 1 to 35 are five columns of seven. All are blanked first, so a row shows text only
    // once its model has arrived; the third row fills 3, 10, 17, 24 and 31.
    for (size_t i = 1; i <= 35; ++i)
        setLabel(i, "");

    int arrived = 0;
    const size_t rowsShown = std::min<size_t>(tallyModels.size(), TALLY_ROWS);
    for (size_t j = 0; j < rowsShown; ++j) {
        MeshObject* model = tallyModels[j];
        Vec3& place = model->spawnPoint; // (ahead, right, up)
        const float value = 10.0f * static_cast<float>(j + 1);
        if (place.y > RESTING_RIGHT) {
            place.y -= dt * 500;
            const Vec3 forward = model->frame.forward;
            model->frame.turnToward(forward, placeBeforeCamera(place.x, RESTING_RIGHT, place.z));
        } else {
            arrived += 1;
            // The last sliding step may overshoot, so the place is put back exactly.
            place.y = RESTING_RIGHT;
            const Vec3 up = model->frame.up;
            model->frame.rotate(up, dt);
            // Ten kills per second, with the fraction kept: at 2.5 kills the third row shows 02
            // but already 75 points.
            tallyCounts[j] += dt * 10;
            if (tallyCounts[j] > static_cast<float>(killCounts[j]))
                tallyCounts[j] = static_cast<float>(killCounts[j]);
            tallyValues[j] = value;
            tallyPoints[j] = value * tallyCounts[j];
            setLabel(1 + j, format("%.2d", static_cast<int>(tallyCounts[j])));
            setLabel(8 + j, format("%.2d", static_cast<int>(value)));
            setLabel(15 + j, format("%.4d", static_cast<int>(tallyPoints[j])));
            setLabel(22 + j, "X");
            setLabel(29 + j, "=");
        }
        model->frame.position = placeBeforeCamera(place.x, place.y, place.z);
    }
    // The last four labels wait for all seven models to arrive, not for the counts to finish.
    if (arrived == TALLY_ROWS && labels && labels->size() >= 4)
        for (size_t i = labels->size() - 4; i < labels->size(); ++i)
            if ((*labels)[i]) (*labels)[i]->visible = 1;
    // Runs after the placing, because this update hands the frame to the model that is drawn.
    for (size_t j = 0; j < tallyModels.size(); ++j)
        tallyModels.object(j)->update(dt);
}

void World::drawTally(IDirect3DDevice8* device) {
    if (currentScreen != SCREEN_LEVEL_COMPLETE) return;
    for (size_t j = 0; j < tallyModels.size(); ++j)
        tallyModels.object(j)->render(device);
}
