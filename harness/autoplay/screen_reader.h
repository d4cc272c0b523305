// What the autoplay player sees of the game: the things on the screen and
// nothing of the game's internals. Each frame the reader collects the active
// objects that a player would recognise by their look (the fighter, the
// bosses, their shots, the items, the shop's cards) with their place and
// size in world units, and the active widgets by name with their rectangle
// in screen pixels, their fill, their text and whether they take a tap.
//
//   autoplay::ScreenView view = autoplay::ReadScreen(world, adShowing);
//   if (const auto* play = view.Widget("btnPlay"); play && play->tappable) { ... }
//
// Lifetime: the view is a copy; it holds no pointer into the world.
#pragma once

#include "engine/math.h"
#include "engine/ui.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace autoplay {

struct SeenThing {
    engine::Vec2 position; // world units, y up
    float radius = 0;      // half of its larger extent, world units
};

struct SeenWidget {
    engine::Rect rect; // screen pixels, y down
    bool tappable = false;
    bool blocksTouch = false; // a press here lands on the widget, not on the battlefield
    float fill = 1;
    std::string text;
};

struct ScreenView {
    std::string scene;
    double realTime = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    bool adShowing = false; // an advertisement covers the screen

    bool fighterSeen = false;
    SeenThing fighter;
    // How far above the fighter's body the finger that leads it must be: the
    // point one unit below the finger, plus the body's drop below that point
    // (as a player learns by steering).
    float fingerAboveFighter = 1.0f;
    std::vector<SeenThing> bosses;
    std::vector<SeenThing> bossShots;
    std::vector<SeenThing> fighterShots;
    std::vector<SeenThing> items;
    std::vector<engine::Vec2> cards; // the shop's card boxes, screen pixels

    // Active widgets by object name (the first one drawn of a name).
    std::map<std::string, SeenWidget> widgets;

    const SeenWidget* Widget(const std::string& name) const;
    bool Tappable(const std::string& name) const;
    engine::Vec2 ToScreen(engine::Vec2 world) const;
    engine::Vec2 ToWorld(engine::Vec2 pixel) const;
    // The visible world's half height (the camera shows x from -7 to 7).
    float HalfHeight() const;
};

ScreenView ReadScreen(engine::World& world, bool adShowing);

} // namespace autoplay
