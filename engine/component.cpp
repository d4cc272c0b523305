/*
 * Switches components on and off, passes their routines to the world, and keeps their named
 * handlers. The world's update list is synchronised before the enable callbacks run, and Start is
 * queued for the world instead of being called here.
 */
#include "engine/component.h"

#include "engine/world.h"

namespace engine {

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    if (owner) {
        owner->GetWorld().SyncUpdate(*this);
    }
    // Before Awake only the flag and the update list change. Testing awoken first also keeps a
    // component without an owner from dereferencing null.
    if (!awoken || !owner->ActiveInHierarchy()) {
        return;
    }
    if (value) {
        OnEnable();
        // Switching off and on again before Start has run must not queue it twice.
        if (!started && !startQueued) {
            startQueued = true;
            owner->GetWorld().pendingStarts.push_back(this);
        }
    } else {
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetWorld().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetWorld().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    GetWorld().StopRoutinesOf(*this);
}

namespace {
// Parameters are taken by value: the coroutine frame keeps fn alive across the wait.
Routine DelayedCall(std::function<void()> fn, float seconds) {
    co_await WaitSeconds(seconds);
    fn();
}
} // namespace

RoutineHandle Component::Invoke(std::function<void()> fn, float seconds) {
    return StartRoutine(DelayedCall(std::move(fn), seconds));
}

void Component::RegisterHandler(std::string name, Handler handler) {
    // Names stay unique: registering one again replaces its handler in place.
    for (auto& entry : handlers) {
        if (entry.first == name) {
            entry.second = std::move(handler);
            return;
        }
    }
    handlers.emplace_back(std::move(name), std::move(handler));
}

bool Component::CallHandler(std::string_view name, int argument) {
    for (auto& entry : handlers) {
        if (entry.first == name) {
            // Copy: the handler may register handlers and move the table.
            Handler h = entry.second;
            h(argument);
            return true;
        }
    }
    return false;
}

bool Component::HasHandler(std::string_view name) const {
    for (const auto& entry : handlers) {
        if (entry.first == name) {
            return true;
        }
    }
    return false;
}

} // namespace engine
