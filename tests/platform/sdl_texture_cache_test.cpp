// What the desktop's sprite texture cache keeps: a texture drawn lately stays,
// one not drawn for a while goes, and opaque pictures are told apart so they
// are copied without blending.
#ifdef BOSSFALL_HAVE_SDL

#include "core/data_folder.h"
#include "platform/sdl/texture_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using platform::TextureCache;

// Real art of the game: a full-screen background and a round button.
const engine::Sprite kBackground{"menu_background", "art/menu_background.svg", 1920, 1080};
const engine::Sprite kButton{"btn_play", "art/btn_play.svg", 320, 150};

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture = SDL_CreateRGBSurfaceWithFormat(0, 480, 270, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = picture ? SDL_CreateSoftwareRenderer(picture) : nullptr;
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        cache = std::make_unique<TextureCache>(renderer, DataFolder::Current().Path());
        cache->SetBaseScale(0.25f); // a quarter of 1080p: small rasters, quick tests
    }
    void TearDown() override {
        cache.reset();
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_FreeSurface(picture);
    }

    SDL_Surface* picture = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextureCache> cache;
};

TEST_F(TextureCacheTest, ATextureNotDrawnForAWhileIsReleased) {
    ASSERT_NE(cache->Get(kBackground, 0.25f), nullptr);
    ASSERT_NE(cache->Get(kButton, 0.25f), nullptr);
    EXPECT_EQ(cache->TextureCount(), 2u);
    EXPECT_GT(cache->PixelBytes(), 480u * 270u * 4u - 1) << "the background covers the picture";
    // The button goes on being drawn; the background is not drawn any more.
    for (uint64_t frame = 0; frame <= TextureCache::kKeepFrames; ++frame) {
        cache->EndFrame();
        EXPECT_EQ(cache->TextureCount(), 2u) << "frame " << frame;
        (void)cache->Get(kButton, 0.25f);
    }
    cache->EndFrame();
    EXPECT_EQ(cache->TextureCount(), 1u) << "the background went";
    EXPECT_LT(cache->PixelBytes(), 480u * 270u * 4u);
    EXPECT_NE(cache->Get(kBackground, 0.25f), nullptr) << "and comes back when drawn again";
}

TEST_F(TextureCacheTest, ReleasingBeforeANewScenesFirstFrameKeepsNothing) {
    (void)cache->Get(kBackground, 0.25f);
    (void)cache->Get(kButton, 0.25f);
    cache->EndFrame();
    cache->ReleaseUnused(0);
    EXPECT_EQ(cache->TextureCount(), 0u);
    EXPECT_EQ(cache->PixelBytes(), 0u);
}

TEST_F(TextureCacheTest, OpaquePicturesAreToldApart) {
    bool opaque = false;
    ASSERT_NE(cache->Get(kBackground, 0.25f, &opaque), nullptr);
    EXPECT_TRUE(opaque) << "a background covers every pixel";
    ASSERT_NE(cache->Get(kButton, 0.25f, &opaque), nullptr);
    EXPECT_FALSE(opaque) << "a rounded button has transparent corners";
    (void)cache->Get(kBackground, 0.25f, &opaque);
    EXPECT_TRUE(opaque) << "also when taken from the cache";
}

} // namespace

#endif // BOSSFALL_HAVE_SDL
