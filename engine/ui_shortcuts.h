// Keys and game-controller buttons that click buttons of the user interface,
// exactly as a tap on the button's centre would: only a button that is active,
// interactable and not covered (a tap there would reach it) is clicked, and
// through its own bindings, so a key runs the very handler the button runs.
//
//   auto* keys = world.CreateObject("KeyShortcuts")->AddComponent<KeyShortcuts>();
//   keys->shortcuts.push_back({"btnResume", {Key::P}, {PadButton::Start}});  // resumes when paused
//   keys->shortcuts.push_back({"btnPause", {Key::P}, {PadButton::Start}});   // pauses otherwise
//   keys->shortcuts.push_back({"btnBack", {Key::Escape}, {}, false});        // not on Android
//
// Rules: in its frame update, for every key (then controller button) pressed
// in this frame, the shortcuts are tried in their order and the first whose
// button can be tapped clicks; the press is then spent. Buttons are found by
// their object's name among the active widgets; of several of that name the
// topmost that can be tapped wins. A shortcut with `onAndroid` false is
// skipped while the platform is Android, where Escape is the phone's back key:
// there a screen that handles it itself (the quit confirmation) keeps it, and
// the others go back with it. On Android, Escape's shortcuts act when the key
// is released (a back gesture may deliver only the release).
//
// Lifetime: a component; its shortcuts are its own configured data.
#pragma once

#include "engine/component.h"
#include "engine/input.h"

#include <string>
#include <vector>

namespace engine {

class Button;
class World;

struct KeyShortcut {
    std::string button; // the button object's name
    std::vector<Key> keys;
    std::vector<PadButton> pads;
    bool onAndroid = true;
};

class KeyShortcuts final : public Component {
public:
    BOSSFALL_COMPONENT(KeyShortcuts)

    std::vector<KeyShortcut> shortcuts;

    void Update() override;

private:
    template <class Matches> void ClickFirst(const Matches& matches);
};

// True when a tap on the button's centre would press it: active, enabled,
// interactable and the nearest button under the topmost widget there.
bool CanBeTapped(World& world, const Button& button);

// The topmost active button of that object name that can be tapped, or nullptr.
Button* TappableButtonNamed(World& world, const std::string& name);

} // namespace engine
