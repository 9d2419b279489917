#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/sdl/picture_cache.h"

namespace {

using Platform::PictureCache;

// Stand-ins for textures: never drawn, only told apart and let go.
class PictureCacheTest : public ::testing::Test {
protected:
    static constexpr std::size_t kBudget = 1000;
    SDL_Texture* Texture(int i) { return reinterpret_cast<SDL_Texture*>(&slots_[static_cast<std::size_t>(i)]); }
    int Index(SDL_Texture* t) { return static_cast<int>(reinterpret_cast<char*>(t) - slots_.data()); }
    void Insert(int i, std::size_t bytes) { cache_.Insert("p" + std::to_string(i), Texture(i), bytes); }
    bool Kept(int i) { return cache_.Find("p" + std::to_string(i)) == Texture(i); }

    std::array<char, 16> slots_{};
    std::vector<int> released_;
    PictureCache cache_{kBudget, [this](SDL_Texture* t) { released_.push_back(Index(t)); }};
};

TEST_F(PictureCacheTest, LetsGoOfTheLeastRecentlyUsedFirstAndKeepsTheBudget) {
    for (int i = 0; i < 4; ++i) {
        Insert(i, 300);  // one a frame: 0, 1, 2 fill 900 of the 1000
        if (i == 2) {
            EXPECT_TRUE(Kept(0));  // 0 used again: 1 is now the oldest
        }
        cache_.EndFrame();
    }
    EXPECT_EQ(released_, std::vector<int>{1});
    EXPECT_EQ(cache_.bytes(), 900u);
    Insert(4, 700);  // over by 600: 2 goes, then 0
    EXPECT_EQ(released_, (std::vector<int>{1, 2, 0}));
    EXPECT_LE(cache_.bytes(), kBudget);
    EXPECT_TRUE(Kept(3));
    EXPECT_TRUE(Kept(4));
    EXPECT_FALSE(Kept(1));
}

TEST_F(PictureCacheTest, APictureUsedEveryFrameStaysAndThisFramesAreNeverLetGo) {
    Insert(0, 600);
    for (int frame = 1; frame < 10; ++frame) {
        cache_.EndFrame();
        ASSERT_TRUE(Kept(0)) << "frame " << frame;
        Insert(frame, 600);  // the one before goes, the one drawn every frame stays
        EXPECT_TRUE(Kept(frame));
    }
    EXPECT_EQ(released_, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // One frame drawing more than the budget holds it all until it ends.
    cache_.EndFrame();
    EXPECT_TRUE(Kept(0));
    Insert(10, 600);
    Insert(11, 600);
    EXPECT_TRUE(Kept(9) == false && Kept(0) && Kept(10) && Kept(11));
    EXPECT_EQ(cache_.bytes(), 1800u);
    cache_.EndFrame();
    Insert(12, 100);  // the next frame brings it back under
    EXPECT_LE(cache_.bytes(), kBudget);
    EXPECT_TRUE(Kept(12));
}

TEST_F(PictureCacheTest, ClearLetsGoOfEverythingOnce) {
    Insert(0, 10);
    Insert(1, 10);
    cache_.Insert("p1", Texture(2), 10);  // a key made again lets go of its old texture
    EXPECT_EQ(released_, std::vector<int>{1});
    cache_.Clear();
    EXPECT_EQ(cache_.size(), 0u);
    EXPECT_EQ(cache_.bytes(), 0u);
    std::sort(released_.begin(), released_.end());
    EXPECT_EQ(released_, (std::vector<int>{0, 1, 2}));
}

}  // namespace
