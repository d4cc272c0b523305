#include "engine/world.h"

#include "engine/main_thread.h"
#include "engine/ui.h" // detail::ReadWidgetInput, the frame's input phase for widgets

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
World* currentWorld = nullptr;
// Serials are never reused, not even across worlds, so a stale handle never matches.
std::atomic<uint32_t> nextSerial{1};
} // namespace

World::World() {
    previous = currentWorld;
    currentWorld = this;
    MainThreadQueue::AdoptCurrentThreadAsMain();
    MainThreadQueue::Discard();
}

World::~World() {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].object && !slots[i].object->Parent()) {
            DestroyNow(*slots[i].object);
        }
    }
    // Index loop: a frame's locals may start routines while it is destroyed.
    for (size_t i = 0; i < routines.size(); ++i) {
        if (!routines[i].dead) {
            routines[i].dead = true;
            routines[i].handle.destroy();
        }
    }
    routines.clear();
    slots.clear();
    currentWorld = previous;
}

World& World::Current() {
    if (!currentWorld) {
        std::fprintf(stderr, "engine: no world exists\n");
        std::abort();
    }
    return *currentWorld;
}

World* World::CurrentOrNull() {
    return currentWorld;
}

// --- Objects -------------------------------------------------------------------

Object* World::Resolve(uint32_t index, uint32_t serial) const {
    if (index >= slots.size()) {
        return nullptr;
    }
    const Slot& slot = slots[index];
    return slot.object && slot.serial == serial ? slot.object.get() : nullptr;
}

ObjectRef World::NewObject(std::string name, Object* parent) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    uint32_t serial = nextSerial.fetch_add(1);
    ObjectRef ref(index, serial);
    slots[index].serial = serial;
    slots[index].object = std::make_unique<Object>(*this, std::move(name), ref);
    Object& object = *slots[index].object;
    ++liveObjects;
    if (parent) {
        object.parent = parent;
        parent->children.push_back(&object);
    }
    object.activeInHierarchy = object.activeSelf && (!parent || parent->activeInHierarchy);
    if (buildDepth > 0) {
        QueueWake(object);
    }
    return ref;
}

ObjectRef World::CreateObject(std::string name, Object* parent) {
    return NewObject(std::move(name), parent);
}

ObjectRef World::Instantiate(const Template& recipe, Vec3 position, Quat rotation, Object* parent) {
    ++buildDepth;
    ObjectRef ref = NewObject(recipe.Name(), nullptr);
    Object& root = *ref.Get();
    recipe.Build(root);
    root.GetTransform().SetLocalPosition(position);
    root.GetTransform().SetLocalRotation(rotation);
    if (parent) {
        root.SetParent(parent, true);
    }
    --buildDepth;
    if (buildDepth == 0) {
        WakeBuilt();
    }
    return ref;
}

void World::Destroy(ObjectRef ref) {
    Object* object = ref.Get();
    if (!object || object->destroyPending) {
        return;
    }
    object->destroyPending = true;
    pendingDestroy.push_back(ref);
}

Object* World::Find(const std::string& name) const {
    for (const auto& slot : slots) {
        if (slot.object && slot.object->ActiveInHierarchy() && slot.object->Name() == name) {
            return slot.object.get();
        }
    }
    return nullptr;
}

Object* World::FindIncludingInactive(const std::string& name) const {
    if (Object* active = Find(name)) {
        return active;
    }
    for (const auto& slot : slots) {
        if (slot.object && !slot.object->IsDestroyPending() && slot.object->Name() == name) {
            return slot.object.get();
        }
    }
    return nullptr;
}

Component* World::FindComponentByClass(std::string_view className) const {
    for (const auto& slot : slots) {
        if (!slot.object || !slot.object->ActiveInHierarchy()) {
            continue;
        }
        for (const auto& c : slot.object->Components()) {
            if (c->Enabled() && className == c->ClassName()) {
                return c.get();
            }
        }
    }
    return nullptr;
}

// --- Lifecycle -------------------------------------------------------------------

void World::ComponentAttached(Component& c) {
    c.attachOrder = nextAttachOrder++;
    SyncUpdate(c);
    if (buildDepth > 0) {
        QueueWake(*c.owner); // an object from before the build may get a component too
    } else if (c.owner->ActiveInHierarchy()) {
        WakeComponent(c);
    }
}

void World::QueueWake(Object& object) {
    if (!object.wakeQueued) {
        object.wakeQueued = true;
        wokenAfterBuild.push_back(object.self);
    }
}

void World::WakeComponent(Component& c) {
    if (c.awoken || c.destroyed) {
        return;
    }
    c.awoken = true;
    c.Awake();
    if (c.enabled && c.owner->ActiveInHierarchy() && !c.destroyed) {
        c.OnEnable();
        if (!c.started && !c.startQueued) {
            c.startQueued = true;
            pendingStarts.push_back(&c);
        }
    }
}

void World::Wake(Object& object) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // Index loop: an awake step may add components.
    for (size_t i = 0; i < object.components.size(); ++i) {
        WakeComponent(*object.components[i]);
    }
    std::vector<Object*> snapshot = object.children;
    for (Object* child : snapshot) {
        Wake(*child);
    }
}

// Every object built (or first activated) while a template or a scene is being
// built wakes here, in the order they were built, once the outermost build has
// returned. Waking a parent wakes its children; waking them again does nothing.
void World::WakeBuilt() {
    std::vector<ObjectRef> built;
    built.swap(wokenAfterBuild); // an awake step may build more: that build wakes its own
    for (const ObjectRef& ref : built) {
        if (Object* object = ref.Get()) {
            object->wakeQueued = false;
            Wake(*object);
        }
    }
}

void World::OnActivated(Object& object) {
    bool deferred = false;
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& c = *object.components[i];
        SyncUpdate(c);
        if (!c.awoken) {
            if (buildDepth > 0) {
                deferred = true; // its configured fields may not be set yet
                continue;
            }
            WakeComponent(c);
        } else if (c.enabled && !c.destroyed) {
            c.OnEnable();
            if (!c.started && !c.startQueued) {
                c.startQueued = true;
                pendingStarts.push_back(&c);
            }
        }
    }
    if (deferred) {
        QueueWake(object);
    }
}

void World::OnDeactivated(Object& object) {
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& c = *object.components[i];
        SyncUpdate(c);
        StopRoutinesOf(c);
        if (c.awoken && c.enabled && !c.destroyed) {
            c.OnDisable();
        }
    }
}

void World::RunPendingStarts() {
    // Index loop: starts may instantiate objects whose starts join this phase.
    for (size_t i = 0; i < pendingStarts.size(); ++i) {
        Component* c = pendingStarts[i];
        c->startQueued = false;
        if (c->destroyed || c->started || !c->IsActiveAndEnabled()) {
            continue; // queued again when it is enabled or activated
        }
        c->started = true;
        c->Start();
    }
    pendingStarts.clear();
}

// Keeps c listed for the update phase exactly while it has an update and is
// active, enabled and alive. Leaving only marks its entry stale.
void World::SyncUpdate(Component& c) {
    const bool wanted = c.hasUpdate && !c.destroyed && c.enabled && c.owner->activeInHierarchy;
    if (wanted == c.updating) {
        return;
    }
    c.updating = wanted;
    if (!wanted) {
        ++staleUpdateEntries;
    } else if (c.listed) {
        --staleUpdateEntries;
    } else {
        auto byOrder = [](uint64_t order, const UpdateEntry& e) { return order < e.order; };
        updateList.insert(std::upper_bound(updateList.begin(), updateList.end(), c.attachOrder, byOrder),
                          {c.attachOrder, &c});
        c.listed = true;
        ++updateListVersion;
    }
}

// Safe at any time: a running update phase finds its place again by attach order.
void World::CompactUpdateList(bool destroyedOnly) {
    auto drop = [destroyedOnly](const UpdateEntry& e) {
        Component* c = e.component;
        const bool dropped = destroyedOnly ? c->destroyed : !c->updating;
        if (dropped) {
            c->listed = false;
        }
        return dropped;
    };
    updateList.erase(std::remove_if(updateList.begin(), updateList.end(), drop), updateList.end());
    staleUpdateEntries = 0;
    for (const UpdateEntry& e : updateList) {
        staleUpdateEntries += e.component->updating ? 0 : 1;
    }
    ++updateListVersion;
}

// Components run in the order they were attached, as if every component were
// visited: one enabled by an earlier update this frame still runs when it comes
// later; one attached during this phase waits for the next frame.
void World::RunUpdates() {
    if (staleUpdateEntries > 8 && staleUpdateEntries * 4 > updateList.size()) {
        CompactUpdateList(false);
    }
    const uint64_t limit = nextAttachOrder;
    constexpr size_t kAhead = 8;
    const bool readAhead = updateList.size() > 256;
    uint64_t last = 0; // the attach order of the last one visited
    uint64_t seen = updateListVersion;
    size_t i = 0;
    for (;;) {
        if (seen != updateListVersion) { // entries moved: find the place again
            seen = updateListVersion;
            auto byOrder = [](uint64_t order, const UpdateEntry& e) { return order < e.order; };
            i = static_cast<size_t>(std::upper_bound(updateList.begin(), updateList.end(), last, byOrder) -
                                    updateList.begin());
        }
        if (i >= updateList.size()) {
            break;
        }
        // Reads ahead in a long list: its components lie all over the heap. (An
        // entry always points at a live component: destroyed ones leave first.)
        if (readAhead && i + kAhead < updateList.size()) {
            __builtin_prefetch(updateList[i + kAhead].component);
            __builtin_prefetch(&updateList[i + kAhead / 2].component->GetObject());
        }
        const UpdateEntry entry = updateList[i++];
        if (entry.order >= limit) {
            break;
        }
        last = entry.order;
        Component* c = entry.component;
        if (c->updating && c->started && !c->destroyed && c->IsActiveAndEnabled()) {
            c->Update();
        }
    }
}

// --- Destruction and scenes ---------------------------------------------------------

void World::DestroyNow(Object& object) {
    if (object.activeInHierarchy) {
        object.activeInHierarchy = false;
        OnDeactivated(object);
    }
    std::vector<Object*> snapshot = object.children;
    for (Object* child : snapshot) {
        DestroyNow(*child);
    }
    // Index loop: OnDestroy may add components to the dying object.
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& c = *object.components[i];
        StopRoutinesOf(c);
        if (c.awoken && !c.destroyed) {
            c.OnDestroy();
        }
        c.destroyed = true;
        SyncUpdate(c);
    }
    if (object.parent) {
        auto& siblings = object.parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.parent = nullptr;
        object.transform.MarkStale();
    }
    object.children.clear();
    updatablesDirty = true;
    // The slot empties now (handles read empty); the memory goes after the flush.
    uint32_t index = object.self.Index();
    if (index < slots.size() && slots[index].object.get() == &object) {
        graveyard.push_back(std::move(slots[index].object));
        slots[index].serial = 0;
        freeSlots.push_back(index);
        --liveObjects;
    }
}

void World::FlushDestroyed() {
    // Index loop: OnDestroy may destroy more.
    for (size_t i = 0; i < pendingDestroy.size(); ++i) {
        if (Object* object = pendingDestroy[i].Get()) {
            DestroyNow(*object);
        }
    }
    pendingDestroy.clear();
    ReleaseGraveyard();
}

void World::ReleaseGraveyard() {
    if (!updatablesDirty) {
        return;
    }
    auto isDestroyed = [](const Component* c) { return c->destroyed; };
    CompactUpdateList(true); // before the memory goes
    pendingStarts.erase(std::remove_if(pendingStarts.begin(), pendingStarts.end(), isDestroyed),
                        pendingStarts.end());
    CompactRoutines();
    graveyard.clear();
    updatablesDirty = false;
}

void World::UnloadScene() {
    // OnDestroy steps may create objects (an effect) or ask for more destruction (of a
    // survivor): both are done before the new scene is built, in passes until none is left.
    constexpr int kMaxPasses = 64;
    for (int pass = 0;; ++pass) {
        bool destroyed = false;
        for (size_t i = 0; i < slots.size(); ++i) {
            Object* object = slots[i].object.get();
            if (object && !object->Parent() && !object->KeptAcrossScenes()) {
                DestroyNow(*object);
                destroyed = true;
            }
        }
        for (size_t i = 0; i < pendingDestroy.size(); ++i) {
            if (Object* object = pendingDestroy[i].Get()) {
                DestroyNow(*object);
                destroyed = true;
            }
        }
        pendingDestroy.clear();
        if (!destroyed) {
            break;
        }
        if (pass == kMaxPasses) {
            std::fprintf(stderr, "engine: objects keep creating objects while the scene is unloaded\n");
            break;
        }
    }
    ReleaseGraveyard();
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes[name] = std::move(builder);
}

void World::LoadScene(const std::string& name) {
    pendingScene = name;
}

void World::DoSceneLoad() {
    if (pendingScene.empty()) {
        return;
    }
    std::string name;
    name.swap(pendingScene);
    auto it = scenes.find(name);
    if (it == scenes.end()) {
        std::fprintf(stderr, "engine: no scene named \"%s\"\n", name.c_str());
        return;
    }
    if (hooks.sceneLoading) {
        hooks.sceneLoading(name);
    }
    UnloadScene();

    camera = Camera{}; // every scene starts with the battle camera
    activeScene = name;
    ++buildDepth;
    it->second(*this);
    --buildDepth;
    WakeBuilt();
    for (size_t i = 0; i < slots.size(); ++i) {
        Object* object = slots[i].object.get();
        if (object && object->KeptAcrossScenes()) {
            for (size_t c = 0; c < object->components.size(); ++c) {
                object->components[c]->OnSceneLoaded();
            }
        }
    }
    if (hooks.sceneLoaded) {
        hooks.sceneLoaded(name);
    }
}

// --- Time and the frame ----------------------------------------------------------

void World::RestoreTime(double gameTime, double realTime, uint64_t frame, float timeScale) {
    time.gameTime = gameTime;
    time.realTime = realTime;
    time.frame = frame;
    SetTimeScale(timeScale);
}

void World::SetTimeScale(float scale) {
    if (scale < 0) {
        scale = 0;
    }
    time.timeScale = scale;
    if (hooks.timeScaleChanged) {
        hooks.timeScaleChanged(scale);
    }
}

void World::SetApplicationPaused(bool paused) {
    if (paused == applicationPaused) {
        return;
    }
    applicationPaused = paused;
    // Index loops: a component told may create objects or add components.
    for (size_t i = 0; i < slots.size(); ++i) {
        Object* object = slots[i].object.get();
        if (object == nullptr || !object->ActiveInHierarchy()) {
            continue;
        }
        for (size_t c = 0; c < object->components.size(); ++c) {
            Component& component = *object->components[c];
            if (component.IsActiveAndEnabled()) {
                component.OnApplicationPause(paused);
            }
        }
    }
}

void World::Quit() {
    quitRequested = true;
    if (hooks.quitRequested) {
        hooks.quitRequested();
    }
}

void World::Step(double realDelta) {
    if (realDelta < 0) {
        realDelta = 0;
    }
    if (hooks.stepStarting) {
        hooks.stepStarting(realDelta);
    }
    MainThreadQueue::Drain();

    ++time.frame;
    time.realDelta = realDelta;
    time.delta = realDelta * time.timeScale;
    time.gameTime += time.delta;
    time.realTime += realDelta;

    detail::ReadWidgetInput(*this);
    RunPendingStarts();
    RunUpdates();
    ResumeRoutines();
    tweens.Advance(time.delta, time.realDelta);
    physics.Step();
    FlushDestroyed();
    DoSceneLoad();

    input.EndFrame();
    if (prefs->IsDirty()) {
        prefs->Flush();
    }
    if (hooks.stepEnded) {
        hooks.stepEnded();
    }
}

} // namespace engine
