// The shop's detail panel: the price label's two forms and the labels written
// from every Info posted once the panel has started.
#include "core/event_dispatcher.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "screens/ui_mananger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the panel at two levels: the price formatter called directly, then a panel built in a
// bare world, fed through the event dispatcher and read back from its text components. The fixture
// wires the labels before the first world step, and posted values reach them only after that step.
TEST(UIManangerPrice, ZeroIsFreeAndEveryOtherPriceHasASpaceBeforeTheDollar) {
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {0, "FREE"}, {1, "1 $"}, {30000, "30000 $"}, {1000000, "1000000 $"}, {2147483647, "2147483647 $"}};
    for (const auto& [price, text] : cases) {
        EXPECT_EQ(UIMananger::PriceText(price), text);
    }
}

class UIManangerPanel : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Object* canvas = world.CreateObject("Canvas").Get();
        canvas->AddComponent<engine::Canvas>();
        panel = world.CreateObject("panelInfo", canvas)->AddComponent<UIMananger>();
        // Each field gets its own Text, so a value written to the wrong field shows up in
        // Labels().
        for (engine::ComponentRef<engine::Text>* field :
             {&panel->txtName, &panel->txtPrice, &panel->txtValueAttack, &panel->txtValueDefence,
              &panel->txtValueHp, &panel->txtValueMana}) {
            *field = world.CreateObject("label", canvas)->AddComponent<engine::Text>();
        }
    }

    void Post(const Observer::Info& info) {
        Observer::EventDispatcherExtension::PostEvent(panel, Observer::EventID::OnDragCardCharacter, info);
    }

    // Same order as the values in a posted Info, so 27 in third place must come back as "27" in
    // third place.
    std::vector<std::string> Labels() const {
        return {panel->txtName->text,         panel->txtPrice->text,   panel->txtValueAttack->text,
                panel->txtValueDefence->text, panel->txtValueHp->text, panel->txtValueMana->text};
    }

    engine::World world;
    UIMananger* panel = nullptr;
};

TEST_F(UIManangerPanel, ListensFromItsStartAndWritesEveryInfo) {
    Post({"Early", 5, 1, 2, 3, 4});
    EXPECT_EQ(Labels(), (std::vector<std::string>(6, ""))) << "not listening before it starts";

    // One step runs the panel's start; without it the next post would leave all six labels empty.
    world.Step(1.0 / 60);
    Post({"Sorrel Vane", 30000, 27, 60, 600, 110});
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Sorrel Vane", "30000 $", "27", "60", "600", "110"}));
    // A second post must replace all six texts: price 0 turns "30000 $" into "FREE".
    Post({"Pell Emberwick", 0, 20, 50, 500, 100});
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Pell Emberwick", "FREE", "20", "50", "500", "100"}));
}

} // namespace
