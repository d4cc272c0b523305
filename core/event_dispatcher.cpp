/*
 * Maps each event to a shared vector of callbacks that registering and removing replace instead of
 * editing, so a post can walk the vector it took while its callbacks change the table. Game code
 * enters through EventDispatcherExtension, which runs the trace observer first and then posts on
 * the registered instance, creating it if needed. Instance(), Awake() and OnDestroy() share one
 * static reference that decides which dispatcher counts; the observer has its own static slot and
 * so stays set when a dispatcher dies.
 */
#include "core/event_dispatcher.h"

#include "engine/world.h"

#include <utility>

namespace Observer {

namespace {
constexpr const char* kObjectName = "Singleton - EventDispatcher";

EventDispatcher::PostObserver& PostObserverSlot() {
    static EventDispatcher::PostObserver observer;
    return observer;
}

const EventPayload& NoPayload() {
    static const EventPayload none;
    return none;
}
} // namespace

engine::ComponentRef<EventDispatcher>& EventDispatcher::RegisteredInstance() {
    static engine::ComponentRef<EventDispatcher> instance;
    return instance;
}

EventDispatcher* EventDispatcher::Instance() {
    if (EventDispatcher* live = RegisteredInstance().Get()) {
        return live;
    }
    engine::World& world = engine::World::Current();
    engine::ObjectRef object = world.CreateObject(kObjectName);
    auto* dispatcher = object->AddComponent<EventDispatcher>();
    // Awake registers it; while a scene or template is being built the engine
    // wakes components later, so register here as well.
    if (!RegisteredInstance().Get()) {
        RegisteredInstance() = dispatcher;
    }
    return dispatcher;
}

bool EventDispatcher::HasInstance() {
    return RegisteredInstance().Get() != nullptr;
}

void EventDispatcher::Awake() {
    // Finding itself here is normal: Instance() may have registered this dispatcher before its
    // Awake ran. Only a different live one makes this a duplicate.
    EventDispatcher* live = RegisteredInstance().Get();
    if (live && live != this) {
        GetWorld().Destroy(ObjectHandle());
        return;
    }
    RegisteredInstance() = this;
}

void EventDispatcher::OnDestroy() {
    if (RegisteredInstance().Get() != this) {
        return; // a duplicate leaves the registered instance alone
    }
    ClearAllListener();
    RegisteredInstance() = nullptr;
}

void EventDispatcher::RegisterListener(EventID eventID, const EventCallback& callback) {
    // The lookup creates the entry before the callback is tested, so an empty callback on a new
    // event leaves a null chain, which HasEntry() reports and the next post erases.
    Chain& chain = listeners[eventID];
    if (!callback) {
        return;
    }
    // Copy, append, then swap the pointer: a post in progress keeps walking the old vector, whose
    // iterators a push_back in place could invalidate.
    auto next = std::make_shared<std::vector<EventCallback>>();
    next->reserve((chain ? chain->size() : 0) + 1);
    if (chain) {
        *next = *chain;
    }
    next->push_back(callback);
    chain = std::move(next);
}

void EventDispatcher::PostEvent(EventID eventID, const EventPayload& param) {
    auto it = listeners.find(eventID);
    if (it == listeners.end()) {
        return;
    }
    // Our own reference: callbacks may replace or erase the entry meanwhile.
    Chain chain = it->second;
    if (!chain || chain->empty()) {
        listeners.erase(it);
        return;
    }
    // The loop uses only the local chain, not the table. The owner is tested right before each
    // call, so one whose handle went dead earlier in this same post is skipped too.
    for (const EventCallback& callback : *chain) {
        if (callback.OwnerAlive()) {
            callback(param);
        }
    }
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
    auto it = listeners.find(eventID);
    if (it == listeners.end() || !it->second) {
        return;
    }
    const std::vector<EventCallback>& old = *it->second;
    // Searches from the back, testing i before lowering it so the unsigned index never wraps:
    // removing A from {A, B, A} leaves {A, B}, and an empty chain runs no step.
    for (size_t i = old.size(); i-- > 0;) {
        if (old[i] == callback) {
            auto next = std::make_shared<std::vector<EventCallback>>(old);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            // This may free the vector `old` refers to, so nothing may read it afterwards.
            it->second = std::move(next);
            return;
        }
    }
}

void EventDispatcher::ClearAllListener() {
    listeners.clear();
}

size_t EventDispatcher::ListenerCount(EventID eventID) const {
    auto it = listeners.find(eventID);
    return it != listeners.end() && it->second ? it->second->size() : 0;
}

void EventDispatcher::SetPostObserver(PostObserver observer) {
    PostObserverSlot() = std::move(observer);
}

void EventDispatcher::NotifyPost(EventID eventID, const EventPayload& param) {
    if (const PostObserver& observer = PostObserverSlot()) {
        observer(eventID, param);
    }
}

// --- Extension -------------------------------------------------------------------

void EventDispatcherExtension::RegisterListener(engine::Component* /*listener*/, EventID eventID,
                                                const EventCallback& callback) {
    EventDispatcher::Instance()->RegisterListener(eventID, callback);
}

void EventDispatcherExtension::PostEvent(engine::Component* /*sender*/, EventID eventID,
                                         const EventPayload& param) {
    EventDispatcher::NotifyPost(eventID, param);
    EventDispatcher::Instance()->PostEvent(eventID, param);
}

void EventDispatcherExtension::PostEvent(engine::Component* sender, EventID eventID) {
    PostEvent(sender, eventID, NoPayload());
}

} // namespace Observer
