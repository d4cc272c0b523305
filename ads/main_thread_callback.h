// Brings a callback of the ad network onto the main thread.
//
//   ad->OnAdFullScreenContentClosed = OnMainThread(this, [](MobileRewardAd& self) {
//       self.RequestRewardedVideo();          // main thread, start of the next frame
//   });
//   network->LoadRewarded(unit, request, OnMainThread(this,
//       [](MobileRewardAd& self, const std::shared_ptr<engine::ads::RewardedAd>& ad,
//          const std::optional<engine::ads::AdError>& error) { ... }));
//
// The returned function may be called on any thread with any arguments: it
// copies them and posts the handler to engine::MainThreadQueue, which the
// world drains at the start of its next frame. There the handler runs with
// the owner and the copies, but only if the owner's object still exists (a
// callback that arrives after its scene is gone is dropped).
//
// Lifetime: the function keeps a handle of the owner, never a pointer that is
// read off the main thread.
#pragma once

#include "engine/component.h"
#include "engine/main_thread.h"

#include <utility>

template <class Owner, class Handler> auto OnMainThread(Owner* owner, Handler handler) {
    engine::ComponentRef<Owner> ref(owner);
    return [ref, handler = std::move(handler)](const auto&... args) {
        engine::MainThreadQueue::Post([ref, handler, args...] {
            if (Owner* alive = ref.Get()) {
                handler(*alive, args...);
            }
        });
    };
}
