// The kill tally of the level-complete screen: the models slide in row by
// row and count up what was burst.
#include "tests/world/level_fixture.h"
#include "ui/ui_label.h"
#include "world/game_flow.h"

namespace {

class TallyTest : public LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        if (IsSkipped()) return;
        for (int i = 0; i < 40; ++i) {
            labels.push_back(std::make_unique<UiLabel>());
            labels.back()->visible = 0;
        }
        gameFlow.levelCompleteLabels = &labels;
        currentScreen = SCREEN_LEVEL_COMPLETE;
        camera.reset();
    }
    void TearDown() override {
        gameFlow = GameFlow{};
        LevelTest::TearDown();
    }
    // Tally frames of 0.02 s for `seconds`.
    static void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            world.updateTally(0.02f);
    }
    std::string text(size_t i) const { return labels[i]->text; }
    bool totalsShown() const {
        for (size_t i = 36; i < 40; ++i)
            if (!labels[i]->visible) return false;
        return true;
    }

    std::vector<std::unique_ptr<UiLabel>> labels;
};

TEST_F(TallyTest, RowsArriveInTurnAndCountUpToTheMonstersBurst) {
    world.killCounts[0] = 3;
    world.killCounts[6] = 1;
    world.buildTally();
    ASSERT_EQ(world.tallyModels.size(), 7u);
    EXPECT_EQ(world.tallyModels[1]->models.front()->skinFamily, 1);

    run(1.98f);
    EXPECT_EQ(text(1), ""); // row 0 still sliding in
    run(0.04f);
    EXPECT_EQ(text(8), "10");
    EXPECT_EQ(text(22), "X");
    EXPECT_EQ(text(29), "=");
    run(0.3f);
    EXPECT_EQ(text(1), "03");
    EXPECT_EQ(text(15), "0030");
    EXPECT_EQ(world.tallyPoints[0], 30);
    EXPECT_EQ(text(2), "00"); // row 1 arrived, nothing burst
    EXPECT_EQ(text(9), "20");
    EXPECT_EQ(text(16), "0000");
    EXPECT_FALSE(totalsShown());
    run(1.0f); // row 6 arrives after 3.2 s
    EXPECT_TRUE(totalsShown());
    EXPECT_EQ(text(7), "01");
    EXPECT_EQ(text(21), "0070");
    const Vec3 resting = world.tallyModels[0]->frame.position;
    EXPECT_NEAR(resting.x, -400, 1e-2f); // right = -400 along the camera's right axis (x)

    // A new tally starts from 0, even below what the last one reached.
    world.killCounts[0] = 1;
    world.tallyModels.clear();
    world.buildTally();
    EXPECT_EQ(world.tallyCounts[0], 0);
    run(2.5f);
    EXPECT_EQ(text(1), "01");

    currentScreen = SCREEN_MAIN_MENU; // only on the level-complete screen
    labels[1]->text = "kept";
    world.updateTally(0.02f);
    EXPECT_EQ(text(1), "kept");
}

} // namespace
