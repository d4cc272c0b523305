// Shared pieces of the engine tests: a frame step, an event log and a probe
// component that writes its lifecycle into the log.
//
//   EventLog log;                  // before the world: OnDestroy writes into it
//   World world;
//   world.CreateObject("A")->AddComponent<Probe>(&log);   // "A:Awake", "A:Start", ...
//
// Lifetime: the log must outlive the world (OnDestroy writes to it).
#pragma once

#include "engine/world.h"

#include <algorithm>
#include <string>
#include <vector>

namespace enginetest {

inline constexpr double kStep = 1.0 / 60;

struct EventLog {
    std::vector<std::string> events;

    void Add(std::string event) { events.push_back(std::move(event)); }
    bool Has(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    // Position of the first such event, or -1.
    int IndexOf(const std::string& event) const {
        auto it = std::find(events.begin(), events.end(), event);
        return it == events.end() ? -1 : static_cast<int>(it - events.begin());
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    void Clear() { events.clear(); }
};

// Writes "<object name>:<step>" for every lifecycle step it sees.
class Probe : public engine::Component {
public:
    BOSSFALL_COMPONENT(Probe)
    // The log is given at once: AddComponent on a live object runs Awake inside the call.
    explicit Probe(EventLog* eventLog = nullptr, int configured = 0) : log(eventLog), value(configured) {}

    EventLog* log = nullptr;
    int value = 0; // a configured field
    int valueSeenInAwake = -1;
    int updates = 0;
    std::vector<std::string> contacts; // names of the other objects, in order

    void Awake() override {
        valueSeenInAwake = value;
        Write("Awake");
    }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        ++updates;
        Write("Update");
    }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
    void OnTriggerEnter2D(engine::Object& other) override {
        contacts.push_back(other.Name());
        Write("Contact:" + other.Name());
    }
    void OnSceneLoaded() override { Write("SceneLoaded"); }

private:
    void Write(const std::string& step) {
        if (log) {
            log->Add(GetObject().Name() + ":" + step);
        }
    }
};

// A component with no behaviour of its own, to own routines and tweens.
class Host : public engine::Component {
public:
    BOSSFALL_COMPONENT(Host)
};

inline void StepFrames(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        world.Step(kStep);
    }
}

// A probe that logs into `log`, added to `object` (Awake runs inside the call on a live object).
inline Probe* AddProbe(engine::Object& object, EventLog& log, int value = 0) {
    return object.AddComponent<Probe>(&log, value);
}

// Counts the frames on which it resumes, for ever.
inline engine::Routine CountFrames(int* frames) {
    for (;;) {
        co_await engine::NextFrame();
        ++*frames;
    }
}

} // namespace enginetest
