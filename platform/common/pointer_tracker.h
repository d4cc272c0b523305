// Pointers as the game's touches: the mouse (left button) and real
// touch-screen fingers, turned into per-frame touch phases.
//
//   platform::PointerTracker pointers;
//   pointers.Press(platform::PointerTracker::kMouse, {400, 300});   // from the window's events
//   pointers.Move(platform::PointerTracker::kMouse, {410, 300});
//   pointers.FillInput(world.Input());   // before the frame: touch 0 began at (410, 300)
//   world.Step(dt);
//   pointers.FillInput(world.Input());   // next frame: stationary (moved, if it moved)
//
// Phases: a press is seen as began by the next frame; after that the pointer is
// moved in a frame when it moved since the one before, otherwise stationary;
// a release is seen as ended by one frame and then the touch is gone. A press
// and release between two frames still gives began, then ended in the next
// frame, so a quick click is never lost. Every pointer gets the lowest finger
// id not in use when it is pressed, so the first pointer down is touch 0.
// The mouse also sets mouseDown (true while its touch is down in the frame)
// and mousePosition (where it last was, pressed or not).
//
// Lifetime: a plain value; positions are screen pixels (top-left origin, y down).
#pragma once

#include "engine/input.h"
#include "engine/math.h"

#include <cstdint>
#include <vector>

namespace platform {

class PointerTracker {
public:
    // The key of the mouse; fingers use their own (non-negative) device ids.
    static constexpr int64_t kMouse = -1;

    void Press(int64_t pointer, engine::Vec2 pixel);
    void Move(int64_t pointer, engine::Vec2 pixel);
    void Release(int64_t pointer, engine::Vec2 pixel);
    // Ends every pointer (the window lost the pointers); seen as cancelled.
    void CancelAll();

    // Writes this frame's touches (ordered by finger id), mouseDown and mousePosition.
    void FillInput(engine::InputState& input);

    size_t PointerCount() const { return pointers.size(); }

private:
    struct Pointer {
        int64_t key = 0;
        int fingerId = 0;
        engine::Vec2 position{};
        bool beganSeen = false; // a frame has seen its press
        bool moved = false;     // since the last frame
        bool released = false;
        bool cancelled = false;
    };

    Pointer* Find(int64_t key);
    int FreeFingerId() const;

    std::vector<Pointer> pointers;
    engine::Vec2 mousePosition{};
};

} // namespace platform
