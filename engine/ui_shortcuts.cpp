// Key and controller shortcuts of buttons (see engine/ui_shortcuts.h).
#include "engine/ui_shortcuts.h"

#include "engine/ui.h"
#include "engine/world.h"

#include <algorithm>

namespace engine {

// Turns the frame's key and pad presses into button clicks: Update scans the inputs, ClickFirst
// walks the shortcuts matching one, TappableButtonNamed finds the button and CanBeTapped puts it
// through the pointer's own hit test. Handlers run at once, so a later input in the same frame
// meets the world an earlier click left.
bool CanBeTapped(World& world, const Button& button) {
    if (!button.IsClickable()) {
        return false;
    }
    const Rect r = ScreenRect(button);
    // A raycast-target label inside the button still passes, since PressTargetAt climbs to the
    // nearest button; a separate shade over the centre fails.
    return r.width > 0 && r.height > 0 && PressTargetAt(world, r.Center()) == &button;
}

Button* TappableButtonNamed(World& world, const std::string& name) {
    Button* found = nullptr;
    VisitWidgetsInDrawOrder(world, [&](RectWidget& widget) {
        auto* button = dynamic_cast<Button*>(&widget);
        if (button != nullptr && button->GetObject().Name() == name && CanBeTapped(world, *button)) {
            found = button; // drawn later: on top
        }
    });
    return found;
}

template <class Matches> void KeyShortcuts::ClickFirst(const Matches& matches) {
    World& world = GetWorld();
    const bool android = world.Input().platform == PlatformKind::Android;
    for (const KeyShortcut& shortcut : shortcuts) {
        if ((android && !shortcut.onAndroid) || !matches(shortcut)) {
            continue;
        }
        if (Button* button = TappableButtonNamed(world, shortcut.button)) {
            button->Click();
            // One click per press: with btnResume listed before btnPause on P, going on could
            // click the pause button the resume handler just revealed.
            return;
        }
    }
}

void KeyShortcuts::Update() {
    const InputState& input = GetWorld().Input();
    const bool android = input.platform == PlatformKind::Android;
    for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k) {
        // Android's back key acts when it is let go, as the quit confirmation reads it.
        const bool backKey = android && static_cast<Key>(k) == Key::Escape;
        if (backKey ? input.keysReleased[k] : input.keysPressed[k]) {
            const Key key = static_cast<Key>(k);
            ClickFirst([key](const KeyShortcut& s) {
                return std::find(s.keys.begin(), s.keys.end(), key) != s.keys.end();
            });
        }
    }
    // Runs after all keys: P and Start in one frame are two presses and may click twice.
    for (size_t b = 0; b < static_cast<size_t>(PadButton::Count); ++b) {
        if (input.padPressed[b]) {
            const PadButton pad = static_cast<PadButton>(b);
            ClickFirst([pad](const KeyShortcut& s) {
                return std::find(s.pads.begin(), s.pads.end(), pad) != s.pads.end();
            });
        }
    }
}

} // namespace engine
