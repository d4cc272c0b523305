// Tweens: move or scale a transform over a duration with an ease.
//
//   world.Tweens().Move(boss, target, 1.5f);                       // smooth default ease
//   world.Tweens().Scale(panel, {1, 1, 1}, 0.3f, Ease::OutBack, Clock::Real,
//                        [] { /* opened */ });
//
// Rules: a tween dies quietly with its target (no completion then); a
// 0-second tween sets the end value and runs its completion at once, inside the
// call (its handle is then not running); a game-clock tween stops while the time scale is 0; a
// tween of d seconds ends exactly on its target on the first frame whose time
// since its start reaches d.
// Tweens advance once per frame, after the timed routines.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

enum class Ease { Smooth, OutBack, InOutBack, Linear };

// Stateless ease curves of t in [0, 1]; f(0) = 0 and f(1) = 1.
float EaseValue(Ease ease, float t);

struct TweenHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class TweenSystem {
public:
    using Callback = std::function<void()>;

    // Moves the target's world position.
    TweenHandle Move(ObjectRef target, Vec3 to, float duration, Ease ease = Ease::Smooth,
                     Clock clock = Clock::Game, Callback onComplete = {});
    TweenHandle Scale(ObjectRef target, Vec3 to, float duration, Ease ease = Ease::Smooth,
                      Clock clock = Clock::Game, Callback onComplete = {});
    void Kill(TweenHandle handle);
    bool IsRunning(TweenHandle handle) const;
    size_t RunningCount() const;

    // Called by the world once per frame.
    void Advance(double gameDelta, double realDelta);

private:
    enum class Kind { Move, Scale };
    struct Tween {
        uint32_t id;
        Kind kind;
        ObjectRef target;
        Vec3 from, to;
        double duration, elapsed;
        Ease ease;
        Clock clock;
        Callback onComplete;
        bool dead;
    };
    TweenHandle Add(Kind kind, ObjectRef target, Vec3 to, float duration, Ease ease, Clock clock,
                    Callback onComplete);
    static void Set(const Tween& t, Object& target, Vec3 value);

    std::vector<Tween> tweens;
    uint32_t nextId = 1;
    int advancing = 0;
};

} // namespace engine
