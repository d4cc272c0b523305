// Fingers on a touch screen for tests: every finger down is a touch of the
// frame, ordered by finger id, as a phone reports them; after a frame a began
// or moved touch rests (stationary), an ended one is gone.
//
//   enginetest::Fingers fingers;
//   fingers.Down(0, {300, 500});
//   fingers.Down(1, {1600, 950});
//   fingers.Frame(world);          // both began in this frame
//   fingers.Up(1);
//   fingers.Frame(world);          // finger 0 stationary, finger 1 ended
#pragma once

#include "engine/input.h"
#include "engine/world.h"

#include <map>

namespace enginetest {

class Fingers {
public:
    void Down(int finger, engine::Vec2 at) { touches[finger] = {finger, at, engine::TouchPhase::Began}; }
    void Move(int finger, engine::Vec2 at) { touches[finger] = {finger, at, engine::TouchPhase::Moved}; }
    void Up(int finger) { touches[finger].phase = engine::TouchPhase::Ended; }
    void Up(int finger, engine::Vec2 at) { touches[finger] = {finger, at, engine::TouchPhase::Ended}; }
    void Vanish(int finger) { touches.erase(finger); }

    void Frame(engine::World& world) {
        world.Input().touches.clear();
        for (const auto& [finger, touch] : touches) {
            world.Input().touches.push_back(touch);
        }
        world.Step(1.0 / 60);
        for (auto it = touches.begin(); it != touches.end();) {
            if (it->second.phase == engine::TouchPhase::Ended) {
                it = touches.erase(it);
            } else {
                it->second.phase = engine::TouchPhase::Stationary;
                ++it;
            }
        }
        world.Input().touches.clear();
    }

private:
    std::map<int, engine::Touch> touches;
};

} // namespace enginetest
