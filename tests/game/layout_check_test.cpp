// The real scenes on every screen shape a phone, tablet or desktop has, with
// and without a safe area: every button and slider lies wholly on the screen
// and inside the safe area, is a touch target a thumb can hit (44 CSS pixels,
// 48 for the skill buttons) and no two touch areas that a finger can reach
// overlap, every text fits its box, every backdrop covers the screen, and in
// battle the boss as drawn at every arena position is clear of the HUD.
// Every popup state of every scene is checked, not only the scenes at rest.
#include "ads/watch_video_receive_gold.h"
#include "core/stat_tables.h"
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

// A screen in pixels and its pixels per CSS pixel (a phone's device pixel
// ratio): touch targets are measured in CSS pixels, as a thumb sees them.
struct Shape {
    const char* name;
    int width, height;
    float pixelRatio = 1;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"4x3_1024x768", 1024, 768},           {"16x10_1280x800", 1280, 800},
        {"16x9_1280x720", 1280, 720},          {"16x9_1920x1080", 1920, 1080},
        {"19.5x9_2340x1080", 2340, 1080, 3}, // 780 x 360 CSS pixels
        {"20x9_2400x1080", 2400, 1080, 3},   // 800 x 360
        {"21x9_2560x1080", 2560, 1080},        {"5x3_800x480", 800, 480},
        {"phone_844x390_r3", 2532, 1170, 3},   {"phone_915x412_r2.625", 2402, 1082, 2.625f},
        {"phone_740x360_r3", 2220, 1080, 3},   {"phone_960x412_r2.625", 2520, 1082, 2.625f},
        {"tablet_1180x820_r2", 2360, 1640, 2},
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

// A world sprite's rectangle on the screen (unturned, drawn at its offset).
engine::Rect SpriteScreenRect(engine::World& world, const engine::SpriteRenderer& sprite) {
    const engine::InputState& input = world.Input();
    const engine::Transform& t = sprite.GetObject().GetTransform();
    const engine::Vec3 scale = t.LossyScale();
    const float halfW = sprite.sprite->width * engine::kWorldUnitsPerCanvasUnit * std::fabs(scale.x) * 0.5f;
    const float halfH = sprite.sprite->height * engine::kWorldUnitsPerCanvasUnit * std::fabs(scale.y) * 0.5f;
    const float offsetX = (sprite.flipX ? -sprite.offset.x : sprite.offset.x) * scale.x;
    const engine::Vec2 centre{t.Position().x + offsetX, t.Position().y + sprite.offset.y * scale.y};
    return WorldBoxOnScreen(world, centre, {halfW, halfH}, input);
}

// The distance in pixels from a point to a rectangle (0 inside it).
float DistanceTo(const engine::Rect& r, engine::Vec2 p) {
    const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.width)});
    const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.height)});
    return std::hypot(dx, dy);
}

// The game on one shape and safe area, in one popup state.
class ShapedGame {
public:
    ShapedGame(const Shape& shape, const Insets& insets, const PopupState& state, int fighter = 0) {
        app::GameConfig config;
        config.saveDir = folder.Path();
        game = std::make_unique<app::GameApp>(config);
        EXPECT_TRUE(game->Scripted().SetScreenSize(shape.width, shape.height));
        EXPECT_TRUE(game->Scripted().SetSafeArea(insets.insets));
        engine::World& world = World();
        // A fresh store: the wallet shows its widest balance, 1000000$.
        Run(0.1);
        world.Prefs().SetInt("ShopManageridSelectCard", fighter);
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

    // Buttons and sliders a finger can reach: not wholly under a later raycast
    // target that is not one of their parents (a shade).
    std::vector<engine::RectWidget*> ReachableControls() {
        const std::vector<engine::RectWidget*> widgets = Widgets();
        std::vector<engine::RectWidget*> reachable;
        for (size_t i = 0; i < widgets.size(); ++i) {
            engine::RectWidget& w = *widgets[i];
            if (!IsInteractive(w)) {
                continue;
            }
            const engine::Rect rect = engine::ScreenRect(w);
            bool covered = false;
            for (size_t j = i + 1; j < widgets.size() && !covered; ++j) {
                covered = widgets[j]->raycastTarget && !IsAncestor(widgets[j]->GetObject(), w.GetObject()) &&
                          Inside(rect, engine::ScreenRect(*widgets[j]), 0);
            }
            if (!covered) {
                reachable.push_back(&w);
            }
        }
        return reachable;
    }
    engine::World& World() { return shaped->World(); }

    std::unique_ptr<ShapedGame> shaped;
};

TEST_P(LayoutCheck, ControlsAreWhollyInsideTheSafeAreaAndApart) {
    const engine::Rect safe = engine::SafeAreaRect(World().Input());
    for (engine::RectWidget* w : Widgets()) {
        if (!IsInteractive(*w)) {
            continue;
        }
        const engine::Rect rect = engine::ScreenRect(*w);
        EXPECT_TRUE(Inside(rect, safe)) << w->GetObject().Name() << " at " << Describe(rect)
                                        << " leaves the safe area " << Describe(safe);
    }
    // Touch areas of controls a finger can reach never share a pixel, so a
    // tap between two buttons goes to the one it is nearer.
    const std::vector<engine::RectWidget*> reachable = ReachableControls();
    for (size_t i = 0; i < reachable.size(); ++i) {
        for (size_t j = i + 1; j < reachable.size(); ++j) {
            const engine::Object& a = reachable[i]->GetObject();
            const engine::Object& b = reachable[j]->GetObject();
            if (IsAncestor(a, b) || IsAncestor(b, a)) {
                continue;
            }
            const engine::Rect ra = engine::HitRect(*reachable[i]);
            const engine::Rect rb = engine::HitRect(*reachable[j]);
            EXPECT_FALSE(Overlap(ra, rb))
                << a.Name() << " " << Describe(ra) << " overlaps " << b.Name() << " " << Describe(rb);
        }
    }
}

// Every control a finger can reach is a target a thumb can hit: its touch
// area, as far as it lies on the screen, at least 44 CSS pixels each way (48
// for the skill buttons, tapped in the heat of a fight).
TEST_P(LayoutCheck, EveryControlIsAThumbSizedTarget) {
    const Shape& shape = std::get<0>(GetParam());
    const engine::Rect screen = Screen();
    for (engine::RectWidget* w : ReachableControls()) {
        const engine::Rect hit = engine::HitRect(*w);
        EXPECT_TRUE(Inside(hit, screen))
            << w->GetObject().Name() << "'s touch area " << Describe(hit) << " leaves the screen";
        const std::string& name = w->GetObject().Name();
        const float least = name.rfind("btnSkill", 0) == 0 ? 48.0f : 44.0f;
        const float width =
            (std::min(hit.x + hit.width, screen.width) - std::max(hit.x, 0.0f)) / shape.pixelRatio;
        const float height =
            (std::min(hit.y + hit.height, screen.height) - std::max(hit.y, 0.0f)) / shape.pixelRatio;
        EXPECT_GE(std::min(width, height), least - 0.01f)
            << name << " is a target of " << width << " x " << height << " CSS pixels";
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

// The boss as drawn (its whole picture, not only its body) at every arena
// position stays on the screen and clear of the HUD: its feet never stand
// behind the skill buttons, its head never under the bars.
TEST_P(BattleHudCheck, NoBossPositionIsUnderAHudWidget) {
    ShapedGame shaped(std::get<0>(GetParam()), std::get<1>(GetParam()), States()[6]);
    engine::World& world = shaped.World();
    engine::Object* bossSide = world.Find("Boss");
    ASSERT_NE(bossSide, nullptr);
    engine::Object* boss = bossSide->Children().back();
    const auto* sprite = boss->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr) << "the fighting boss has its picture";
    const engine::Vec3 bossAt = boss->GetTransform().Position();
    const engine::Rect drawnHere = SpriteScreenRect(world, *sprite);
    std::vector<engine::RectWidget*> hud;
    for (engine::RectWidget* w : shaped.Widgets()) {
        const auto* text = dynamic_cast<const engine::Text*>(w);
        if (w->aspect == engine::AspectMode::None && !w->ignoreSafeArea && !(text && text->text.empty())) {
            hud.push_back(w);
        }
    }
    ASSERT_FALSE(hud.empty());
    engine::Object* arena = world.Find("ArenaPositions");
    ASSERT_NE(arena, nullptr);
    const engine::InputState& input = world.Input();
    for (engine::Object* position : arena->Children()) {
        const engine::Vec3 p = position->GetTransform().Position();
        // The picture moved from where the boss stands now to the position.
        const engine::Vec3 from =
            world.MainCamera().WorldToScreen(bossAt, input.screenWidth, input.screenHeight);
        const engine::Vec3 to = world.MainCamera().WorldToScreen(p, input.screenWidth, input.screenHeight);
        engine::Rect drawn = drawnHere;
        drawn.x += to.x - from.x;
        drawn.y += to.y - from.y;
        EXPECT_TRUE(Inside(drawn, shaped.Screen()))
            << position->Name() << " (" << p.x << ", " << p.y << ") puts the boss " << Describe(drawn)
            << " off the screen";
        for (engine::RectWidget* w : hud) {
            const engine::Rect rect = engine::ScreenRect(*w);
            EXPECT_FALSE(Overlap(drawn, rect))
                << position->Name() << " (" << p.x << ", " << p.y << ") puts the boss " << Describe(drawn)
                << " under " << w->GetObject().Name() << " " << Describe(rect);
        }
    }
}

void ExpectTheThumbClear(const Shape& shape, const Insets& insets, int fighterId) {
    ShapedGame shaped(shape, insets, States()[6], fighterId);
    engine::World& world = shaped.World();
    engine::Object* side = world.Find("MainPlayer");
    ASSERT_NE(side, nullptr);
    ASSERT_FALSE(side->Children().empty());
    engine::Object* fighter = side->Children().front();
    const auto* sprite = fighter->GetComponent<engine::SpriteRenderer>();
    const auto* body = fighter->GetComponent<engine::Collider2D>();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(sprite->sprite->name, "fighter_" + std::to_string(fighterId)) << "the chosen fighter fights";
    const engine::InputState& input = world.Input();
    const engine::Vec3 p = fighter->GetTransform().Position();
    const engine::Vec3 finger =
        world.MainCamera().WorldToScreen({p.x, p.y + 1, 0}, input.screenWidth, input.screenHeight);
    const float thumb = 25 * shape.pixelRatio;
    const engine::Rect picture = SpriteScreenRect(world, *sprite);
    EXPECT_GT(DistanceTo(picture, {finger.x, finger.y}), thumb)
        << "the thumb at (" << finger.x << ", " << finger.y << ") covers the picture " << Describe(picture);
    const engine::Vec3 scale = fighter->GetTransform().LossyScale();
    const engine::Rect hitBox = WorldBoxOnScreen(
        world, {p.x + body->offset.x * scale.x, p.y + body->offset.y * scale.y},
        {body->size.x * std::fabs(scale.x) * 0.5f, body->size.y * std::fabs(scale.y) * 0.5f}, input);
    EXPECT_GT(DistanceTo(hitBox, {finger.x, finger.y}), thumb)
        << "the thumb at (" << finger.x << ", " << finger.y << ") covers the body " << Describe(hitBox);
}

// The fighter stands one world unit below the finger that leads it; a thumb,
// a circle of 50 CSS pixels about the finger, covers none of its picture and
// none of its body, so the player sees what they steer.
TEST_P(BattleHudCheck, TheThumbCoversNoneOfTheFighter) {
    const Shape& shape = std::get<0>(GetParam());
    for (int id = 0; id < static_cast<int>(StatCharacterList::kGameCount); ++id) {
        SCOPED_TRACE("fighter " + std::to_string(id));
        ExpectTheThumbClear(shape, std::get<1>(GetParam()), id);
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

// The level map on every shape and safe area, at every level, while the
// marker stands on its first slot and when it has arrived: the map covers the
// screen, the marker and the current level's node are wholly on it, and no
// node, nor the marker, is under a button or the fighter's portrait. Each node
// shows its level as players count (1 to 22).
class LevelMapCheck : public ::testing::TestWithParam<std::tuple<Shape, Insets, int>> {};

std::vector<engine::Rect> MapControls(engine::World& world) {
    std::vector<engine::Rect> rects;
    engine::VisitWidgetsInDrawOrder(world, [&](engine::RectWidget& w) {
        if (w.aspect == engine::AspectMode::None && !w.ignoreSafeArea) {
            rects.push_back(IsInteractive(w) ? engine::HitRect(w) : engine::ScreenRect(w));
        }
    });
    return rects;
}

TEST_P(LevelMapCheck, EveryNodeIsClearOfTheControls) {
    const auto& [shape, insets, level] = GetParam();
    apptest::TempFolder folder("map");
    app::GameConfig config;
    config.saveDir = folder.Path();
    app::GameApp game(config);
    ASSERT_TRUE(game.Scripted().SetScreenSize(shape.width, shape.height));
    ASSERT_TRUE(game.Scripted().SetSafeArea(insets.insets));
    engine::World& world = game.GetWorld();
    world.Prefs().SetInt("SelectManageridLevel", level);
    world.Prefs().SetInt("SelectManageridLevelOld", level);
    for (int i = 0; i < 6; ++i) {
        game.StepFrame();
    }
    world.LoadScene("SelectLevel");
    const engine::Rect screen{0, 0, float(shape.width), float(shape.height)};
    // 0.5 s: on its first slot; 3 s: moved on to the level's slot.
    for (const int frames : {30, 150}) {
        SCOPED_TRACE(frames == 30 ? "marker on its first slot" : "marker on the level's slot");
        for (int i = 0; i < frames; ++i) {
            game.StepFrame();
        }
        ASSERT_EQ(world.ActiveSceneName(), "SelectLevel");
        const std::vector<engine::Rect> controls = MapControls(world);
        ASSERT_FALSE(controls.empty());
        const auto* map = world.Find("Map")->GetComponent<engine::SpriteRenderer>();
        EXPECT_TRUE(Inside(screen, SpriteScreenRect(world, *map))) << "the map covers the screen";

        const engine::Object* marker = world.Find("frameBoss");
        ASSERT_NE(marker, nullptr);
        const engine::Rect markerRect =
            SpriteScreenRect(world, *marker->GetComponent<engine::SpriteRenderer>());
        EXPECT_TRUE(Inside(markerRect, screen)) << "the marker " << Describe(markerRect) << " is cut off";
        for (const engine::Rect& control : controls) {
            EXPECT_FALSE(Overlap(markerRect, control))
                << "the marker " << Describe(markerRect) << " is under " << Describe(control);
        }

        const engine::Object* nodes = world.Find("LevelNodes");
        ASSERT_NE(nodes, nullptr);
        ASSERT_EQ(nodes->Children().size(), 22u);
        for (size_t k = 0; k < nodes->Children().size(); ++k) {
            const engine::Object* node = nodes->Children()[k];
            const engine::Rect rect = SpriteScreenRect(world, *node->GetComponent<engine::SpriteRenderer>());
            if (frames == 150 && static_cast<int>(k) == level) {
                EXPECT_TRUE(Inside(rect, screen))
                    << "the current level's node " << Describe(rect) << " is cut off";
            }
            if (!Overlap(rect, screen, 0)) {
                continue; // off the screen, where the camera goes when the marker does
            }
            for (const engine::Rect& control : controls) {
                EXPECT_FALSE(Overlap(rect, control))
                    << "level " << k + 1 << "'s node " << Describe(rect) << " is under " << Describe(control);
            }
            ASSERT_FALSE(node->Children().empty());
            const auto* number = node->Children().front()->GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->sprite->name, "map_number_" + std::to_string(k + 1));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShapeAndLevel, LevelMapCheck,
                         ::testing::Combine(::testing::ValuesIn(Shapes()), ::testing::ValuesIn(SafeAreas()),
                                            ::testing::Range(0, 22)),
                         [](const ::testing::TestParamInfo<std::tuple<Shape, Insets, int>>& param) {
                             std::string name = std::string(std::get<0>(param.param).name) + "_" +
                                                std::get<1>(param.param).name + "_level" +
                                                std::to_string(std::get<2>(param.param));
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

} // namespace
