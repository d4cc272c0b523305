#include "engine/tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Durations come in as floats and frame times are sums of fractions like 1/60: a
// tween of 0.5 s must end on frame 30 although 30 * (1/60) is a hair below 0.5.
constexpr double kDoneEpsilon = 1e-6;
} // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float c1 = 1.70158f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::OutBack: {
        constexpr float c3 = c1 + 1;
        float u = t - 1;
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
        constexpr float c2 = c1 * 1.525f;
        if (t < 0.5f) {
            return (4 * t * t * ((c2 + 1) * 2 * t - c2)) / 2;
        }
        float u = 2 * t - 2;
        return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
    }
    case Ease::Smooth:
    default: {
        float u = 1 - t; // ease-out quad
        return 1 - u * u;
    }
    }
}

TweenHandle TweenSystem::Move(ObjectRef target, Vec3 to, float duration, Ease ease, Clock clock,
                              Callback onComplete) {
    return Add(Kind::Move, target, to, duration, ease, clock, std::move(onComplete));
}

TweenHandle TweenSystem::Scale(ObjectRef target, Vec3 to, float duration, Ease ease, Clock clock,
                               Callback onComplete) {
    return Add(Kind::Scale, target, to, duration, ease, clock, std::move(onComplete));
}

TweenHandle TweenSystem::Add(Kind kind, ObjectRef target, Vec3 to, float duration, Ease ease, Clock clock,
                             Callback onComplete) {
    Object* object = target.Get();
    if (!object) {
        return {};
    }
    const Transform& t = object->GetTransform();
    Tween tween{};
    tween.id = nextId++;
    tween.kind = kind;
    tween.target = target;
    tween.from = kind == Kind::Move ? t.Position() : t.LocalScale();
    tween.to = to;
    tween.duration = std::max(0.0, static_cast<double>(duration));
    tween.ease = ease;
    tween.clock = clock;
    tween.onComplete = std::move(onComplete);
    if (tween.duration == 0) {
        // The end value and the completion at once, inside this call: a later tween step
        // would finish it after whatever the caller does next in the same frame.
        Set(tween, *object, tween.to);
        if (tween.onComplete) {
            Callback done = std::move(tween.onComplete);
            done();
        }
        return TweenHandle{tween.id};
    }
    TweenHandle handle{tween.id};
    tweens.push_back(std::move(tween));
    return handle;
}

void TweenSystem::Set(const Tween& t, Object& target, Vec3 value) {
    if (t.kind == Kind::Move) {
        target.GetTransform().SetPosition(value);
    } else {
        target.GetTransform().SetLocalScale(value);
    }
}

void TweenSystem::Kill(TweenHandle handle) {
    for (auto& t : tweens) {
        if (t.id == handle.id) {
            t.dead = true;
        }
    }
}

bool TweenSystem::IsRunning(TweenHandle handle) const {
    for (const auto& t : tweens) {
        if (t.id == handle.id && !t.dead) {
            return t.target.Get() != nullptr;
        }
    }
    return false;
}

size_t TweenSystem::RunningCount() const {
    size_t n = 0;
    for (const auto& t : tweens) {
        n += t.dead ? 0 : 1;
    }
    return n;
}

void TweenSystem::Advance(double gameDelta, double realDelta) {
    ++advancing;
    // Index loop: a completion may start new tweens, which begin next frame.
    size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        if (tweens[i].dead) {
            continue;
        }
        Object* object = tweens[i].target.Get();
        if (!object) {
            tweens[i].dead = true; // the target is gone: finish quietly
            continue;
        }
        Tween& t = tweens[i];
        t.elapsed += t.clock == Clock::Game ? gameDelta : realDelta;
        const bool finished = t.elapsed + kDoneEpsilon >= t.duration;
        // The end is the target itself: from + (to - from) * 1 can miss it by a rounding.
        Vec3 value = t.to;
        if (!finished) {
            value = t.from + (t.to - t.from) * EaseValue(t.ease, static_cast<float>(t.elapsed / t.duration));
        }
        Set(t, *object, value);
        if (finished) {
            t.dead = true;
            Callback done = std::move(t.onComplete);
            if (done) {
                done();
            }
        }
    }
    --advancing;
    if (advancing == 0) {
        tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const Tween& t) { return t.dead; }),
                     tweens.end());
    }
}

} // namespace engine
