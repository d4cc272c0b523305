/*
 * Plays one clip at a time: a trigger picks the clip and stamps the game time, and each update
 * measures the time since that stamp, fires the events newly reached and writes the image's alpha.
 * Handlers run in the middle of an update and may retrigger, disable the animator or edit the
 * clips. playSerial changes on each start and stop, so the update can tell that its own play is
 * over and leave the new state untouched.
 */
#include "engine/animator.h"

#include "engine/ui.h"
#include "engine/world.h"

#include <algorithm>

namespace engine {

namespace {
// The same tolerance as timed waits, so an event at t fires on the frame a wait of t resumes.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

float KeyValueAt(const std::vector<AnimationKey>& keys, float time) {
    if (keys.empty()) {
        return 0;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& a = keys[i - 1];
        const AnimationKey& b = keys[i];
        // Past the first key, keys sharing a time make a jump: at that time the last of them
        // counts.
        if (time < b.time) {
            const float span = b.time - a.time;
            // Keys (0, 0) and (2, 1) at time 0.5 give 0 + 1 * 0.5 / 2 = 0.25.
            return span > 0 ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

void Animator::SetTrigger(const std::string& name) {
    lastTrigger = name;
    ++triggerCounts[name];
    if (const auto& hook = GetWorld().Hooks().animatorTriggered) {
        hook(GetObject(), name);
    }
    if (!IsActiveAndEnabled()) {
        return;
    }
    // The first clip with that trigger wins over later ones.
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].trigger == name) {
            playingClip = static_cast<int>(i);
            ++playSerial;
            startGameTime = GetWorld().Time().GameTime();
            stateTime = 0;
            // Lets an event at time 0 through, which the strict comparison with the previous time
            // would otherwise drop.
            firstUpdate = true;
            ApplyKeys(clips[i], 0);
            return;
        }
    }
}

int Animator::TriggerCount(const std::string& name) const {
    auto it = triggerCounts.find(name);
    return it == triggerCounts.end() ? 0 : it->second;
}

const std::string& Animator::PlayingTrigger() const {
    static const std::string idle;
    if (playingClip < 0 || static_cast<size_t>(playingClip) >= clips.size()) {
        return idle;
    }
    return clips[static_cast<size_t>(playingClip)].trigger;
}

void Animator::Update() {
    if (playingClip < 0) {
        return;
    }
    const size_t clip = static_cast<size_t>(playingClip);
    if (clip >= clips.size()) {
        Stop(); // the clip list was cut while it played
        return;
    }
    const double previous = stateTime;
    const bool first = firstUpdate;
    firstUpdate = false;
    stateTime = GetWorld().Time().GameTime() - startGameTime;
    const double length = clips[clip].length;
    const double upTo = std::min(stateTime, length) + kTimeEpsilon;
    const uint64_t play = playSerial;
    // Index loop, re-checked: a handler may edit the clips or end this play.
    for (size_t i = 0; i < clips[clip].events.size(); ++i) {
        const AnimationEvent& event = clips[clip].events[i];
        // An event passes in one window only: going from 0.38 to 0.40, one at 0.40 fires; on the
        // next update previous is 0.40, and the event no longer exceeds that plus the tolerance.
        bool inWindow = event.time <= upTo && (first || event.time > previous + kTimeEpsilon);
        if (!inWindow) {
            continue;
        }
        std::string handler = event.handler; // the handler may change the clip
        if (!Fire(handler, play) || clip >= clips.size()) {
            return;
        }
    }
    // Reached only if no handler ended this play, so the keys and Stop() cannot touch a clip that
    // a handler started.
    const bool ends = stateTime + kTimeEpsilon >= length;
    ApplyKeys(clips[clip], ends ? length : stateTime);
    if (ends) {
        Stop();
    }
}

void Animator::ApplyKeys(const AnimationClip& clip, double time) {
    if (clip.alpha.empty()) {
        return;
    }
    if (auto* image = GetComponent<Image>()) {
        image->color.a = std::clamp(KeyValueAt(clip.alpha, static_cast<float>(time)), 0.0f, 1.0f);
    }
}

bool Animator::Fire(const std::string& handler, uint64_t play) {
    Object& object = GetObject();
    // Index loop: a handler may add components.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component& c = *object.Components()[i];
        if (c.HasHandler(handler)) {
            c.CallHandler(handler);
            if (playSerial != play) {
                return false; // deactivated, disabled or triggered again by the handler
            }
        }
    }
    return true;
}

void Animator::OnDisable() {
    Stop();
}

// Leaves the image's alpha as last set; the new serial makes a Fire() in progress return false.
void Animator::Stop() {
    playingClip = -1;
    ++playSerial;
    stateTime = 0;
    firstUpdate = false;
}

} // namespace engine
