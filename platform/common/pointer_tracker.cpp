// Pointer events to touch phases, one frame at a time.
#include "platform/common/pointer_tracker.h"

#include <algorithm>

namespace platform {

// Released entries are passed over, so a key pressed again before its end was reported starts a
// new touch while the old entry still delivers its last phase. The result points into the vector
// and is good only until the next push_back or resize.
PointerTracker::Pointer* PointerTracker::Find(int64_t key) {
    for (Pointer& p : pointers) {
        if (p.key == key && !p.released) {
            return &p;
        }
    }
    return nullptr;
}

// Entries that are released but not yet reported still hold their id, so two touches in one frame
// never share one. With ids 0 and 2 in use this gives 1.
int PointerTracker::FreeFingerId() const {
    for (int id = 0;; ++id) {
        const bool used = std::any_of(pointers.begin(), pointers.end(),
                                      [id](const Pointer& p) { return p.fingerId == id; });
        if (!used) {
            return id;
        }
    }
}

void PointerTracker::Press(int64_t key, engine::Vec2 pixel) {
    if (key == kMouse) {
        mousePosition = pixel;
    }
    if (Pointer* held = Find(key)) {
        held->position = pixel; // a second press without a release: still the same touch
        held->moved = true;
        return;
    }
    Pointer p;
    p.key = key;
    p.fingerId = FreeFingerId();
    p.position = pixel;
    pointers.push_back(p);
}

void PointerTracker::Move(int64_t key, engine::Vec2 pixel) {
    if (key == kMouse) {
        mousePosition = pixel;
    }
    if (Pointer* held = Find(key)) {
        if (!(held->position == pixel)) {
            held->position = pixel;
            held->moved = true;
        }
    }
}

void PointerTracker::Release(int64_t key, engine::Vec2 pixel) {
    if (key == kMouse) {
        mousePosition = pixel;
    }
    if (Pointer* held = Find(key)) {
        held->position = pixel;
        held->released = true;
    }
}

// Pointers already released keep their plain end, so only those still down turn into cancelled
// touches.
void PointerTracker::CancelAll() {
    for (Pointer& p : pointers) {
        if (!p.released) {
            p.released = true;
            p.cancelled = true;
        }
    }
}

// Each call moves the phases on by one frame and clears the moved flags, so it must run once per
// frame: a second call would turn a fresh began into stationary or ended.
void PointerTracker::FillInput(engine::InputState& input) {
    std::sort(pointers.begin(), pointers.end(),
              [](const Pointer& a, const Pointer& b) { return a.fingerId < b.fingerId; });
    input.touches.clear();
    input.mouseDown = false;
    size_t kept = 0;
    for (size_t i = 0; i < pointers.size(); ++i) {
        Pointer p = pointers[i];
        engine::TouchPhase phase = engine::TouchPhase::Stationary;
        bool gone = false;
        if (!p.beganSeen) {
            // Movement between the press and this frame shows only in the position, since moved is
            // cleared below without being reported.
            phase = engine::TouchPhase::Began; // a release waits for the next frame
            p.beganSeen = true;
        } else if (p.released) {
            phase = p.cancelled ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended;
            gone = true;
        } else if (p.moved) {
            phase = engine::TouchPhase::Moved;
        }
        p.moved = false;
        input.touches.push_back({p.fingerId, p.position, phase});
        // A click pressed and released between two frames still gives one frame with mouseDown
        // true, because its entry is not gone while began is reported.
        if (p.key == kMouse && !gone) {
            input.mouseDown = true;
        }
        if (!gone) {
            // Compacts in place: kept never passes i and p is a copy, so no unread entry is
            // overwritten.
            pointers[kept++] = p;
        }
    }
    pointers.resize(kept);
    input.mousePosition = mousePosition;
}

} // namespace platform
