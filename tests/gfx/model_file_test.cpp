/*
 * Checks that the model parser accepts a well-formed model and refuses damaged ones. Most tests
 * start from baseSpec, which describes a small model; mdl::build turns the description into bytes,
 * and mdl::attach or mdl::parses reads them back. Damage goes in at one of two points: into the
 * description before the build, or into the finished bytes afterwards, where poke32 and peek32
 * reach single header and record fields. One test takes a ready-made file from the fixtures folder
 * instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/os/files.h"
#include "tests/support/model_builder.h"

namespace {

// Two bones, a controller, an animated sequence in the main file, one in a
// group file, and a square whose corners hang on both bones.
mdl::Spec baseSpec() {
    mdl::Spec s = mdl::simpleSpec();
    s.bones.resize(2);
    // A parent must come before its child in the table, so bone 1 may hang on bone 0 but not on
    // itself or a later bone; the damage table relies on this.
    s.bones[1].parent = 0;
    // This names entry 0 of the controller table, which exists only because of the push_back on
    // the next line. With one controller, index 1 is already out of range.
    s.bones[1].controller[5] = 0;
    s.controllers.push_back({});
    s.groupCount = 2;
    mdl::Sequence& idle = s.sequences[0];
    idle.frameCount = 3;
    idle.blends.assign(1, std::vector<mdl::BoneAnimation>(2));
    // The two runs cover 2 + 1 = 3 frames, the frameCount set above: the first stores 1 and 2, the
    // second stores 3.
    idle.blends[0][1][0] = {{{1, 2}, 2}, {{3}, 1}};
    // This is a copy, while idle is a reference into s.sequences. The push_back below may move the
    // vector's storage, so idle must not be used after it.
    mdl::Sequence walk = idle;
    walk.label = "walk";
    walk.group = 1;
    s.sequences.push_back(walk);
    // With two bones the valid entries are 0 and 1, so the value 2 in the damage table is the
    // first bad one.
    s.bodyParts[0].models[0].vertexBones = {0, 0, 1, 1};
    return s;
}

// Overwrites four bytes in place through memcpy, so the offset need not be aligned. Nothing checks
// the range: the caller must keep at + 4 within the vector.
void poke32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    std::memcpy(&bytes[at], &value, 4);
}

// The reading half of poke32, with the same precondition on the offset.
int32_t peek32(const std::vector<uint8_t>& bytes, size_t at) {
    int32_t v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
}

TEST(ModelFile, ReadsTheTablesOfAValidFile) {
    mdl::Files files = mdl::build(baseSpec());
    Model m;
    // A fatal assertion, because the tables are dereferenced straight after it.
    ASSERT_TRUE(mdl::attach(m, files));
    const ModelTables& t = *m.tables;
    EXPECT_EQ(t.bones.size(), 2u);
    EXPECT_EQ(t.bones[1].parent, 0);
    ASSERT_EQ(t.sequences.size(), 2u);
    EXPECT_EQ(t.sequences[1].label, "walk");
    EXPECT_EQ(t.sequences[1].group, 1);
    ASSERT_EQ(t.bodyParts.size(), 1u);
    const BodyPartModel& part = t.bodyParts[0].models[0];
    EXPECT_EQ(part.vertices.size(), 4u);
    ASSERT_EQ(part.meshes.size(), 1u);
    // The square is one strip of four vertices, and a strip of n vertices gives n - 2 triangles,
    // here 2.
    EXPECT_EQ(part.meshes[0].triangleCount, 2);
    EXPECT_EQ(t.maxTriangles, 2);
    EXPECT_EQ(t.maxStripLength, 4);
    EXPECT_EQ(t.textures[0].name, "skin.bmp");
}

TEST(ModelFile, SkinsComeFromTheSeparateTextureFile) {
    mdl::Spec s = baseSpec();
    s.separateTextureFile = true;
    s.textures = {{"a.bmp", 0, 8, 8}, {"b.bmp", 1, 4, 2}};
    // Each family maps skin reference 0 to another texture: family 0 to a.bmp, family 1 to b.bmp.
    s.skinFamilies = {{0}, {1}};
    mdl::Files files = mdl::build(s);
    // Proves that the main file lists no textures, so the two found below can only have come from
    // the separate file.
    ASSERT_EQ(peek32(files.file, mdl::HEADER_TEXTURE_COUNT), 0);
    Model m;
    ASSERT_TRUE(mdl::attach(m, files));
    ASSERT_EQ(m.tables->textures.size(), 2u);
    EXPECT_EQ(m.tables->skinFamilyCount, 2);
    const ModelMesh& mesh = m.tables->bodyParts[0].models[0].meshes[0];
    EXPECT_EQ(meshTexture(*m.tables, mesh, 0).name, "a.bmp");
    EXPECT_EQ(meshTexture(*m.tables, mesh, 1).name, "b.bmp");
}

// The group number is padded to two digits and put before the extension: group 1 of monster1 gives
// "monster1" + "01", while group 12 of hero gives "hero12".
TEST(ModelFile, CompanionFileNames) {
    EXPECT_EQ(modelTextureFileName("monster1.mdl"), "monster1T.mdl");
    EXPECT_EQ(modelSequenceGroupFileName("monster1.mdl", 1), "monster101.mdl");
    EXPECT_EQ(modelSequenceGroupFileName("monster1.mdl", 2), "monster102.mdl");
    EXPECT_EQ(modelSequenceGroupFileName("hero.mdl", 12), "hero12.mdl");
}

// One way to spoil the base model. Each row fills just one of the two functions and leaves the
// other null, which the loop tests before calling: spec runs before the build, bytes on the built
// main file.
struct Damage {
    const char* what;
    std::function<void(mdl::Spec&)> spec;
    std::function<void(std::vector<uint8_t>&)> bytes;
};

TEST(ModelFile, RefusesDamagedFiles) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Finds record i by reading the table's offset from the header of the bytes in hand, then
    // stepping over i records of fixed size.
    auto sequenceRecord = [](const std::vector<uint8_t>& b, int i) {
        return static_cast<size_t>(peek32(b, mdl::HEADER_SEQUENCES)) + mdl::SEQUENCE_SIZE * i;
    };
    const Damage cases[] = {
        {"truncated header", nullptr, [](auto& b) { b.resize(150); }},
        {"truncated commands", nullptr, [](auto& b) { b.resize(b.size() - 1); }},
        {"bone table past the end", nullptr,
         [](auto& b) { poke32(b, mdl::HEADER_BONES, int32_t(b.size())); }},
        {"bone count too large", nullptr,
         [](auto& b) { poke32(b, mdl::HEADER_BONE_COUNT, 1 << 28); }},
        {"negative controller count", nullptr,
         [](auto& b) { poke32(b, mdl::HEADER_CONTROLLER_COUNT, -1); }},
        {"body part table past the end", nullptr,
         [](auto& b) { poke32(b, mdl::HEADER_BODY_PARTS, int32_t(b.size()) - 40); }},
        {"animation past the end", nullptr,
         [&](auto& b) {
             // An offset equal to the file size is the first one with no byte behind it.
             poke32(b, sequenceRecord(b, 0) + mdl::SEQUENCE_ANIMATION, int32_t(b.size()));
         }},
        {"negative animation offset", nullptr,
         [&](auto& b) { poke32(b, sequenceRecord(b, 0) + mdl::SEQUENCE_ANIMATION, -12); }},
        {"no sequences", [](mdl::Spec& s) { s.sequences.clear(); }, nullptr},
        {"no sequence group", [](mdl::Spec& s) { s.groupCount = 0; }, nullptr},
        {"sequence group out of range", [](mdl::Spec& s) { s.sequences[0].group = 2; }, nullptr},
        {"run total of 0", [](mdl::Spec& s) { s.sequences[0].blends[0][1][0][1].total = 0; },
         nullptr},
        {"frame rate not a number", [&](mdl::Spec& s) { s.sequences[0].frameRate = nan; }, nullptr},
        {"motion bone out of range",
         [](mdl::Spec& s) {
             // Motion is switched on as well, so the bad bone belongs to a sequence that has
             // motion to remove.
             s.sequences[0].motionType = 1;
             s.sequences[0].motionBone = 2;
         },
         nullptr},
        {"parent after its child", [](mdl::Spec& s) { s.bones[1].parent = 1; }, nullptr},
        {"parent out of range", [](mdl::Spec& s) { s.bones[1].parent = -2; }, nullptr},
        {"bone controller out of range", [](mdl::Spec& s) { s.bones[1].controller[0] = 1; },
         nullptr},
        {"base of 0", [](mdl::Spec& s) { s.bodyParts[0].base = 0; }, nullptr},
        {"model count of 0", [](mdl::Spec& s) { s.bodyParts[0].models.clear(); }, nullptr},
        {"vertex bone out of range",
         [](mdl::Spec& s) { s.bodyParts[0].models[0].vertexBones[3] = 2; }, nullptr},
        {"normal bone out of range",
         [](mdl::Spec& s) { s.bodyParts[0].models[0].normalBones[0] = 7; }, nullptr},
        {"vertex index out of range",
         [](mdl::Spec& s) { s.bodyParts[0].models[0].meshes[0].strips[0].vertices[2][0] = 4; },
         nullptr},
        {"negative vertex index",
         [](mdl::Spec& s) { s.bodyParts[0].models[0].meshes[0].strips[0].vertices[2][0] = -1; },
         nullptr},
        {"normal index out of range",
         [](mdl::Spec& s) { s.bodyParts[0].models[0].meshes[0].strips[0].vertices[1][1] = 1; },
         nullptr},
        {"negative mesh normal count",
         [](mdl::Spec& s) { s.bodyParts[0].models[0].meshes[0].normalCount = -1; }, nullptr},
        {"skin reference out of range",
         [](mdl::Spec& s) { s.bodyParts[0].models[0].meshes[0].skinReference = 1; }, nullptr},
        {"skin naming a missing texture", [](mdl::Spec& s) { s.skinFamilies = {{1}}; }, nullptr},
        {"no skin family", [](mdl::Spec& s) { s.skinFamilies = {}; }, nullptr},
        {"texture without a width", [](mdl::Spec& s) { s.textures[0].width = 0; }, nullptr},
    };
    // The undamaged model has to parse first; otherwise the refusals below could come from the
    // base model and would prove nothing about the damage.
    ASSERT_TRUE(mdl::parses(mdl::build(baseSpec())));
    for (const Damage& d : cases) {
        // Each case starts from a fresh description, so damage never carries over to the next row.
        mdl::Spec s = baseSpec();
        if (d.spec) d.spec(s);
        mdl::Files files = mdl::build(s);
        if (d.bytes) d.bytes(files.file);
        EXPECT_FALSE(mdl::parses(files)) << d.what;
    }
}

TEST(ModelFile, RefusesTablesSharedPastTheFileSize) {
    // 30 body parts name one table of 30 models, each of 100 vertices over
    // the same zero bytes: 90000 vertices from 7879 bytes.
    mdl::Files files;
    // The read must be fatal on failure: empty bytes are refused too, so a fixture that was not
    // found would otherwise let the test pass.
    ASSERT_TRUE(os::readFile(TOBRIK_FIXTURES_DIR "/model/shared_tables.mdl", files.file));
    EXPECT_FALSE(mdl::parses(files));
}

TEST(ModelFile, RefusesAMissingOrShortGroupFile) {
    mdl::Files files = mdl::build(baseSpec());
    mdl::Files missing = files;
    missing.groupFiles.clear();
    EXPECT_FALSE(mdl::parses(missing));
    mdl::Files shortGroup = files;
    // Entry 1 belongs to the group that "walk" is in. The main file stays whole in both cases, so
    // only the group data can cause the refusal.
    shortGroup.groupFiles[1].resize(20);
    EXPECT_FALSE(mdl::parses(shortGroup));
}

TEST(ModelFile, EveryTruncationIsRefused) {
    // The file ends with the last mesh's commands, so every cut loses something needed.
    mdl::Files files = mdl::build(baseSpec());
    int accepted = 0;
    // The loop stops one byte short of the full length, because the whole file is valid.
    for (size_t n = 0; n < files.file.size(); ++n) {
        mdl::Files cut = files;
        cut.file.resize(n);
        // Asks for the spare capacity to be given up, so that a read past the cut would leave the
        // allocation, where a memory checker can notice it, and not land in old bytes.
        cut.file.shrink_to_fit();
        accepted += mdl::parses(cut);
    }
    EXPECT_EQ(accepted, 0);
}

} // namespace
