// The "Shop" scene as authored in data/scenes/shop.json: what a new player
// sees, the carousel's authored numbers giving exactly one box in the front
// zone at rest on every screen shape, drags that bring another card to the
// front, and the way back to "Menu".
#include "tests/screens/screen_flow_support.h"

#include "core/stat_tables.h"
#include "engine/assets.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "scenes/scenes.h"
#include "screens/coin_manager.h"
#include "screens/list_box.h"
#include "screens/list_position_ctrl.h"
#include "screens/shop_manager.h"
#include "screens/ui_mananger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using screenstest::kStep;
using screenstest::ScreenWorld;

// The card sprites the shop swaps between, so that normal and locked images differ.
void RegisterCardSprites() {
    // Ids 0 to 5, one per fighter card. Keep this spelling: the first test compares the pictures
    // with "card_fighter_0" and with silhouette names built on the same pattern.
    for (int i = 0; i < 6; ++i) {
        const std::string name = "card_fighter_" + std::to_string(i);
        engine::Sprites::Register({name, name + ".svg", 420, 560});
    }
    engine::Sprites::Register({"card_locked_overlay", "card_locked_overlay.svg", 420, 560});
}

// One started shop per test. The order in the constructor matters: sprites, scenes and input are
// in place before Start builds the scene, and the two singletons are fetched after it. The
// pointers borrow objects of the world in `w`, so they are good only while that scene is loaded.
class ShopScene {
public:
    explicit ShopScene(int width = 1920, int height = 1080) {
        RegisterCardSprites();
        w.world.RegisterScene("Shop", scenes::BuildShopScene);
        w.AddStandInScenes({"Menu"});
        w.world.Input().screenWidth = width;
        w.world.Input().screenHeight = height;
        w.world.Input().platform = engine::PlatformKind::Android;
        w.Start("Shop");
        shop = ShopManager::Instance();
        ctrl = ListPositionCtrl::Instance();
    }

    std::vector<ListBox*> Boxes() const {
        std::vector<ListBox*> boxes;
        for (const auto& box : ctrl->listBoxes) {
            boxes.push_back(box.Get());
        }
        return boxes;
    }
    // Both tests are upper limits with no lower one: x must be strictly below its limit, while y
    // may equal its own.
    static bool InFront(const ListBox& box) {
        const engine::Vec3 p = box.GetTransform().LocalPosition();
        return p.x < ListBox::kFrontMaxX && p.y <= ListBox::kFrontMaxY;
    }
    void Touch(engine::TouchPhase phase, float x, float y) {
        // One finger, id 0, for one frame. Clearing the list after the step keeps a later RunUntil
        // from seeing the same touch again.
        w.world.Input().touches = {engine::Touch{0, {x, y}, phase}};
        w.world.Step(kStep);
        w.world.Input().touches.clear();
    }
    // Drags the list up by `units` boxes in steps of a quarter box, holds still, lifts.
    void DragUnits(float units) {
        // Box distances are meant for a screen 1080 high and are scaled to the real height. At
        // 1440 the scale is 1.333, so a quarter box is a third of `_unitPos_L.y` in pixels.
        const float scale = static_cast<float>(w.world.Input().screenHeight) / 1080.0f;
        const float step = ctrl->_unitPos_L.y * 0.25f * scale; // pixels
        const float x = static_cast<float>(w.world.Input().screenWidth) * 0.85f;
        float y = static_cast<float>(w.world.Input().screenHeight) * 0.5f;
        Touch(engine::TouchPhase::Began, x, y);
        // Four moves a box; the added 0.5 makes the cast round to the nearest count instead of
        // down. For -2 units the sum is 8.5, hence 8 moves; the sign is used for the direction
        // alone.
        for (int i = 0; i < static_cast<int>(std::fabs(units) * 4 + 0.5f); ++i) {
            // A smaller y is higher on the screen, so positive units lower it. Nothing clamps y,
            // and a long drag may carry the finger past the edge.
            y -= units > 0 ? step : -step;
            Touch(engine::TouchPhase::Moved, x, y);
        }
        Touch(engine::TouchPhase::Moved, x, y); // no movement in the last frame: nothing to slide
        Touch(engine::TouchPhase::Ended, x, y);
    }
    UIMananger& Panel() const { return *w.world.FindComponent<UIMananger>(); }

    ScreenWorld w;
    ShopManager* shop = nullptr;
    ListPositionCtrl* ctrl = nullptr;
};

TEST(ShopManagerScene, ANewPlayerSeesCardZeroInFrontWithItsDetailsAndTheWallet) {
    ShopScene scene;
    ASSERT_NE(scene.shop, nullptr);
    scene.w.RunUntil(0.3);
    const StatCharacterInformation& first = StatCharacterList::Default().statCharacterInformation[0];
    EXPECT_EQ(scene.shop->idCardShow, 0);
    EXPECT_EQ(scene.Panel().txtName->text, first.characterName);
    EXPECT_EQ(scene.Panel().txtPrice->text, "FREE");
    EXPECT_EQ(scene.Panel().txtValueHp->text, std::to_string(first.statHP));
    EXPECT_EQ(CoinManager::Instance()->txtCoin->text, "1000000$");
    // A new player already owns card 0 and fights with it, so there is nothing to buy or select
    // and just one of the three buttons shows.
    EXPECT_TRUE(scene.shop->ButtonActive->ActiveSelf());
    EXPECT_FALSE(scene.shop->ButtonBuy->ActiveSelf());
    EXPECT_FALSE(scene.shop->ButtonSelect->ActiveSelf());
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(scene.shop->listSkinCharacter[i]->ActiveSelf(), i == 0) << "preview " << i;
        const auto* picture = scene.shop->listCard[i]->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(picture->sprite->name,
                  i == 0 ? "card_fighter_0" : "card_fighter_" + std::to_string(i) + "_silhouette")
            << "card " << i << ": locked cards show the dark silhouette of their fighter";
        EXPECT_EQ(picture->sprite->silhouette, i != 0);
    }
    // The sound manager started before the shop: the first card's sound was played.
    ASSERT_EQ(scene.w.PlaysOn(1).size(), 1u);
    EXPECT_EQ(scene.w.PlaysOn(1)[0].clip, "card_swipe");
    EXPECT_TRUE(scene.shop->shadowGame->ActiveSelf());
    // The overlay is still up at 0.3 and must be gone by 1.05, so this check needs the second run.
    scene.w.RunUntil(1.05);
    EXPECT_FALSE(scene.shop->shadowGame->ActiveSelf());
    EXPECT_TRUE(scene.w.writes.empty()) << "a visit that changes nothing stores nothing";
}

TEST(ListPositionCtrlAuthored, ExactlyOneBoxStandsInTheFrontZoneAtRestOnEveryScreen) {
    // The ratios go from 4:3 (1440 by 1080) to about 2.33 (2520 by 1080) and the heights take
    // three values, so layout is tried against both width and scale.
    const std::vector<std::pair<int, int>> screens = {{1440, 1080}, {1920, 1080}, {1280, 720},
                                                      {2340, 1080}, {2520, 1080}, {2960, 1440}};
    for (const auto& [width, height] : screens) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ShopScene scene(width, height);
        scene.w.RunUntil(0.3);
        int inFront = 0;
        const ListBox* front = nullptr;
        for (const ListBox* box : scene.Boxes()) {
            if (ShopScene::InFront(*box)) {
                ++inFront;
                front = box;
            }
        }
        // This has to be an ASSERT: with no box in the zone `front` would still be null, and the
        // lines below dereference it.
        ASSERT_EQ(inFront, 1);
        // Box ids and card ids are separate numberings: at rest box 3 carries card 0.
        EXPECT_EQ(front->listBoxID, 3);
        EXPECT_EQ(scene.shop->idCardShow, 0);
        EXPECT_EQ(scene.Panel().txtPrice->text, "FREE");
        // The player sees it in front: the largest, drawn over every other box,
        // with the shown card's picture, at the curve's point nearest the panel.
        EXPECT_EQ(scene.shop->listCard[0]->Parent(), &front->GetObject());
        for (const ListBox* box : scene.Boxes()) {
            if (box == front) {
                continue;
            }
            EXPECT_LT(box->GetTransform().LocalScale().x, front->GetTransform().LocalScale().x);
            EXPECT_LT(box->GetComponent<engine::SpriteRenderer>()->sortingOrder,
                      front->GetComponent<engine::SpriteRenderer>()->sortingOrder);
            EXPECT_GE(box->GetTransform().LocalPosition().x, front->GetTransform().LocalPosition().x - 0.01f);
        }
    }
}

TEST(ShopManagerScene, DraggingTheListBringsAnotherCardToTheFront) {
    struct Case {
        float units; // up the screen
        int card;
    };
    // The six cards form a ring, so the expected card is the number of units modulo 6, brought
    // into 0 to 5: -1 gives 5, -2 gives 4, and a full turn of 6 comes back to card 0.
    for (const Case& c : std::vector<Case>{{1, 1}, {2, 2}, {-1, 5}, {-2, 4}, {6, 0}}) {
        SCOPED_TRACE(std::to_string(c.units) + " boxes up");
        ShopScene scene;
        scene.w.RunUntil(0.3);
        scene.DragUnits(c.units);
        scene.w.RunUntil(1.5);
        EXPECT_EQ(scene.shop->idCardShow, c.card);
        EXPECT_EQ(scene.shop->oldIdCardShow, c.card);
        const StatCharacterInformation& card =
            StatCharacterList::Default().statCharacterInformation[static_cast<size_t>(c.card)];
        EXPECT_EQ(scene.Panel().txtName->text, card.characterName);
        EXPECT_EQ(scene.shop->ButtonBuy->ActiveSelf(), c.card != 0);
        int inFront = 0;
        for (const ListBox* box : scene.Boxes()) {
            inFront += ShopScene::InFront(*box) ? 1 : 0;
        }
        EXPECT_EQ(inFront, 1) << "whole boxes later, one box stands in front again";
    }
}

TEST(ShopManagerScene, TheBackButtonLeadsToTheMenuASecondAfterThePress) {
    ShopScene scene;
    scene.w.RunUntil(1.5);
    auto* back = scene.w.world.Find("btnBack")->GetComponent<engine::Button>();
    // Two presses in the same moment must give one load. Pressed at 1.5, it is due at 2.5: still
    // absent at 2.45 and recorded by 2.6. The margin of 0.02 further down allows for time that
    // advances in whole frames.
    back->Click();
    back->Click();
    scene.w.RunUntil(2.45);
    EXPECT_TRUE(scene.w.loads.empty());
    scene.w.RunUntil(2.6);
    ASSERT_EQ(scene.w.loads.size(), 1u);
    EXPECT_EQ(scene.w.loads[0].second, "Menu");
    EXPECT_NEAR(scene.w.loads[0].first, 2.5, 0.02);
}

} // namespace
