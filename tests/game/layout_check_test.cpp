// The real scenes on every screen shape a phone, tablet or desktop has, with
// and without a safe area: every button and slider lies wholly on the screen
// and inside the safe area, no two that the pointer can reach overlap, every
// text fits its box, every backdrop covers the screen, and in battle no boss
// position overlaps a HUD widget. Every popup state of every scene is
// checked, not only the scenes at rest.
#include "ads/watch_video_receive_gold.h"
#include "engine/assets.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "game/game_app.h"
#include "screens/popup_exit_controller.h"
#include "screens/popup_game_over.h"
#include "screens/popup_pause.h"
#include "screens/popup_setting_controller.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Shape {
    const char* name;
    int width, height;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"4x3_1024x768", 1024, 768},    {"16x10_1280x800", 1280, 800},    {"16x9_1280x720", 1280, 720},
        {"16x9_1920x1080", 1920, 1080}, {"19.5x9_2340x1080", 2340, 1080}, {"20x9_2400x1080", 2400, 1080},
        {"21x9_2560x1080", 2560, 1080}, {"5x3_800x480", 800, 480},
    };
    return shapes;
}

struct Insets {
    const char* name;
    engine::SafeAreaInsets insets;
};

void PrintTo(const Insets& insets, std::ostream* out) {
    *out << insets.name;
}

// None (a desktop), and a landscape phone's: notch on the left, rounded corner
// on the right, the home bar at the bottom.
const std::vector<Insets>& SafeAreas() {
    static const std::vector<Insets> areas = {{"noInsets", {}}, {"notch", {88, 0, 44, 21}}};
    return areas;
}

struct PopupState {
    const char* name;
    const char* scene;
    std::function<void(engine::World&)> open; // nothing: the scene at rest
};

void PrintTo(const PopupState& state, std::ostream* out) {
    *out << state.name;
}

template <class T> void Call(engine::World& world, void (T::*method)()) {
    T* component = world.FindComponent<T>();
    ASSERT_NE(component, nullptr);
    (component->*method)();
}

const std::vector<PopupState>& States() {
    static const std::vector<PopupState> states = {
        {"menu", "Menu", {}},
        {"menuSettings", "Menu", [](engine::World& w) { Call(w, &PopupSettingController::ClickBtnSetting); }},
        {"menuQuit", "Menu", [](engine::World& w) { Call(w, &PopupExitController::ClickBtnExit); }},
        {"levelSelect", "SelectLevel", {}},
        {"shop", "Shop", {}},
        {"shopWatchVideo", "Shop", [](engine::World& w) { Call(w, &WatchVideoReceiveGold::Open); }},
        {"battle", "GamePlay", {}},
        {"pause", "GamePlay", [](engine::World& w) { Call(w, &PopupPause::ClickBtnPause); }},
        {"pauseSettings", "GamePlay",
         [](engine::World& w) {
             Call(w, &PopupPause::ClickBtnPause);
             Call(w, &PopupPause::ClickBtnSetting);
         }},
        {"pauseQuit", "GamePlay",
         [](engine::World& w) {
             Call(w, &PopupPause::ClickBtnPause);
             Call(w, &PopupPause::ClickBtnExit);
         }},
        {"revival", "GamePlay", [](engine::World& w) { Call(w, &PopupGameOver::OpenDialogRes); }},
        {"win", "GamePlay", [](engine::World& w) { Call(w, &PopupGameOver::ShowPopupWin); }},
        {"loss", "GamePlay", [](engine::World& w) { Call(w, &PopupGameOver::ShowPopupLose); }},
        {"lossWatchVideo", "GamePlay",
         [](engine::World& w) {
             Call(w, &PopupGameOver::ShowPopupLose);
             Call(w, &WatchVideoReceiveGold::Open);
         }},
    };
    return states;
}

using Case = std::tuple<Shape, Insets, PopupState>;

std::string Describe(const engine::Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
    return out.str();
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b, float slack = 0.5f) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > slack && h > slack;
}

bool IsAncestor(const engine::Object& maybeAncestor, const engine::Object& object) {
    for (const engine::Object* p = object.Parent(); p; p = p->Parent()) {
        if (p == &maybeAncestor) {
            return true;
        }
    }
    return false;
}

bool IsInteractive(const engine::RectWidget& w) {
    return dynamic_cast<const engine::Button*>(&w) || dynamic_cast<const engine::Slider*>(&w);
}

// A world box (centre and half size) on the screen.
engine::Rect WorldBoxOnScreen(engine::World& world, engine::Vec2 centre, engine::Vec2 half,
                              const engine::InputState& input) {
    const engine::Camera& camera = world.MainCamera();
    const engine::Vec3 a = camera.WorldToScreen({centre.x - half.x, centre.y + half.y, 0}, input.screenWidth,
                                                input.screenHeight);
    const engine::Vec3 b = camera.WorldToScreen({centre.x + half.x, centre.y - half.y, 0}, input.screenWidth,
                                                input.screenHeight);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// A world sprite's rectangle on the screen.
engine::Rect SpriteScreenRect(engine::World& world, const engine::SpriteRenderer& sprite) {
    const engine::InputState& input = world.Input();
    const engine::Transform& t = sprite.GetObject().GetTransform();
    const engine::Vec3 scale = t.LossyScale();
    const float halfW = sprite.sprite->width * engine::kWorldUnitsPerCanvasUnit * std::fabs(scale.x) * 0.5f;
    const float halfH = sprite.sprite->height * engine::kWorldUnitsPerCanvasUnit * std::fabs(scale.y) * 0.5f;
    return WorldBoxOnScreen(world, {t.Position().x, t.Position().y}, {halfW, halfH}, input);
}

// The game on one shape and safe area, in one popup state.
class ShapedGame {
public:
    ShapedGame(const Shape& shape, const Insets& insets, const PopupState& state) {
        app::GameConfig config;
        config.saveDir = folder.Path();
        game = std::make_unique<app::GameApp>(config);
        EXPECT_TRUE(game->Scripted().SetScreenSize(shape.width, shape.height));
        EXPECT_TRUE(game->Scripted().SetSafeArea(insets.insets));
        engine::World& world = World();
        // A fresh store: the wallet shows its widest balance, 1000000$.
        Run(0.1);
        world.LoadScene(state.scene);
        Run(1.5); // loaded, started and faded in
        if (state.open) {
            state.open(world);
            Run(1.0); // the opening tweens have ended
        }
        EXPECT_EQ(world.ActiveSceneName(), state.scene) << "the state must be checked before it leaves";
    }

    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            game->StepFrame();
        }
    }

    engine::World& World() { return game->GetWorld(); }

    std::vector<engine::RectWidget*> Widgets() {
        std::vector<engine::RectWidget*> widgets;
        engine::VisitWidgetsInDrawOrder(World(), [&](engine::RectWidget& w) { widgets.push_back(&w); });
        return widgets;
    }

    engine::Rect Screen() {
        const engine::InputState& input = World().Input();
        return {0, 0, static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight)};
    }

private:
    apptest::TempFolder folder{"layout"};
    std::unique_ptr<app::GameApp> game;
};

class LayoutCheck : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const auto& [shape, insets, state] = GetParam();
        shaped = std::make_unique<ShapedGame>(shape, insets, state);
    }
    std::vector<engine::RectWidget*> Widgets() { return shaped->Widgets(); }
    engine::Rect Screen() { return shaped->Screen(); }
    engine::World& World() { return shaped->World(); }

    std::unique_ptr<ShapedGame> shaped;
};

TEST_P(LayoutCheck, ControlsAreWhollyInsideTheSafeAreaAndApart) {
    const std::vector<engine::RectWidget*> widgets = Widgets();
    const engine::Rect safe = engine::SafeAreaRect(World().Input());
    // Reachable: not wholly under a later raycast target that is not one of its parents (a shade).
    std::vector<engine::RectWidget*> reachable;
    for (size_t i = 0; i < widgets.size(); ++i) {
        engine::RectWidget& w = *widgets[i];
        if (!IsInteractive(w)) {
            continue;
        }
        const engine::Rect rect = engine::ScreenRect(w);
        EXPECT_TRUE(Inside(rect, safe))
            << w.GetObject().Name() << " at " << Describe(rect) << " leaves the safe area " << Describe(safe);
        bool covered = false;
        for (size_t j = i + 1; j < widgets.size() && !covered; ++j) {
            covered = widgets[j]->raycastTarget && !IsAncestor(widgets[j]->GetObject(), w.GetObject()) &&
                      Inside(rect, engine::ScreenRect(*widgets[j]), 0);
        }
        if (!covered) {
            reachable.push_back(&w);
        }
    }
    for (size_t i = 0; i < reachable.size(); ++i) {
        for (size_t j = i + 1; j < reachable.size(); ++j) {
            const engine::Object& a = reachable[i]->GetObject();
            const engine::Object& b = reachable[j]->GetObject();
            if (IsAncestor(a, b) || IsAncestor(b, a)) {
                continue;
            }
            const engine::Rect ra = engine::ScreenRect(*reachable[i]);
            const engine::Rect rb = engine::ScreenRect(*reachable[j]);
            EXPECT_FALSE(Overlap(ra, rb))
                << a.Name() << " " << Describe(ra) << " overlaps " << b.Name() << " " << Describe(rb);
        }
    }
}

TEST_P(LayoutCheck, EveryTextFitsItsBox) {
    for (engine::RectWidget* w : Widgets()) {
        const auto* text = dynamic_cast<const engine::Text*>(w);
        if (text == nullptr || text->text.empty()) {
            continue;
        }
        EXPECT_TRUE(text->Fits()) << w->GetObject().Name() << " \"" << text->text << "\" at "
                                  << text->FittedFontSize() << " in " << engine::LayoutSize(*w).x << " x "
                                  << engine::LayoutSize(*w).y;
    }
}

TEST_P(LayoutCheck, BackdropsCoverTheWholeScreen) {
    engine::World& world = World();
    int backdrops = 0;
    for (engine::RectWidget* w : Widgets()) {
        if (w->aspect == engine::AspectMode::Cover) {
            ++backdrops;
            EXPECT_TRUE(Inside(Screen(), engine::ScreenRect(*w))) << w->GetObject().Name();
        }
    }
    for (const char* name : {"bg_0", "ShopBackground", "Map"}) {
        engine::Object* object = world.Find(name);
        if (object == nullptr || !object->ActiveInHierarchy()) {
            continue;
        }
        ++backdrops;
        const engine::Rect rect = SpriteScreenRect(world, *object->GetComponent<engine::SpriteRenderer>());
        EXPECT_TRUE(Inside(Screen(), rect)) << name << " at " << Describe(rect);
    }
    EXPECT_GT(backdrops, 0) << "every scene has a backdrop";
}

class BattleHudCheck : public ::testing::TestWithParam<std::tuple<Shape, Insets>> {};

TEST_P(BattleHudCheck, NoBossPositionIsUnderAHudWidget) {
    ShapedGame shaped(std::get<0>(GetParam()), std::get<1>(GetParam()), States()[6]);
    auto Widgets = [&] { return shaped.Widgets(); };
    auto Screen = [&] { return shaped.Screen(); };
    engine::World& world = shaped.World();
    engine::Object* bossSide = world.Find("Boss");
    ASSERT_NE(bossSide, nullptr);
    const auto* collider = bossSide->Children().back()->GetComponent<engine::Collider2D>();
    ASSERT_NE(collider, nullptr) << "the fighting boss has its body";
    const engine::Vec3 scale = collider->GetObject().GetTransform().LossyScale();
    const engine::Vec2 half{collider->size.x * std::fabs(scale.x) * 0.5f,
                            collider->size.y * std::fabs(scale.y) * 0.5f};
    std::vector<engine::RectWidget*> hud;
    for (engine::RectWidget* w : Widgets()) {
        const auto* text = dynamic_cast<const engine::Text*>(w);
        if (w->aspect == engine::AspectMode::None && !w->ignoreSafeArea && !(text && text->text.empty())) {
            hud.push_back(w);
        }
    }
    ASSERT_FALSE(hud.empty());
    engine::Object* arena = world.Find("ArenaPositions");
    ASSERT_NE(arena, nullptr);
    for (engine::Object* position : arena->Children()) {
        const engine::Vec3 p = position->GetTransform().Position();
        const engine::Rect body = WorldBoxOnScreen(
            world, {p.x + collider->offset.x, p.y + collider->offset.y}, half, world.Input());
        EXPECT_TRUE(Inside(body, Screen())) << position->Name() << " puts the boss off the screen";
        for (engine::RectWidget* w : hud) {
            const engine::Rect rect = engine::ScreenRect(*w);
            EXPECT_FALSE(Overlap(body, rect))
                << position->Name() << " (" << p.x << ", " << p.y << ") puts the boss " << Describe(body)
                << " under " << w->GetObject().Name() << " " << Describe(rect);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShapeAndPopup, LayoutCheck,
                         ::testing::Combine(::testing::ValuesIn(Shapes()), ::testing::ValuesIn(SafeAreas()),
                                            ::testing::ValuesIn(States())),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name = std::string(std::get<0>(param.param).name) + "_" +
                                                std::get<1>(param.param).name + "_" +
                                                std::get<2>(param.param).name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

INSTANTIATE_TEST_SUITE_P(EveryShape, BattleHudCheck,
                         ::testing::Combine(::testing::ValuesIn(Shapes()), ::testing::ValuesIn(SafeAreas())),
                         [](const ::testing::TestParamInfo<std::tuple<Shape, Insets>>& param) {
                             std::string name = std::string(std::get<0>(param.param).name) + "_" +
                                                std::get<1>(param.param).name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// The level map covers the screen and the camera keeps the marker of the
// current level on it, wherever on the map that level lies.
class LevelMapCheck : public ::testing::TestWithParam<std::tuple<Shape, int>> {};

TEST_P(LevelMapCheck, TheCurrentLevelsMarkerIsOnTheScreen) {
    const auto& [shape, level] = GetParam();
    apptest::TempFolder folder("map");
    app::GameConfig config;
    config.saveDir = folder.Path();
    app::GameApp game(config);
    ASSERT_TRUE(game.Scripted().SetScreenSize(shape.width, shape.height));
    engine::World& world = game.GetWorld();
    world.Prefs().SetInt("SelectManageridLevel", level);
    world.Prefs().SetInt("SelectManageridLevelOld", level);
    for (int i = 0; i < 6; ++i) {
        game.StepFrame();
    }
    world.LoadScene("SelectLevel");
    for (int i = 0; i < 3 * 60; ++i) { // the marker has moved on to the level's slot
        game.StepFrame();
    }
    ASSERT_EQ(world.ActiveSceneName(), "SelectLevel");
    const engine::Object* marker = world.Find("frameBoss");
    ASSERT_NE(marker, nullptr);
    const engine::Vec3 p = marker->GetTransform().Position();
    const engine::Vec3 pixel = world.MainCamera().WorldToScreen(p, shape.width, shape.height);
    EXPECT_GE(pixel.x, 0);
    EXPECT_LE(pixel.x, shape.width);
    EXPECT_GE(pixel.y, 0);
    EXPECT_LE(pixel.y, shape.height);
    const auto* map = world.Find("Map")->GetComponent<engine::SpriteRenderer>();
    const engine::Rect rect = SpriteScreenRect(world, *map);
    EXPECT_TRUE(Inside({0, 0, float(shape.width), float(shape.height)}, rect)) << "the map covers the screen";
}

INSTANTIATE_TEST_SUITE_P(EveryShapeAndLevel, LevelMapCheck,
                         ::testing::Combine(::testing::ValuesIn(Shapes()), ::testing::Values(0, 7, 14, 21)),
                         [](const ::testing::TestParamInfo<std::tuple<Shape, int>>& param) {
                             std::string name = std::string(std::get<0>(param.param).name) + "_level" +
                                                std::to_string(std::get<1>(param.param));
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

} // namespace
