// Animators: named triggers start authored clips, and a clip's events call
// named handlers of the components on the animator's own object at authored
// moments (a boss's skill animation starts its skill routine this way).
//
//   auto* anim = boss->AddComponent<Animator>();
//   anim->clips.push_back({"skill0", 1.0f, {{0.4f, "delay_Skill_0"}}});
//   anim->SetTrigger("skill0");   // 0.4 game seconds later: CallHandler("delay_Skill_0")
//
// Rules:
// - SetTrigger(name) is always remembered (LastTrigger, TriggerCount). If a clip
//   has that trigger and the animator is active and enabled, that clip plays
//   from time 0, replacing the playing one; otherwise nothing else happens.
// - The clip's time is the game time since the trigger (the time scale
//   stretches it; at scale 0 it stands still). An event at time t fires on the
//   first frame update at which that time has reached t, like a wait of t
//   seconds; an event at time 0 fires on the first update after the trigger
//   (in the same frame when the animator updates after the trigger was set).
//   Events fire once per play, in authored order within one frame, on every
//   component of the object that has a handler of that name (enabled or not).
// - The clip ends on the update at which its time reaches its length: events
//   up to the length fire, later ones never. Then the animator is idle.
// - Deactivating the object or disabling the animator ends the playing clip;
//   its remaining events never fire.
// - A clip's alpha keys set the alpha of the Image on the animator's object
//   (a fade): at the trigger the value at time 0, at every update the value at
//   the clip's time, linear between keys and held before the first and after
//   the last; the update that ends the clip sets the value at its length. A
//   clip without keys leaves the image alone.
//
// Lifetime: a component; the clips are its own configured data.
#pragma once

#include "engine/component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct AnimationEvent {
    float time = 0;      // seconds from the start of the clip
    std::string handler; // a named handler of a component on the animator's object
};

struct AnimationKey {
    float time = 0; // seconds from the start of the clip, in increasing order
    float value = 0;
};

struct AnimationClip {
    std::string trigger;
    float length = 0; // seconds
    std::vector<AnimationEvent> events;
    std::vector<AnimationKey> alpha{}; // the object's image's alpha over the clip
};

// The value of the keys at that time: linear between keys, held outside them (0 without keys).
float KeyValueAt(const std::vector<AnimationKey>& keys, float time);

class Animator : public Component {
public:
    BOSSFALL_COMPONENT(Animator)

    std::vector<AnimationClip> clips;

    void SetTrigger(const std::string& name);
    // The last trigger set, known to a clip or not ("" before the first).
    const std::string& LastTrigger() const { return lastTrigger; }
    // How often a trigger of that name was set.
    int TriggerCount(const std::string& name) const;
    // The trigger of the playing clip; empty when idle.
    const std::string& PlayingTrigger() const;
    // Seconds into the playing clip as of its last update; 0 when idle.
    float StateTime() const { return IsPlaying() ? static_cast<float>(stateTime) : 0.0f; }
    bool IsPlaying() const { return playingClip >= 0; }

    void Update() override;
    void OnDisable() override;

private:
    void Stop();
    // Sets the image's alpha to the clip's keys at that time.
    void ApplyKeys(const AnimationClip& clip, double time);
    // Calls the handler on every component of this object; false when the play
    // was ended or replaced meanwhile.
    bool Fire(const std::string& handler, uint64_t play);

    int playingClip = -1;    // index into `clips` (game code may grow the vector)
    uint64_t playSerial = 0; // renewed by every start and stop
    double startGameTime = 0;
    double stateTime = 0;
    bool firstUpdate = false;
    std::string lastTrigger;
    std::map<std::string, int, std::less<>> triggerCounts;
};

} // namespace engine
