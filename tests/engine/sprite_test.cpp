// Sprites: the registry, and the draw order of sprite renderers.
#include "engine/assets.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// Checks that a registered sprite keeps its address for as long as the test holds it, and that
// renderers come out in the order they must be drawn. Registration goes through static calls and
// not through a World, so entries are not tied to one test's World and the names carry a prefix to
// keep them apart.
TEST(SpriteTest, RegistryKeepsAddressesAndUpdatesInPlace) {
    const Sprite* card = Sprites::Register({"SpriteTest.card", "art/card.svg", 300, 420});
    const Sprite* other = Sprites::Register({"SpriteTest.other", "art/other.svg", 10, 10});
    EXPECT_NE(card, other);
    for (int i = 0; i < 100; ++i) {
        Sprites::Register({"SpriteTest.filler" + std::to_string(i), "", 1, 1});
    }
    EXPECT_EQ(Sprites::Get("SpriteTest.card"), card) << "more sprites move none";
    // Registering a known name overwrites the entry behind the old pointer, so card reads 320 by
    // 440 without a new lookup.
    EXPECT_EQ(Sprites::Register({"SpriteTest.card", "art/card_v2.svg", 320, 440}), card);
    EXPECT_EQ(card->file, "art/card_v2.svg");
    EXPECT_EQ(card->width, 320.0f);
    EXPECT_EQ(card->height, 440.0f);
    EXPECT_EQ(Sprites::Get("SpriteTest.missing"), nullptr);
}

TEST(SpriteTest, RenderersDrawBySortingOrderAndOnlyWhenShown) {
    World world;
    const Sprite* sprite = Sprites::Register({"SpriteTest.box", "art/box.svg", 100, 100});
    auto add = [&](const char* name, int order) {
        auto* r = world.CreateObject(name)->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = order;
        return r;
    };
    add("front", 12);
    add("back", 9);
    add("middleA", 10);
    add("middleB", 10);
    // The three left-out renderers have order 11, so a missed filter would put them between the
    // 10s and the 12. Equal orders keep their creation order.
    add("hidden", 11)->GetObject().SetActive(false);
    add("disabled", 11)->SetEnabled(false);
    add("empty", 11)->sprite = nullptr;

    std::vector<std::string> names;
    for (const SpriteRenderer* r : SpriteRenderersInDrawOrder(world)) {
        names.push_back(r->GetObject().Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"back", "middleA", "middleB", "front"}));
}

} // namespace
