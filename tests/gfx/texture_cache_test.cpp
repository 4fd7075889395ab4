/*
 * Checks that a texture cache gives slots to file names in load order, keeps a slot for a load
 * that failed, and lets go of the bound texture when emptied. The fixture adds three small images
 * to what its base class sets up, and most tests load them through its own cache; the last one
 * uses the four global caches. A lookup that finds nothing answers the entry count, one past the
 * last slot.
 */
#include <gtest/gtest.h>

#include "gfx_test.h"

class TextureCacheTest : public GfxDeviceTest {
  protected:
    void SetUp() override {
        GfxDeviceTest::SetUp();
        // A skip in the base SetUp returns only from that call, so it's checked again here.
        if (IsSkipped()) return;
        writeTga("textures/glow.tga", 4, 4, solid(0xffff0000));
        writeTga("int/glow.tga", 4, 4, solid(0xff00ff00));
        writeTga("textures/Glow.tga", 4, 4, solid(0xff0000ff));
    }
    void TearDown() override {
        // Emptied before the base class tears down, as the textures came from the device.
        cache.clear();
        GfxDeviceTest::TearDown();
    }

    TextureCache cache;
};

TEST_F(TextureCacheTest, LoadsEachNameOnce) {
    EXPECT_EQ(cache.find("glow.tga"), 0) << "an empty cache answers 0";
    cache.load(device, "textures", "glow.tga");
    cache.load(device, "textures", "glow.tga");
    cache.load(device, "int", "glow.tga"); // another folder, the same name
    ASSERT_EQ(cache.count(), 1);
    EXPECT_EQ(cache.find("glow.tga"), 0);
    EXPECT_NE(cache.texture(0), nullptr);

    cache.load(device, "textures", "Glow.tga");
    EXPECT_EQ(cache.count(), 2) << "names differ by letter case";
    EXPECT_EQ(cache.find("Glow.tga"), 1);
    EXPECT_EQ(cache.find("GLOW.TGA"), 2);
}

TEST_F(TextureCacheTest, FailedAndRefusedLoadsKeepAnEmptyEntry) {
    // This file exists, so the empty entries for its two paths come from refusing them, not from a
    // missing file.
    writeTga("secret.tga", 4, 4, solid(0xffffffff));
    cache.load(device, "textures", "missing.tga");
    cache.load(device, "textures", "../secret.tga");
    cache.load(device, "textures", folder.path() + "/secret.tga");
    cache.loadWithFormat("textures", "missing.tga", device, 1, D3DFMT_A8R8G8B8);
    ASSERT_EQ(cache.count(), 3) << "the failed name is not tried again";
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(cache.texture(slot), nullptr) << slot;
    EXPECT_EQ(cache.texture(3), nullptr);
    EXPECT_EQ(cache.texture(-1), nullptr);
}

TEST_F(TextureCacheTest, ClearingForgetsTheBoundTexture) {
    cache.loadWithFormat("textures", "glow.tga", device, 1, D3DFMT_A8R8G8B8);
    bindCurrentTexture(device, cache.texture(0));
    ASSERT_EQ(currentTexture, cache.texture(0));
    cache.clear();
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(currentTexture, nullptr);
}

TEST_F(TextureCacheTest, EmptyingTheCachesReleasesAllFourAndForgetsTheBoundTexture) {
    TextureCache* caches[] = {&interfaceTextureCache, &spriteTextureCache, &quadTextureCache,
                              &modelTextureCache};
    for (TextureCache* c : caches)
        c->load(device, "textures", "glow.tga");
    // One texture from the four caches is bound, so emptying them must also reset currentTexture.
    bindCurrentTexture(device, modelTextureCache.texture(0));
    emptyTextureCaches();
    for (TextureCache* c : caches)
        EXPECT_EQ(c->count(), 0);
    EXPECT_EQ(currentTexture, nullptr);
}
