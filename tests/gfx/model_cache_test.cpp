#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

#include "gfx/texture_cache.h"
#include "tests/gfx/model_device.h"
#include "tests/support/model_builder.h"

namespace {

using ModelCache = ModelDeviceTest;

Vec3 boneZeroPosition() {
    const Matrix3x4& t = modelPoseScratch.boneTransforms[0];
    return Vec3(t.m[0][3], t.m[1][3], t.m[2][3]);
}

// "monster1.mdl" with its skins in monster1T.mdl and three sequence groups:
// "idle" in the main file, "walk" in monster101.mdl and "run" in
// monster102.mdl, each moving bone 0 to x = 11 x its group.
mdl::Files monsterFiles() {
    mdl::Spec s = mdl::simpleSpec();
    s.separateTextureFile = true;
    s.textures[0].name = "monster.tga";
    s.groupCount = 3;
    const char* labels[] = {"idle", "walk", "run"};
    s.sequences.resize(3);
    for (int g = 0; g < 3; ++g) {
        s.sequences[g].label = labels[g];
        s.sequences[g].group = g;
        s.sequences[g].blends.assign(1, std::vector<mdl::BoneAnimation>(1));
        s.sequences[g].blends[0][0][0] = {{{static_cast<int16_t>(11 * g)}, 1}};
    }
    return mdl::build(s);
}

void writeMonster(const std::filesystem::path& folder, const mdl::Files& f, int groupFiles = 2) {
    writeFile(folder / "monster1.mdl", f.file);
    writeFile(folder / "monster1T.mdl", f.textureFile);
    for (int g = 1; g <= groupFiles; ++g)
        writeFile(folder / ("monster10" + std::to_string(g) + ".mdl"), f.groupFiles.at(g));
}

TEST_F(ModelCache, TwoObjectsShareOneRecordAndOneSetOfSkins) {
    mdl::Spec s = mdl::simpleSpec();
    s.bodyParts[0].models[0] = mdl::rectangle(10, 60, -20, 20);
    s.textures[0].name = "hero.tga";
    writeFile(folder() / "hero.mdl", mdl::build(s).file);
    writeFile(folder() / "hero.tga", solidTga(255, 0, 0));
    modelFolder = folder().string();

    Model a("hero.mdl", 0, 0, 0), b("hero.mdl", 5, 0, 0);
    EXPECT_EQ(modelCache.size(), 1u);
    EXPECT_EQ(modelTextureCache.count(), 1);
    EXPECT_EQ(modelTextureCache.find("hero.tga"), 0); // by the name in the texture table
    EXPECT_EQ(a.tables, b.tables);
    EXPECT_EQ(a.fileData, b.fileData);
    EXPECT_EQ(a.enabled, 1);
    EXPECT_EQ(b.placement.position, Vec3(5, 0, 0));

    // The skin is bound and modulates the grey of the light.
    look(Vec3(0, 100, 0), Vec3(0, 0, 0), Vec3(0, 0, 1), 1.5707964f);
    device->BeginScene();
    a.drawIfEnabled(device);
    device->EndScene();
    EXPECT_EQ(currentTexture, modelTextureCache.texture(0));
    EXPECT_COLOUR(pixel(32, 20), 0xffe60000u);

    // After the device's textures go, the record loads its skins again.
    emptyTextureCaches();
    reloadModelTextures();
    EXPECT_EQ(modelTextureCache.count(), 1);
    EXPECT_NE(modelTextureCache.texture(0), nullptr);

    // Instances keep their files when the cache lets go of them.
    clearModelCache();
    a.computeBoneMatrices();
    EXPECT_NE(a.fileData, nullptr);
}

TEST_F(ModelCache, CompanionFilesAreReadByName) {
    mdl::Files files = monsterFiles();
    writeMonster(folder(), files);
    modelFolder = folder().string();

    Model m("monster1.mdl", 0, 0, 0);
    ASSERT_EQ(m.tables->textures.size(), 1u);
    EXPECT_EQ(m.tables->textures[0].name, "monster.tga");
    EXPECT_EQ(modelTextureCache.count(), 1); // the skins of the texture file
    ASSERT_EQ(m.groupData.size(), 3u);
    EXPECT_EQ(m.groupData[0], nullptr);
    for (int g = 0; g < 3; ++g) {
        m.selectSequence(g);
        m.computeBoneMatrices();
        EXPECT_FLOAT_EQ(boneZeroPosition().x, 11.0f * g) << "group " << g;
    }
}

// Loads a model with standard output sent to standard error, where the
// death test reads it.
void loadWithMessages(const char* name) {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    Model m(name, 0, 0, 0);
}

TEST(ModelCacheDeathTest, UnreadableFilesEndTheProgram) {
    TempFolder temp;
    std::filesystem::path folder = temp.path();
    modelFolder = folder.string();
    mdl::Files files = monsterFiles();
    const struct {
        const char* what;
        const char* load;
        std::function<void()> prepare;
        const char* message;
    } cases[] = {
        {"missing", "monster1.mdl", [] {}, "unable to open monster1\\.mdl"},
        {"outside the folder", "../monster1.mdl", [&] { writeMonster(folder, files); },
         "unable to open \\.\\./monster1\\.mdl"},
        {"no texture file", "monster1.mdl", [&] { writeFile(folder / "monster1.mdl", files.file); },
         "unable to open monster1T\\.mdl"},
        {"a group file missing", "monster1.mdl", [&] { writeMonster(folder, files, 1); },
         "unable to open monster102\\.mdl"},
        {"damaged", "monster1.mdl",
         [&] {
             writeMonster(folder, files);
             std::vector<uint8_t> cut = files.file;
             cut.resize(cut.size() - 1);
             writeFile(folder / "monster1.mdl", cut);
         },
         "unable to open monster1\\.mdl"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        c.prepare();
        EXPECT_EXIT(loadWithMessages(c.load), ::testing::ExitedWithCode(1), c.message) << c.what;
    }
    std::filesystem::remove_all(folder);
    resetModelFolder();
}

} // namespace
