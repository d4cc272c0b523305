// The fade layer of the menu, the level select and the shop: "hide" fades the
// black out while the scene opens, and "show" fades it in before the scene is
// left; both move the alpha over time instead of cutting.
#include "tests/screens/screen_flow_support.h"

#include "engine/ui.h"
#include "scenes/scenes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using screenstest::ScreenWorld;

struct FadeCase {
    const char* scene;
    void (*build)(engine::World&);
    const char* leaveBy; // the handler of the scene's own component that leaves for another scene
    const char* component;
    double hide; // seconds of the opening fade (and the wait before the layer goes)
    double show; // seconds of the closing fade (and the wait before the load)
    double leaveAt;
    friend void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.scene; }
};

class FadeLayer : public ::testing::TestWithParam<FadeCase> {};

// The layer's alpha at every frame until `until` seconds after the start.
std::vector<float> AlphaUntil(ScreenWorld& w, engine::Image& layer, double until) {
    std::vector<float> alphas{layer.color.a};
    while (w.SinceStart() < until - 1e-9) {
        w.world.Step(screenstest::kStep);
        if (layer.GetObject().ActiveSelf()) {
            alphas.push_back(layer.color.a);
        }
    }
    return alphas;
}

// Moves from near `from` to near `to`, step by step, passing the middle.
void ExpectFade(const std::vector<float>& alphas, float from, float to) {
    ASSERT_GE(alphas.size(), 10u) << "the fade lasts frames";
    EXPECT_NEAR(alphas.front(), from, 0.05f);
    EXPECT_NEAR(alphas.back(), to, 0.05f);
    bool passedMiddle = false;
    for (size_t i = 1; i < alphas.size(); ++i) {
        EXPECT_LE((alphas[i] - alphas[i - 1]) * (to - from), 0.2f) << "no jump at frame " << i;
        EXPECT_GE((alphas[i] - alphas[i - 1]) * (to - from), 0.0f) << "one way, at frame " << i;
        passedMiddle = passedMiddle || (alphas[i] > 0.3f && alphas[i] < 0.7f);
    }
    EXPECT_TRUE(passedMiddle) << "a fade, not a cut";
}

TEST_P(FadeLayer, HideFadesTheSceneInAndShowFadesItOut) {
    const FadeCase& c = GetParam();
    ScreenWorld w;
    std::vector<std::string> others;
    for (const char* name : {"Menu", "SelectLevel", "Shop", "GamePlay"}) {
        if (name != std::string(c.scene)) {
            others.push_back(name);
        }
    }
    w.AddStandInScenes(others);
    w.world.RegisterScene(c.scene, c.build);
    w.Start(c.scene);
    engine::Object* object = w.world.Find("shadowGame");
    ASSERT_NE(object, nullptr);
    auto* layer = object->GetComponent<engine::Image>();
    ASSERT_NE(layer, nullptr);

    ExpectFade(AlphaUntil(w, *layer, c.hide - 0.02), 1, 0);
    w.RunUntil(c.hide + 0.05);
    EXPECT_FALSE(object->ActiveSelf()) << "the layer goes once faded out";

    w.RunUntil(c.leaveAt);
    engine::Component* owner = w.world.FindComponentByClass(c.component);
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(owner->CallHandler(c.leaveBy));
    ASSERT_TRUE(object->ActiveSelf());
    ExpectFade(AlphaUntil(w, *layer, c.leaveAt + c.show - 0.02), 0, 1);
    EXPECT_TRUE(w.loads.empty()) << "the waits are unchanged: nothing loads before the fade's end";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FadeLayer,
    ::testing::Values(FadeCase{"Menu", scenes::BuildMenuScene, "ClickBtnShop", "MenuManager", 0.7, 0.7, 1.0},
                      FadeCase{"SelectLevel", scenes::BuildSelectLevelScene, "OnBtnBack", "SelectManager",
                               1.0, 1.0, 1.5},
                      FadeCase{"Shop", scenes::BuildShopScene, "ClickBtnBack", "ShopManager", 1.0, 1.0, 1.5}),
    [](const ::testing::TestParamInfo<FadeCase>& p) { return std::string(p.param.scene); });

} // namespace
