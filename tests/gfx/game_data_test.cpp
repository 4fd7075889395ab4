// The graphics resources load the data tree that the build generates.
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/bitmap_font.h"
#include "gfx/mx_mesh.h"
#include "gfx_test.h"

namespace {

// Runs the real loaders over the generated data tree, so that whole assets are checked and not
// just small fixtures. The fixture makes that tree the working folder, and the relative paths in
// the tests then resolve inside it. One test walks the mesh folder; the other loads a light file
// and a font, then walks the flip-book folder. Without a device or without the tree, the tests
// skip.
class GameDataTest : public GfxDeviceTest {
  protected:
    // The scratch folder takes the working folder back at the end.
    void SetUp() override {
        // The base enters the scratch folder, so the change to the data tree has to come after it.
        GfxDeviceTest::SetUp();
        if (IsSkipped()) return;
        if (!std::filesystem::exists(std::string(TOBRIK_GAME_DIR) + "/xfiles"))
            GTEST_SKIP() << "no generated data tree";
        os::changeFolder(TOBRIK_GAME_DIR);
    }
};

} // namespace

TEST_F(GameDataTest, EveryMeshLoadsWithItsTextures) {
    int meshes = 0;
    for (const auto& entry : std::filesystem::directory_iterator("xfiles")) {
        if (entry.path().extension() != ".x") continue;
        std::string name = entry.path().filename().string();
        Mesh mesh;
        mesh.init();
        mesh.load(name);
        // An ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(mesh.d3dMesh, nullptr) << name;
        EXPECT_GT(mesh.d3dMesh->GetNumFaces(), 0u) << name;
        const auto* records =
            static_cast<const D3DXMATERIAL*>(mesh.materialBuffer->GetBufferPointer());
        for (DWORD i = 0; i < mesh.materialCount; ++i) {
            const char* texture = records[i].pTextureFilename;
            // A material without a texture has a null or empty name. The message streams the name
            // only on failure, when it is known to be set.
            bool named = texture && *texture;
            EXPECT_TRUE(!named || mesh.textures[i]) << name << ": " << texture;
        }
        ++meshes;
    }
    // Keeps the test from passing on a folder without .x files.
    EXPECT_GT(meshes, 0);
}

TEST_F(GameDataTest, LightsFontAndFlipBooks) {
    loadLightsFile("lights1.txt");
    EXPECT_GT(sceneLights.size(), 0u);

    BitmapFont font;
    font.create("font.tga", 16, 7, 32.0f, 36.571430f, device);
    font.loadGlyphWidths("font_size.dat");
    EXPECT_NE(font.texture, nullptr);
    EXPECT_GT(font.glyphWidths[font.glyphIndex('A')], 0);
    font.release();

    for (const auto& entry : std::filesystem::directory_iterator("mx")) {
        std::string file = entry.path().filename().string();
        // The size test comes first because size() - 7 would wrap round on a shorter name.
        // "torch_tex.mx" passes and leaves "torch" for load.
        if (file.size() < 7 || file.compare(file.size() - 7, 7, "_tex.mx") != 0) continue;
        MxMesh flipBook;
        flipBook.load(file.substr(0, file.size() - 7));
        EXPECT_NE(flipBook.mesh->d3dMesh, nullptr) << file;
        EXPECT_GT(flipBook.period, 0) << file;
        for (size_t i = 0; i < flipBook.images.size(); ++i)
            EXPECT_NE(flipBook.images[i], nullptr) << flipBook.imageNames[i];
    }
}
