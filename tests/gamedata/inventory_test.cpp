// Every file the game opens by name is in the generated tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/gamedata/game_files.h"

namespace {

// Both ends are included, so a call adds last - first + 1 names and none when first is greater
// than last. Names go on the end of the caller's list, which keeps what it already holds.
void addNumbered(std::vector<std::string>& out, const std::string& prefix, int first, int last,
                 const std::string& ext) {
    // The number is written without padding, so any zeros must be part of the prefix: "flare1_00"
    // with 0 to 14 gives flare1_000.tga up to flare1_0014.tga, not flare1_014.tga.
    for (int i = first; i <= last; ++i)
        out.push_back(prefix + std::to_string(i) + ext);
}

// The images the world preloads, in the order it loads them.
std::vector<std::string> preloadedImages() {
    std::vector<std::string> names = {"gunlifebar.tga",   "gunlifebar_ramka.tga", "bullet.tga",
                                      "bullet_enemy.tga", "bulletglue.tga",       "carflr10.jpg",
                                      "carflr20.jpg",     "fire_ball.tga",        "star.tga",
                                      "shade.tga",        "pointGlow_1.tga"};
    // Block shadows are numbered 1 to 4, although the mesh test below expects block meshes
    // numbered 1 to 5.
    for (int i = 1; i <= 4; ++i)
        names.push_back("block" + std::to_string(i) + "_shadow.tga");
    for (const char* s : {"sparkle1_blue", "sparkle1_purple", "sparkle2_blue", "sparkle2_purple",
                          "sparkle2_green", "sparkle2_red"})
        names.push_back(std::string(s) + ".tga");
    addNumbered(names, "me_", 0, 15, ".jpg");
    addNumbered(names, "glue_me_", 0, 15, ".jpg");
    addNumbered(names, "enemy_me_", 0, 15, ".jpg");
    addNumbered(names, "exp_", 0, 20, ".tga");
    addNumbered(names, "explosion2_", 0, 20, ".jpg");
    // The two zeros belong to the prefix, so the series runs from blow000.jpg through blow009.jpg
    // to blow0010.jpg.
    addNumbered(names, "blow00", 0, 14, ".jpg");
    // Each of the three glows comes in each of the four colours, which makes 12 names from
    // glow1_blue.tga to glow3_yellow.tga.
    for (const char* g : {"glow1_", "glow2_", "glow3_"})
        for (const char* c : {"blue", "green", "red", "yellow"})
            names.push_back(std::string(g) + c + ".tga");
    addNumbered(names, "lightning1_", 0, 4, ".tga");
    addNumbered(names, "lightning2_", 0, 10, ".tga");
    addNumbered(names, "lightning_ball1_", 0, 4, ".tga");
    addNumbered(names, "lightning_ball_sfx1_", 0, 4, ".tga");
    addNumbered(names, "flare1_00", 0, 14, ".tga");
    return names;
}

// The folder is joined directly to each name, so it must end in a slash, or be empty for paths
// that start at the root of the tree.
void expectAll(const std::string& folder, const std::vector<std::string>& names) {
    // EXPECT rather than ASSERT lets the loop go on after a miss, so one run reports every absent
    // file by its path. A folder bearing the name does not count, since only regular files pass.
    for (const std::string& n : names)
        EXPECT_TRUE(gameFileExists(folder + n)) << folder << n;
}

} // namespace

TEST(Inventory, ThePreloadedImagesAreAllThere) {
    std::vector<std::string> names = preloadedImages();
    // The total guards the list itself: 21 names before the numbered series, 48 in the three me_
    // series, 42 explosions, 15 blows, 12 glows, 26 lightning images and 15 flares make 179.
    // Changing a range or adding a name means changing this number too.
    EXPECT_EQ(names.size(), 179u);
    expectAll("textures/", names);
}

TEST(Inventory, DisplayLoadingAndFontImages) {
    expectAll("textures/",
              {"2bullet.tga", "4sides.tga", "armour.tga", "score.tga", "time.tga", "fastShoot.tga",
               "glue.tga", "lives.tga", "superspeed.tga", "Level.tga", "Points.tga", "fastshot.tga",
               "bomb_lifebar.tga", "bomb_lifebar_progress.jpg", "intro.jpg", "loadingBar.tga",
               "font.tga"});
    // With an empty folder, each entry carries its own path from the root of the tree.
    expectAll("", {"font_size.dat", "lights1.txt", "HTML/Quendal.url"});
}

TEST(Inventory, MeshesOfBonusesTrapsCannonsAndBlocks) {
    std::vector<std::string> names = {"superspeed1.x",
                                      "2bullet1.x",
                                      "4sides1.x",
                                      "bucks1.x",
                                      "heart1.x",
                                      "armour1.x",
                                      "glue1.x",
                                      "clock1.x",
                                      "momentomore1.x",
                                      "fastshot1.x",
                                      "thorns1_1.x",
                                      "thorns1_2.x",
                                      "thorns_base1_1.x",
                                      "propeller1_1.x",
                                      "propellerpost1_1.x",
                                      "doors1_2.x",
                                      "thornshoris_left1_1.x",
                                      "thornshoris_right1_1.x",
                                      "thornshoris_base1_1.x",
                                      "thornshoris_left1_2.x",
                                      "thornshoris_right1_2.x",
                                      "thornshoris_base1_2.x",
                                      "gun1_burrel1.x",
                                      "gun1_post1.x",
                                      "gun1_base1.x",
                                      "gluegun1_burrel1.x",
                                      "gluegun1_post1.x",
                                      "gluegun1_base1.x",
                                      "electrictrap.x",
                                      "teleporter1_1.x",
                                      "box1_expl.x"};
    // Five blocks in five variants add 25 names, Block1_1.x to Block5_5.x; with the 31 above and
    // the five stones below, the list reaches 61.
    for (int b = 1; b <= 5; ++b)
        for (int v = 1; v <= 5; ++v)
            names.push_back("Block" + std::to_string(b) + "_" + std::to_string(v) + ".x");
    addNumbered(names, "stone1_", 1, 5, ".x");
    expectAll("xfiles/", names);
    // Walls for the levels to place.
    EXPECT_GE(gameFiles("xfiles", ".x").size(), names.size() + 4);
}

TEST(Inventory, ModelsSoundsAndMusic) {
    expectAll("model/", {"vop1.mdl", "monster1.mdl", "monster1T.mdl", "monster101.mdl",
                         "monster102.mdl", "monster2.mdl", "monster3.mdl", "monster4.mdl",
                         "monster5.mdl", "monster6.mdl", "bomba1.mdl", "monbomb.mdl"});
    expectAll("sound/", {"click.wav", "death1.wav", "death2.wav", "eat.wav", "finishbonus.wav",
                         "take_bonus.wav", "walk.wav", "explodeblock.wav", "fire.wav"});
    expectAll("music/", {"musiclist.txt"});
}
