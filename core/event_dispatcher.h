// The scene's event hub: components post events, listeners' callbacks run at once.
//
//   // A listener, in its Start():
//   EventDispatcherExtension::RegisterListener(this, EventID::OnChangeCoin,
//       EventCallback::Typed<int32_t>(this, [this](int32_t change) { AddCoin(change); }));
//   // A poster, anywhere later:
//   EventDispatcherExtension::PostEvent(this, EventID::OnChangeCoin, 100);
//   EventDispatcherExtension::PostEvent(this, EventID::OnDieBoss);
//
// Rules:
// - Instance() finds the registered dispatcher or creates the object
//   "Singleton - EventDispatcher" with one in the current world's scene.
// - Callbacks of one event run in registration order, synchronously, each with
//   the same payload. A chain is immutable: registering or removing builds a new
//   one, and a post calls the chain it took when it began, so changes made by a
//   callback take effect from the next post. Posting is re-entrant (depth first).
// - A callback whose owner object has been destroyed is skipped.
// - A post that finds an empty chain removes the event's entry.
// - No allocation per post: a post copies the chain's shared pointer only.
//
// Lifetime: the dispatcher is a scene object and dies with its scene; its
// destruction empties the table and clears the instance. A second dispatcher
// that wakes while one is registered destroys its own object and holds nothing.
#pragma once

#include "core/event_callback.h"
#include "core/event_id.h"
#include "engine/component.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Observer {

class EventDispatcher : public engine::Component {
public:
    BOSSFALL_COMPONENT(EventDispatcher)

    using Chain = std::shared_ptr<const std::vector<EventCallback>>;
    using PostObserver = std::function<void(EventID, const EventPayload&)>;

    // The registered dispatcher, created on first use; never nullptr.
    static EventDispatcher* Instance();
    // True when a live dispatcher is registered; creates nothing.
    static bool HasInstance();

    void RegisterListener(EventID eventID, const EventCallback& callback);
    void PostEvent(EventID eventID, const EventPayload& param);
    // Takes out the last occurrence of `callback`; the entry stays, maybe empty.
    void RemoveListener(EventID eventID, const EventCallback& callback);
    void ClearAllListener();

    // Inspection (tests, the scenario runner).
    bool HasEntry(EventID eventID) const { return listeners.count(eventID) != 0; }
    size_t ListenerCount(EventID eventID) const;

    // Trace hook: runs first in every post made through EventDispatcherExtension,
    // also when nobody listens. An empty function removes it.
    static void SetPostObserver(PostObserver observer);
    static void NotifyPost(EventID eventID, const EventPayload& param);

    void Awake() override;
    void OnDestroy() override;

private:
    static engine::ComponentRef<EventDispatcher>& RegisteredInstance();

    std::map<EventID, Chain> listeners;
};

// How game code reaches the dispatcher. The first argument is only the calling
// component; it is not stored (the owner guard lives in the EventCallback).
struct EventDispatcherExtension {
    static void RegisterListener(engine::Component* listener, EventID eventID, const EventCallback& callback);
    static void PostEvent(engine::Component* sender, EventID eventID, const EventPayload& param);
    static void PostEvent(engine::Component* sender, EventID eventID);
};

} // namespace Observer
