// Components: behaviour attached to an object.
//
//   class Spinner : public Component {
//   public:
//       BOSSFALL_COMPONENT(Spinner)
//       Spinner() { RegisterHandler("Flip", [this](int) { speed = -speed; }); }
//       void Update() override { GetTransform().Translate({speed * Time().DeltaTime(), 0, 0}); }
//       float speed = 1;
//   };
//
// Lifecycle: Awake (when the object is first active in the scene; for a scene,
// after every object is built; for Instantiate, inside the call), OnEnable,
// Start (before the first Update), Update every frame while active and enabled,
// OnDisable, OnDestroy. Named handlers are what buttons, animation events and
// the scenario runner call by name.
#pragma once

#include "engine/object.h"
#include "engine/routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class FrameTime;

#define BOSSFALL_COMPONENT(ClassNameLiteral)                                                                 \
    const char* ClassName() const override {                                                                 \
        return #ClassNameLiteral;                                                                            \
    }                                                                                                        \
    const void* ComponentKey() const override {                                                              \
        return &::engine::detail::kComponentKey<ClassNameLiteral>;                                           \
    }

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const char* ClassName() const = 0;
    // The class's own key (BOSSFALL_COMPONENT), or nullptr.
    virtual const void* ComponentKey() const { return nullptr; }

    Object& GetObject() const { return *owner; }
    [[nodiscard]] ObjectRef ObjectHandle() const { return owner->Handle(); }
    Transform& GetTransform() const { return owner->GetTransform(); }
    World& GetWorld() const { return owner->GetWorld(); }
    template <class T> T* GetComponent() const { return owner->GetComponent<T>(); }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const { return enabled && owner->ActiveInHierarchy(); }

    // Timed routines owned by this component. Starting one on an inactive
    // object does nothing and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls fn after `seconds` of game time (a routine with one wait).
    RoutineHandle Invoke(std::function<void()> fn, float seconds);

    // Named handlers (buttons, animation events, the scenario runner).
    using Handler = std::function<void(int)>;
    void RegisterHandler(std::string name, Handler handler);
    // Calls the handler; false when the component has none of that name.
    bool CallHandler(std::string_view name, int argument = 0);
    bool HasHandler(std::string_view name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A trigger contact began with `other` (an object of another collider).
    virtual void OnTriggerEnter2D(Object& /*other*/) {}
    // A new scene was loaded while this component's object survived.
    virtual void OnSceneLoaded() {}
    // The player left the game (true: a hidden page, a phone turned upright, a
    // window that lost the focus) or came back to it (false); World::SetApplicationPaused.
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Object;
    friend class World;
    Object* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool destroyed = false;
    bool hasUpdate = true; // overrides Update
    bool updating = false; // has an update and is active and enabled: listed for the update phase
    bool listed = false;   // in the world's update list (perhaps as a stale entry)
    uint64_t attachOrder = 0;
    int liveRoutines = 0;
    std::vector<std::pair<std::string, Handler>> handlers;
};

// A handle to a component: empty once the component's object is destroyed.
template <class T> class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component) { // NOLINT: implicit on purpose, like a pointer
        if (component) {
            object = component->ObjectHandle();
            pointer = component;
        }
    }
    [[nodiscard]] T* Get() const { return object ? pointer : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const ComponentRef& a, const ComponentRef& b) { return a.Get() == b.Get(); }

private:
    ObjectRef object;
    T* pointer = nullptr;
};

} // namespace engine
