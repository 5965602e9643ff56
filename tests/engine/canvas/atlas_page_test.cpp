#include "engine/canvas/atlas_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas/texture_cache.h"

namespace {

TEST(AtlasPageTest, PicturesGetPlacesApartWithTheirBorderInsideThePage) {
    AtlasPage page;
    std::vector<Rect2i> placed;
    // Mixed heights, so several shelves open and the short ones fill in.
    const Vec2i sizes[] = {{24, 40}, {96, 96}, {16, 16}, {256, 7}, {3, 40}, {250, 256}, {1, 1}};
    for (int round = 0; round < 30; ++round) {
        for (Vec2i size : sizes) {
            std::optional<Rect2i> at = page.place(size.x, size.y);
            ASSERT_TRUE(at) << "round " << round;
            EXPECT_EQ(at->size, size);
            placed.push_back(*at);
        }
    }
    const Rect2i whole{0, 0, AtlasPage::SIZE, AtlasPage::SIZE};
    for (size_t i = 0; i < placed.size(); ++i) {
        const Rect2i bordered = placed[i].grow(AtlasPage::PADDING);
        ASSERT_TRUE(whole.encloses(bordered)) << i;
        for (size_t j = 0; j < i; ++j) ASSERT_FALSE(bordered.intersects(placed[j].grow(AtlasPage::PADDING))) << i << " " << j;
    }

    EXPECT_FALSE(page.place(AtlasPage::MAX_SIDE + 1, 4));
    EXPECT_FALSE(page.place(4, 0));
    // Filled up, a page says so rather than overlapping.
    int more = 0;
    while (page.place(200, 200)) ++more;
    EXPECT_LT(more, 100);
    EXPECT_FALSE(page.place(200, 200));
    EXPECT_NE(AtlasPage().id(), page.id());
}

TEST(AtlasPageTest, TheCacheGivesSmallPicturesAPlaceAndLargeOnesNone) {
    TextureCache cache;
    TextureCache another;
    TextureRef a = cache.from_image(*Image::create(24, 40, Color::white()));
    TextureRef b = another.from_image(*Image::create(16, 16, Color::white()));
    TextureRef map = cache.from_image(*Image::create(448, 448, Color::white()));
    ASSERT_TRUE(a && b && map);
    ASSERT_NE(a->page, nullptr);
    EXPECT_EQ(a->page, b->page);  // every cache fills the same pages
    EXPECT_EQ(a->page_rect.size, (Vec2i{24, 40}));
    EXPECT_FALSE(a->page_rect.grow(AtlasPage::PADDING).intersects(b->page_rect));
    EXPECT_EQ(map->page, nullptr);

    // Redrawn at another size, a picture moves to a place that fits it, or
    // to a texture of its own.
    const Rect2i before = a->page_rect;
    ASSERT_TRUE(cache.update(a, *Image::create(24, 40, Color::black())));
    EXPECT_EQ(a->page_rect, before);
    ASSERT_TRUE(cache.update(a, *Image::create(30, 10, Color::black())));
    ASSERT_NE(a->page, nullptr);
    EXPECT_EQ(a->page_rect.size, (Vec2i{30, 10}));
    ASSERT_TRUE(cache.update(a, *Image::create(300, 10, Color::black())));
    EXPECT_EQ(a->page, nullptr);
}

}  // namespace
