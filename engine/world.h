// The world: every object of the running game, the frame loop, time, scenes.
//
//   World world;                                   // becomes World::Current()
//   world.RegisterScene("Menu", BuildMenu);
//   world.LoadScene("Menu");                       // takes place at the end of the frame
//   world.Step(1.0 / 60);                          // one frame
//
// Frame order of Step(realDelta), kept exactly in this order:
//   1. callbacks queued from other threads run (MainThreadQueue)
//   2. time advances (real delta times the time scale)
//   3. input is read (the platform has filled Input(); widgets see presses)
//   4. pending start steps run
//   5. the frame update of every active, enabled component
//   6. timed routines resume
//   7. tweens advance
//   8. trigger contacts are delivered
//   9. deferred destruction happens
//  10. a requested scene load takes place
//  11. the preferences store is flushed if something was written
//
// Waking: objects created (or first activated) while a scene or a template is
// being built run their awake steps when the outermost build has returned, in the
// order they were built; objects created outside a build wake in AddComponent.
// A scene load first destroys every object not kept across scenes, including
// what their OnDestroy steps create or ask to destroy, then builds the new scene.
//
// Lifetime: the world owns every object; only one world is current at a time
// (the last one constructed); handles of another world's objects read empty.
#pragma once

#include "engine/clock.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "engine/tween.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;
namespace ads {
class AdNetwork;
}

class FrameTime {
public:
    float DeltaTime() const { return static_cast<float>(delta); }
    float UnscaledDeltaTime() const { return static_cast<float>(realDelta); }
    double GameTime() const { return gameTime; }
    double RealTime() const { return realTime; }
    float TimeScale() const { return timeScale; }
    uint64_t FrameCount() const { return frame; }

private:
    friend class World;
    double delta = 0, realDelta = 0, gameTime = 0, realTime = 0;
    float timeScale = 1;
    uint64_t frame = 0;
};

// What the platform and the scenario runner want to hear about.
struct WorldHooks {
    // Before a scene's objects are built (and the last scene's destroyed): what it starts from.
    std::function<void(const std::string& scene)> sceneLoading;
    // At the very start of Step (the platform has filled the input) and at its very end.
    std::function<void(double realDelta)> stepStarting;
    std::function<void()> stepEnded;
    std::function<void(const std::string& scene)> sceneLoaded;
    // Every SetTrigger of an animator, with the animator's object.
    std::function<void(const Object& object, const std::string& trigger)> animatorTriggered;
    std::function<void(float scale)> timeScaleChanged;
    std::function<void()> quitRequested;
};

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // Runs one frame (see the order above).
    void Step(double realDelta);

    // Objects.
    [[nodiscard]] ObjectRef CreateObject(std::string name, Object* parent = nullptr);
    [[nodiscard]] ObjectRef Instantiate(const Template& recipe, Vec3 position, Quat rotation,
                                        Object* parent = nullptr);
    void Destroy(ObjectRef object);
    Object* Resolve(uint32_t index, uint32_t serial) const;
    // First active object with that name, or nullptr.
    Object* Find(const std::string& name) const;
    // First object with that name, active or not (tools and the scenario runner), or nullptr.
    Object* FindIncludingInactive(const std::string& name) const;
    template <class T> T* FindComponent() const {
        for (const auto& slot : slots) {
            if (slot.object && slot.object->ActiveInHierarchy() && !slot.object->IsDestroyPending()) {
                if (auto* c = slot.object->GetComponent<T>()) {
                    return c;
                }
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& slot : slots) {
            if (slot.object && (includeInactive || slot.object->ActiveInHierarchy())) {
                for (const auto& c : slot.object->Components()) {
                    if (auto* t = dynamic_cast<T*>(c.get())) {
                        found.push_back(t);
                    }
                }
            }
        }
        return found;
    }
    // First active, enabled component whose class name matches.
    Component* FindComponentByClass(std::string_view className) const;
    size_t ObjectCount() const { return liveObjects; }

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes.count(name) != 0; }
    void LoadScene(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene; }
    bool IsSceneLoadPending() const { return !pendingScene.empty(); }
    // True when no start step waits to run (a loaded scene has fully started).
    bool StartStepsPending() const { return !pendingStarts.empty(); }

    // Time.
    const FrameTime& Time() const { return time; }
    void SetTimeScale(float scale);
    // Puts the clocks where another run had them (a replay starts its battle
    // from the same times, since waits compare them); the time scale is set as
    // SetTimeScale does, with its hook.
    void RestoreTime(double gameTime, double realTime, uint64_t frame, float timeScale);

    // Services.
    TweenSystem& Tweens() { return tweens; }
    Physics2D& Physics() { return physics; }
    InputState& Input() { return input; }
    const Camera& MainCamera() const { return camera; }
    Camera& MainCamera() { return camera; }
    PrefsStore& Prefs() { return *prefs; }
    void SetPrefs(PrefsStore* store) { prefs = store ? store : &memoryPrefs; }
    const UtcClock& Clock() const { return *clock; }
    void SetClock(const UtcClock* utc) { clock = utc ? utc : &systemClock; }
    AudioBackend* Audio() const { return audio; }
    void SetAudio(AudioBackend* backend) { audio = backend; }
    // The ad network the game's ad controllers use; nullptr until the platform gives one.
    ads::AdNetwork* Ads() const { return adNetwork; }
    void SetAds(ads::AdNetwork* network) { adNetwork = network; }
    WorldHooks& Hooks() { return hooks; }

    void Quit();
    // The platform tells that the player left the game or came back (the page
    // was hidden or shown, the window lost or got the focus): on a change, every
    // active and enabled component hears OnApplicationPause, in object order.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return applicationPaused; }
    bool QuitRequested() const { return quitRequested; }
    // Releases assets nothing refers to; counted so tests can see the request.
    void UnloadUnusedAssets() { ++unloadRequests; }
    int UnloadRequests() const { return unloadRequests; }

    // Routine scheduler (used by Component).
    [[nodiscard]] RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(Component& owner);
    size_t RoutineCount() const;

private:
    friend class Object;
    friend class Component;
    friend void detail::BeginWait(Routine::promise_type&, engine::Clock, double);

    struct Slot {
        std::unique_ptr<Object> object;
        uint32_t serial = 0;
    };
    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner;
        uint32_t id;
        bool running;
        bool stopRequested;
        bool dead;
    };

    [[nodiscard]] ObjectRef NewObject(std::string name, Object* parent);
    void Wake(Object& object);
    void QueueWake(Object& object);
    void WakeBuilt();
    void WakeComponent(Component& c);
    void OnActivated(Object& object);
    void OnDeactivated(Object& object);
    void ComponentAttached(Component& c);
    void RunPendingStarts();
    void RunUpdates();
    void SyncUpdate(Component& c);
    void CompactUpdateList(bool destroyedOnly);
    void ResumeRoutines();
    void Resume(size_t index);
    void EndRoutine(size_t index);
    void CompactRoutines();
    void FlushDestroyed();
    void ReleaseGraveyard();
    void DestroyNow(Object& object);
    void DoSceneLoad();
    void UnloadScene();

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    size_t liveObjects = 0;
    // Components with a frame update that are (or lately were) active and enabled,
    // in the order they were attached; entries of those that left stay until the
    // next compaction, so a pooled object coming back costs nothing.
    struct UpdateEntry {
        uint64_t order; // the component's attach order, kept here so a visit reads one place
        Component* component;
    };
    std::vector<UpdateEntry> updateList;
    size_t staleUpdateEntries = 0;
    uint64_t updateListVersion = 0; // changes when entries move
    uint64_t nextAttachOrder = 1;
    bool updatablesDirty = false; // a component was destroyed
    std::vector<Component*> pendingStarts;
    std::vector<ObjectRef> pendingDestroy;
    std::vector<std::unique_ptr<Object>> graveyard;
    std::vector<RoutineEntry> routines;
    uint32_t nextRoutineId = 1;
    int resumeDepth = 0;
    int buildDepth = 0;
    std::vector<ObjectRef> wokenAfterBuild; // built or first activated during a build

    std::map<std::string, SceneBuilder> scenes;
    std::string activeScene;
    std::string pendingScene;

    FrameTime time;
    TweenSystem tweens;
    Physics2D physics;
    InputState input;
    Camera camera;
    MemoryPrefsStore memoryPrefs;
    PrefsStore* prefs = &memoryPrefs;
    SystemUtcClock systemClock;
    const UtcClock* clock = &systemClock;
    AudioBackend* audio = nullptr;
    ads::AdNetwork* adNetwork = nullptr;
    WorldHooks hooks;
    bool quitRequested = false;
    bool applicationPaused = false;
    int unloadRequests = 0;
    World* previous = nullptr;
};

} // namespace engine
