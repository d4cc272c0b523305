#include "core/event_callback.h"

namespace Observer {

namespace {
// Main thread only, like every event; 64 bits never wrap in practice.
uint64_t nextCallbackId = 1;
} // namespace

EventCallback EventCallback::Make(Function fn) {
    EventCallback callback;
    if (fn) {
        callback.function = std::move(fn);
        callback.id = nextCallbackId++;
    }
    return callback;
}

EventCallback EventCallback::Make(const engine::Component* owner, Function fn) {
    EventCallback callback = Make(std::move(fn));
    if (owner && callback.id != 0) {
        callback.owner = owner->ObjectHandle();
        callback.guarded = true;
    }
    return callback;
}

} // namespace Observer
