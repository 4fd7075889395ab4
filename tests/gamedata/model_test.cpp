// Every model reads with the game's model-file reader: an "idle" sequence
// that moves, the skin families the game selects, skins that are there, and a
// size that stands on the floor at the scale and height the game draws it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "gfx/model.h"
#include "gfx/model_file.h"
#include "platform/gpu/image.h"
#include "tests/gamedata/game_files.h"

namespace {

ModelBuffer buffer(const std::string& relative) {
    EXPECT_TRUE(gameFileExists(relative)) << relative;
    return std::make_shared<const std::vector<uint8_t>>(readGameFile(relative));
}

// The files of a model the way the cache reads them: the texture file when
// the main file has no textures, and every sequence-group file.
struct ModelFiles {
    ModelBuffer main, textures;
    std::vector<ModelBuffer> groups;
};

ModelFiles readModel(const std::string& name) {
    ModelFiles f;
    f.main = buffer("model/" + name);
    int32_t textureCount = 0, groupCount = 0;
    readModelHeaderField(*f.main, mdl::HEADER_TEXTURE_COUNT, textureCount);
    readModelHeaderField(*f.main, mdl::HEADER_GROUP_COUNT, groupCount);
    f.textures = textureCount == 0 ? buffer("model/" + modelTextureFileName(name)) : f.main;
    f.groups.resize(std::max(groupCount, 1));
    for (int g = 1; g < groupCount; ++g)
        f.groups[g] = buffer("model/" + modelSequenceGroupFileName(name, g));
    return f;
}

struct Expected {
    const char* name;
    int skinFamilies;
    float floorZ; // lowest point in model units: the floor at the height the game draws the model
    bool flies = false;
};

const Expected MODELS[] = {
    {"vop1.mdl", 2, -41.7f},     {"monster1.mdl", 2, -41.7f}, {"monster2.mdl", 1, -41.7f},
    {"monster3.mdl", 1, -41.7f}, {"monster4.mdl", 1, -41.7f}, {"monster5.mdl", 1, -41.7f, true},
    {"monster6.mdl", 1, -41.7f}, {"bomba1.mdl", 1, -83.3f},   {"monbomb.mdl", 2, -41.7f},
};

} // namespace

TEST(Models, ReadWithAnIdleSequenceAndTheirSkins) {
    for (const Expected& e : MODELS) {
        SCOPED_TRACE(e.name);
        ModelFiles f = readModel(e.name);
        ModelTables t;
        ASSERT_TRUE(parseModelFiles(*f.main, *f.textures, f.groups, t));
        EXPECT_EQ(t.skinFamilyCount, e.skinFamilies);
        bool idle = false;
        for (const ModelSequence& s : t.sequences)
            if (s.label == "idle") {
                idle = true;
                EXPECT_GT(s.frameRate, 0);
                EXPECT_GE(s.frameCount, 2);
            }
        EXPECT_TRUE(idle);
        ASSERT_EQ(t.bodyParts.size(), 1u);
        // Every skin of every family is an image of the size its table entry gives.
        for (const ModelTexture& tex : t.textures) {
            std::vector<uint8_t> bytes = readGameFile("model/" + tex.name);
            gpu::Image img;
            ASSERT_TRUE(gpu::decodeImage(bytes.data(), bytes.size(), img)) << tex.name;
            EXPECT_EQ(int(img.width), tex.width) << tex.name;
            EXPECT_EQ(int(img.height), tex.height) << tex.name;
        }
        // Each family shows its own look: the second family changes some skin.
        if (e.skinFamilies == 2) {
            int refs = t.skinReferenceCount, changed = 0;
            for (int r = 0; r < refs; ++r)
                changed += t.skins[r] != t.skins[refs + r];
            EXPECT_GT(changed, 0);
        }
    }
}

TEST(Models, TheTextureAndSequenceGroupFilesOfMonsterOne) {
    int32_t textureCount = -1, groupCount = 0;
    std::vector<uint8_t> main = readGameFile("model/monster1.mdl");
    ASSERT_TRUE(readModelHeaderField(main, mdl::HEADER_TEXTURE_COUNT, textureCount));
    ASSERT_TRUE(readModelHeaderField(main, mdl::HEADER_GROUP_COUNT, groupCount));
    EXPECT_EQ(textureCount, 0); // its skins are named in monster1T.mdl
    EXPECT_EQ(groupCount, 3); // and two of its sequences live in monster101.mdl and monster102.mdl
    ModelFiles f = readModel("monster1.mdl");
    ModelTables t;
    ASSERT_TRUE(parseModelFiles(*f.main, *f.textures, f.groups, t));
    std::vector<int> groups;
    for (const ModelSequence& s : t.sequences)
        groups.push_back(s.group);
    EXPECT_EQ(groups, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(t.textures.empty());
}

TEST(Models, IdleMovesAndTheModelStandsOnTheFloor) {
    for (const Expected& e : MODELS) {
        SCOPED_TRACE(e.name);
        ModelFiles f = readModel(e.name);
        Model m;
        ASSERT_TRUE(m.setFiles(f.main, f.textures, f.groups));
        m.setUp(0, 0, 0);
        ASSERT_EQ(m.sequenceLabel, "idle");
        const ModelSequence& idle = m.tables->sequences[m.sequence];
        auto pose = [&](float frame) {
            m.frame = frame;
            m.computeBoneMatrices();
            m.prepareLighting();
            m.poseBodyPart();
            // The scratch may be longer: it keeps the size of the largest model posed.
            const std::vector<Vec3>& v = modelPoseScratch.transformedVertices;
            return std::vector<Vec3>(v.begin(), v.begin() + m.bodyPartModel->vertices.size());
        };
        std::vector<Vec3> first = pose(0);
        std::vector<Vec3> middle = pose((idle.frameCount - 1) / 2.0f);
        float lowest = 1e9f, moved = 0;
        for (size_t i = 0; i < first.size(); ++i) {
            lowest = std::min(lowest, first[i].z);
            moved = std::max(moved, distance(first[i], middle[i]));
        }
        EXPECT_GT(moved, 1.0f);
        if (e.flies) {
            EXPECT_GT(lowest, e.floorZ);
        } else {
            EXPECT_NEAR(lowest, e.floorZ, 4.0f);
        }
    }
}
