// Hands work from other threads to the main thread.
//
//   // on a network thread:
//   MainThreadQueue::Post([=] { controller->OnLoaded(ok); });
//   // the world runs every queued call at the start of the next frame.
//
// Thread safety: Post may be called from any thread; Drain only from the main thread.
#pragma once

#include <functional>

namespace engine {

class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs everything queued so far, in order; work queued meanwhile waits for the next call.
    static void Drain();
    // Drops everything queued (a new world starts: old work would reach freed objects).
    static void Discard();
    static bool IsMainThread();
    // The thread that calls this becomes the main thread (the world does at construction).
    static void AdoptCurrentThreadAsMain();
};

} // namespace engine
