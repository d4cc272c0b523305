// Shared pieces of the projectile, item and battle-setup tests: an event
// recorder and helpers to look at what the pool has handed out.
//
//   EventRecorder* events = world.CreateObject("Recorder")->AddComponent<EventRecorder>();
//   events->Listen();                         // sounds, hits, pick-ups, coins, bars, bosses
//   ... step ...
//   EXPECT_EQ(events->lines, (std::vector<std::string>{"OnPlaySound 5 5", "OnSkillMainCharacter 50"}));
//
// Lifetime: the recorder is a scene object; its lines live with it.
#pragma once

#include "core/event_dispatcher.h"
#include "core/smart_pool.h"
#include "engine/world.h"

#include <string>
#include <vector>

namespace battletest {

inline constexpr double kFrame = 1.0 / 60;

// Writes one line per event it hears: the event's name and its numbers.
class EventRecorder : public engine::Component {
public:
    BOSSFALL_COMPONENT(EventRecorder)

    std::vector<std::string> lines;

    void Listen() {
        using Observer::EventCallback;
        using Observer::EventDispatcherExtension;
        using Observer::EventID;
        EventDispatcherExtension::RegisterListener(
            this, EventID::OnPlaySound,
            EventCallback::Typed<Observer::InforSound>(this, [this](const auto& s) {
                lines.push_back("OnPlaySound " + std::to_string(s.idSpeaker) + " " +
                                std::to_string(s.idSound));
            }));
        for (EventID id : {EventID::OnSkillMainCharacter, EventID::OnSkillBoss, EventID::OnPickItem,
                           EventID::OnChangeCoin, EventID::OnNextBoss}) {
            EventDispatcherExtension::RegisterListener(
                this, id, EventCallback::Typed<int32_t>(this, [this, id](int32_t v) {
                    lines.push_back(std::string(Observer::EventName(id)) + " " + std::to_string(v));
                }));
        }
        EventDispatcherExtension::RegisterListener(
            this, EventID::OnChangeBarHPBoss,
            EventCallback::Typed<Observer::UIHpBoss>(this, [this](const auto& b) {
                lines.push_back("OnChangeBarHPBoss " + std::to_string(b.valueHp) + " " +
                                std::to_string(b.valueHpMax));
            }));
        EventDispatcherExtension::RegisterListener(
            this, EventID::OnDieBoss,
            EventCallback::NoPayload(this, [this] { lines.push_back("OnDieBoss"); }));
    }
};

// The active copies of a template's pool, in the order the pool made them.
inline std::vector<engine::Object*> ActiveCopies(const engine::Template& prefab) {
    std::vector<engine::Object*> active;
    Pool* pool = SmartPool::FindPool(prefab);
    if (!pool || !pool->Container()) {
        return active;
    }
    for (engine::Object* copy : pool->Container()->Children()) {
        if (copy->ActiveSelf()) {
            active.push_back(copy);
        }
    }
    return active;
}

inline void StepFrames(engine::World& world, int frames, double step = kFrame) {
    for (int i = 0; i < frames; ++i) {
        world.Step(step);
    }
}

} // namespace battletest
