// Teleporter pairs and the trip to the partner, the explosive box's blast,
// and the flat shadow under a block.
#include "audio/sound_bank.h"
#include "level_object_test.h"

namespace {

using TeleporterTest = LevelObjectTest;

// Letters a to j stand for codes 11 to 20, so a, c, e, g and i are the odd codes and the letter
// after each is its partner: g is 17 and h is 18.
std::map<char, int> teleporterCodes() {
    std::map<char, int> codes;
    for (int i = 0; i < 10; ++i)
        codes['a' + i] = 11 + i;
    return codes;
}

// Answers null when no teleporter stands on the cell, so a grid that was built wrongly shows up as
// a null pointer in the test.
Teleporter* teleporterOn(int row, int column) {
    for (LevelObject* object : world.levelObjects)
        if (auto* t = dynamic_cast<Teleporter*>(object); t && t->row == row && t->column == column)
            return t;
    return nullptr;
}

// A partner link goes one way and need not be returned. In the second grid both 11s point to the
// single 12, but the 12 points only to the 11 in row 2, the later one. Code that follows partner
// twice may therefore end on another teleporter than it began with.
TEST_F(TeleporterTest, OddCodesPairWithTheNextAndTheLastOfAPartnerCodeWins) {
    // Every pair 11/12 .. 19/20 on one grid.
    build({"acegi", ".....", "bdfhj"}, teleporterCodes());
    for (int c = 0; c < 5; ++c) {
        Teleporter* odd = teleporterOn(0, c);
        Teleporter* even = teleporterOn(2, c);
        ASSERT_TRUE(odd && even);
        EXPECT_EQ(odd->cellCode, 11 + 2 * c);
        EXPECT_EQ(odd->partner, even) << odd->cellCode;
        EXPECT_EQ(even->partner, odd) << even->cellCode;
    }
    EXPECT_EQ(world.cellCodes[0][0], 0); // their cells are floor once the dots are laid

    // Two 11s pair with the one 12, which pairs with the later 11; a 13 has none.
    restartWorld();
    build({"a.b", "...", "a.c"}, teleporterCodes());
    Teleporter *first11 = teleporterOn(0, 0), *second11 = teleporterOn(2, 0);
    Teleporter *twelve = teleporterOn(0, 2), *thirteen = teleporterOn(2, 2);
    EXPECT_EQ(first11->partner, twelve);
    EXPECT_EQ(second11->partner, twelve);
    EXPECT_EQ(twelve->partner, second11);
    EXPECT_EQ(thirteen->partner, nullptr);
}

TEST_F(TeleporterTest, TheHeroArrivesOnThePartnerWhileTheCameraFliesAfterHim) {
    build({"#######", "#a...b#", "#.....#", "#######"}, teleporterCodes());
    Teleporter& from = *teleporterOn(1, 1);
    Teleporter& to = *teleporterOn(1, 5);
    // Standing off the centre shows two things: contact does not need the exact centre, and the
    // hero lands on the partner's own x and z without carrying the 3.9 over.
    putHero(from.frame.position + Vec3(0, 0, 3.9f));
    step();
    EXPECT_EQ(hero().flyingIn, 1);
    EXPECT_EQ(hero().frame.position.x, to.frame.position.x);
    EXPECT_EQ(hero().frame.position.z, to.frame.position.z);
    EXPECT_EQ(world.cameraGoal, to.frame.position + Vec3(0, 120, -30));
    // The arrival disarms the partner, or it would send him straight back while he stands on it.
    // The teleporter he left stays armed.
    EXPECT_EQ(to.armed, 0);
    EXPECT_EQ(from.armed, 1);

    // The camera starts at the same offset from the first teleporter as its goal has from the
    // second, so the flight is just the way between the two.
    camera.position = from.frame.position + Vec3(0, 120, -30);
    int frames = 0;
    // The camera and the play frame advance together until the hero has landed. The frame limit
    // stops a flight that never ends, and the check after the loop then fails.
    while (hero().flyingIn && frames < 1000) {
        updateCamera(DT);
        step();
        ++frames;
    }
    EXPECT_EQ(hero().flyingIn, 0);
    EXPECT_LE(hero().timers[Hero::RESPAWN_TIMER].remaining, 2.0f);
    // Up to two frames of the protection may have run off by the time the loop is left, hence the
    // margin of 2 x DT.
    EXPECT_GT(hero().timers[Hero::RESPAWN_TIMER].remaining, 2.0f - 2 * DT);
    EXPECT_FALSE(heroCanBeKilled());                         // two seconds of protection
    EXPECT_EQ(hero().frame.position.x, to.frame.position.x); // not sent back

    // The partner stays disarmed up to 6.0 units away, and arms beyond.
    for (auto [away, armed] : {std::pair{3.0f, 0}, {6.0f, 0}, {6.01f, 1}}) {
        // The distances are tried in rising order on a teleporter that starts disarmed. The last
        // one arms it, so a nearer distance tried after it would meet an armed teleporter. Calling
        // teleportHero directly leaves the hero exactly where he is put.
        hero().frame.position = to.frame.position + Vec3(0, 0, away);
        to.teleportHero();
        EXPECT_EQ(to.armed, armed) << away;
    }
    // The test placed the camera by hand, so it is reset for whatever uses it next.
    camera.reset();
}

// Code 13 needs a 14, and the grid has none. Ten frames on its centre must neither start a flight
// nor move him.
TEST_F(TeleporterTest, AnUnpairedTeleporterSendsNobody) {
    build({"#####", "#.c.#", "#...#", "#####"}, teleporterCodes());
    Teleporter& lone = *teleporterOn(1, 2);
    ASSERT_EQ(lone.partner, nullptr);
    putHero(lone.frame.position);
    steps(10);
    EXPECT_EQ(hero().flyingIn, 0);
    EXPECT_EQ(hero().frame.position.z, lone.frame.position.z);
}

// Reads the width of the first glow and the height of the last over 400 frames, so the run must be
// long enough to reach both ends of the swing.
TEST_F(TeleporterTest, TheGlowsBreatheBetweenOneAndAHalfAndThree) {
    build({"a.b"}, teleporterCodes());
    Teleporter& t = *teleporterOn(0, 0);
    ASSERT_EQ(t.effectSprites.size(), 4u);
    hero().frame.position.set(1000, 0, 1000);
    float lo = 100, hi = 0;
    for (int i = 0; i < 400; ++i) {
        step();
        lo = std::min(lo, t.effectSprites[0]->width);
        hi = std::max(hi, t.effectSprites[3]->height);
    }
    EXPECT_NEAR(lo, 1.5f, 0.02f);
    EXPECT_NEAR(hi, 3.0f, 0.02f);
}

// The flames in World::effects: those of a shot's burst fade at 100 a
// second, those of a blast at 300.
size_t flames(float fadeRate) {
    size_t count = 0;
    for (MeshObject* holder : world.effects)
        for (const auto& sprite : holder->effectSprites)
            if (sprite->frameNames.front() == "blow000.jpg" && sprite->colourRate.r == -fadeRate)
                ++count;
    return count;
}
constexpr float BURST = 100, BLAST = 300;

class ExplosiveBoxTest : public LevelObjectTest {
  protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        restartSoundBank(nullptr);
    }
    void TearDown() override {
        soundBank.shutdown();
        LevelObjectTest::TearDown();
    }
    // A hero bullet along the row toward the cell, and frames until it hit
    // something; the sounds before it are stopped.
    void shootAt(int row, int column) {
        stopPlayingChannels();
        heroBullet(world.cellToWorld(row, column - 2) + Vec3(0, 5, 0), {0, 0, 1});
        for (int i = 0; i < 50 && !world.bullets.empty(); ++i)
            step();
    }
    // Frames until the box has blown; the sounds before it are stopped.
    void stepUntilBlown(const ExplosiveBox& box, int limit = 100) {
        stopPlayingChannels();
        for (int i = 0; i < limit && box.isActive(); ++i)
            step();
    }
    static bool blastHeard() { return soundBank.isPlaying("explodeblock.wav"); }
};

// A box burst by hero bullets is heard and seen at once, blinks while its
// fuse burns and blows about a second later: 5 x 5 cells of flames with their
// sound, blocks gone, monsters hurt, the hero killed within two cells, a box
// nearby lit.
TEST_F(ExplosiveBoxTest, ABoxBurstByBulletsBlowsTheCellsRoundItASecondLater) {
    for (auto [heroRow, dies] : {std::pair{5, true}, {6, false}}) {
        SCOPED_TRACE(heroRow);
        restartWorld();
        build({"#########", "#.......#", "#.B.....#", "#...x.x.#", "#.......#", "#.......#",
               "#.......#", "#########"},
              {{'x', 4}});
        Monster& monster = placeMonster(0, 4, 3);
        monster.timers[Monster::STUN_TIMER].set(100, 0); // it stands
        const int32_t monsterHitPoints = monster.hitPoints;
        const auto boxes = all<ExplosiveBox>();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0]->kind, KIND_EXPLOSIVE_BOX);
        EXPECT_EQ(boxes[0]->cellCode, 4);
        EXPECT_EQ(boxes[0]->life, 2);
        EXPECT_EQ(world.cellCodes[3][4], 4);
        putHeroOnCell(heroRow, 4);

        // The first shot only flashes; the second bursts the box with the
        // block's sound and three small flames, and lights the fuse.
        shootAt(3, 4);
        EXPECT_FALSE(blastHeard());
        EXPECT_EQ(flames(BURST), 0u);
        shootAt(3, 4);
        EXPECT_TRUE(blastHeard());
        EXPECT_EQ(flames(BURST), 3u);
        EXPECT_TRUE(boxes[0]->isActive());
        EXPECT_GT(boxes[0]->timers.front().remaining, 100);
        EXPECT_EQ(world.cellCodes[3][4], 4);
        EXPECT_EQ(world.lives, 3);
        // A shot at the burning box flashes only and does not put its blast off.
        const float fuse = boxes[0]->timers.front().remaining;
        shootAt(3, 4);
        EXPECT_FALSE(blastHeard());
        EXPECT_EQ(flames(BURST), 3u);
        EXPECT_LT(boxes[0]->timers.front().remaining, fuse);

        // It blinks as a shielded hero does, in step with him; the unlit box
        // does not.
        int hidden = 0, shown = 0;
        while (boxes[0]->isActive() && hidden + shown < 100) {
            step();
            const Timer& blink = gameTimers[HALF_SECOND_TIMER];
            const bool heroHidden = blink.remaining > 0.75f * blink.period;
            if (!boxes[0]->isActive()) break;
            EXPECT_EQ(boxes[0]->isVisible(), !heroHidden);
            ++(heroHidden ? hidden : shown);
            EXPECT_TRUE(boxes[1]->isVisible());
        }
        EXPECT_GT(hidden, 0);
        EXPECT_GT(shown, hidden);

        EXPECT_FALSE(boxes[0]->isActive());
        EXPECT_TRUE(blastHeard());
        EXPECT_EQ(flames(BLAST), 25u);
        EXPECT_EQ(world.lives, dies ? 2 : 3);
        EXPECT_EQ(world.cellCodes[3][4], 0);
        EXPECT_EQ(world.cellCodes[2][2], 0); // the block's cell
        EXPECT_EQ(monster.hitPoints, monsterHitPoints - 10);
        ExplosiveBox& lit = *boxes[1];
        EXPECT_TRUE(lit.isActive());
        EXPECT_GT(lit.timers.front().remaining, 100);
        stepUntilBlown(lit); // about a second later, once
        EXPECT_FALSE(lit.isActive());
        EXPECT_TRUE(blastHeard());
        EXPECT_EQ(world.cellCodes[3][6], 0);
        stopPlayingChannels();
        steps(60);
        EXPECT_FALSE(blastHeard()) << "a box blows once";
    }
}

// Boxes lit by one blast blow together: a second blast does not light a
// burning fuse again.
TEST_F(ExplosiveBoxTest, BoxesLitByOneBlastBlowTogether) {
    build({"########", "#......#", "#..xxx.#", "#......#", "#......#", "#......#", "########"},
          {{'x', 4}});
    putHeroOnCell(5, 1);
    const auto boxes = all<ExplosiveBox>();
    ASSERT_EQ(boxes.size(), 3u);
    shootAt(2, 3);
    shootAt(2, 3);
    stepUntilBlown(*boxes[0]);
    ASSERT_FALSE(boxes[0]->isActive());
    ASSERT_TRUE(boxes[1]->fuseBurns() && boxes[2]->fuseBurns());
    stepUntilBlown(*boxes[1]);
    EXPECT_FALSE(boxes[1]->isActive());
    EXPECT_FALSE(boxes[2]->isActive()) << "in the same frame";
    EXPECT_EQ(flames(BLAST), 2 * 25u);
}

TEST_F(ExplosiveBoxTest, ABlockOnABoxsCellBurstsWithItAndTheBoxStandsUntilItsBlast) {
    build({"#######", "#.....#", "#..x..#", "#.....#", "#.....#", "#######"}, {{'x', 4}});
    putHeroOnCell(4, 1);
    ExplosiveBox& box = *first<ExplosiveBox>();
    LevelObject& block = *world.blockModels.emplace();
    block.show();
    block.row = 2;
    block.column = 3;
    block.life = 2;
    block.frame.position = world.cellToWorld(2, 3);
    world.rebuildCellGrids();
    shootAt(2, 3);
    shootAt(2, 3);
    EXPECT_TRUE(blastHeard());
    EXPECT_TRUE(world.blockModels.empty());
    EXPECT_EQ(world.blockGrid[2][3], nullptr);
    EXPECT_EQ(world.cellCodes[2][3], 4);
    EXPECT_TRUE(box.fuseBurns());
    stepUntilBlown(box);
    EXPECT_EQ(world.cellCodes[2][3], 0);
}

// The choice goes by the mesh name without regard to upper or lower case. The number in the first
// part is not always that of the image, as BLOCK4 takes block3_shadow. The number after the
// underscore counts too: Block1_3 has a shadow and Block1_6 has none.
TEST_F(ExplosiveBoxTest, BlocksGetTheFlatShadowOfTheirMeshName) {
    struct Case {
        const char* mesh;
        const char* image; // nullptr: no shadow
        float alpha;
    };
    const Case cases[] = {{"Block1_3.x", "block1_shadow.tga", 200},
                          {"BLOCK4_2.X", "block3_shadow.tga", 220},
                          {"block2_5.x", "block2_shadow.tga", 220},
                          {"stone1_1.x", "block4_shadow.tga", 220},
                          {"Block6_1.x", nullptr, 0},
                          {"Block1_6.x", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        // A bare object with a position and a mesh name is enough, so no level or loaded mesh is
        // needed.
        LevelObject block;
        block.frame.position.set(20, 0, 30);
        block.meshes.emplace_back();
        block.meshes.back().name = c.mesh;
        addBlockShadow(block);
        if (!c.image) {
            EXPECT_TRUE(block.shadowSprites.empty());
            continue;
        }
        ASSERT_EQ(block.shadowSprites.size(), 1u);
        const Billboard& shadow = *block.shadowSprites.front();
        EXPECT_EQ(shadow.frameNames.front(), c.image);
        EXPECT_EQ(shadow.colour.a, c.alpha);
        EXPECT_EQ(shadow.width, 7);
        // The shadow is shifted by -1.5 in x and z from the block's position, 20 to 18.5 and 30 to
        // 28.5, and lies at height 1.
        EXPECT_EQ(shadow.frame.position, Vec3(18.5f, 1, 28.5f)); // under the block
        EXPECT_EQ(shadow.facesCamera, 0);
        EXPECT_NEAR(shadow.frame.forward.y, 1, 1e-4f); // flat, facing up
    }
    // An object without meshes has no name to go by, and the call must leave it without a shadow.
    LevelObject bare;
    addBlockShadow(bare);
    EXPECT_TRUE(bare.shadowSprites.empty());
}

} // namespace
