// Event payloads and the callbacks that listen for them.
//
// A payload is one of the catalogue's records, a plain integer, or nothing
// (std::monostate, for OnDieMainCharacter and OnDieBoss). A callback is a small
// value: the function to call plus an identity, so that the same callback can
// be found again and taken out of a chain.
//
//   // In a component's Start():
//   EventDispatcherExtension::RegisterListener(this, EventID::OnSkillBoss,
//       EventCallback::Typed<int32_t>(this, [this](int32_t damage) { TakeDamage(damage); }));
//   EventDispatcherExtension::RegisterListener(this, EventID::OnDieBoss,
//       EventCallback::NoPayload(this, [this] { OnBossDied(); }));
//
// Identity: Make() gives every new callback a fresh id; copies of it share that
// id and compare equal, two callbacks made from the same function do not.
// An empty callback (default-constructed, or made from an empty function) has
// id 0, is never added to a chain and never matches.
//
// Guard: a callback made with an owner component remembers the owner's object
// by handle. Once that object has been destroyed the dispatcher skips the
// callback; a deactivated owner is still called (its handler guards itself).
// Typed<T>() calls the handler only when the payload holds a T; a payload of
// another type is a programming fault and the handler is not called.
#pragma once

#include "core/event_id.h"
#include "engine/component.h"
#include "engine/object.h"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

namespace Observer {

using EventPayload = std::variant<std::monostate, int32_t, InforSound, UIHpMain, UIManaMain, UIHpBoss, Info>;

class EventCallback {
public:
    using Function = std::function<void(const EventPayload&)>;

    EventCallback() = default;

    // A callback with a fresh identity and no owner guard.
    static EventCallback Make(Function fn);
    // A callback with a fresh identity, skipped once `owner`'s object is destroyed.
    static EventCallback Make(const engine::Component* owner, Function fn);

    // Unpacks the payload as T and calls handler(const T&).
    template <class T, class F> static EventCallback Typed(const engine::Component* owner, F handler) {
        static_assert(!std::is_same_v<T, std::monostate>, "use NoPayload for events without a payload");
        return Make(owner, [handler = std::move(handler)](const EventPayload& payload) {
            if (const T* value = std::get_if<T>(&payload)) {
                handler(*value);
            }
        });
    }
    // For events without a payload: calls handler() and reads nothing.
    template <class F> static EventCallback NoPayload(const engine::Component* owner, F handler) {
        return Make(owner, [handler = std::move(handler)](const EventPayload&) { handler(); });
    }

    uint64_t Id() const { return id; }
    bool IsEmpty() const { return !function; }
    explicit operator bool() const { return static_cast<bool>(function); }
    bool IsGuarded() const { return guarded; }
    // False once the owner's object has been destroyed; true for an unguarded callback.
    bool OwnerAlive() const { return !guarded || static_cast<bool>(owner); }

    void operator()(const EventPayload& payload) const { function(payload); }

    friend bool operator==(const EventCallback& a, const EventCallback& b) {
        return a.id != 0 && a.id == b.id;
    }

private:
    Function function;
    uint64_t id = 0;
    engine::ObjectRef owner;
    bool guarded = false;
};

} // namespace Observer
