// A small popup that pays 100 coins for watching a rewarded video. The player
// opens it, presses watch (btnXemNhanVang), watches the video of the rewarded
// controller (MobileRewardAd) to its reward, and presses collect (btnNhanVang)
// on the reward panel that the reward opens; the coins go out as
// OnChangeCoin. Over the battle's loss panel it hides that panel while it is
// open and shows it again when it closes or pays out.
//
//   Object "WatchVideoReceiveGold"   this component; active
//     child 0   the popup frame                  shown by Open
//     child 1   the offer, with the watch button shown by Open, hidden by hienNhanVang
//     child 2   the reward, with the collect button  shown by hienNhanVang
//   popup->txtThongBao = notice;               // inactive; up for 1 s when no video can be shown
//
// Every press of watch writes "xem" = 2. With no video to show, the notice
// shows for 1 second of game time; presses meanwhile only write "xem" again.
//
// Threads: the reward arrives from the ad network's thread and is brought to
// the main thread (ads/main_thread_callback.h) before it opens the reward panel.
//
// Lifetime: a plain component of its scene; `instance` is the last one that
// started and reads empty once it is gone. Named handlers (the buttons):
// "Open", "Close", "btnXemNhanVang", "btnNhanVang".
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

#include <cstdint>

class WatchVideoReceiveGold : public engine::Component {
public:
    BOSSFALL_COMPONENT(WatchVideoReceiveGold)

    static constexpr int32_t kRewardCoins = 100;

    WatchVideoReceiveGold();

    // The last popup that started; no part of the game reads it.
    static inline engine::ComponentRef<WatchVideoReceiveGold> instance;
    engine::ObjectRef txtThongBao; // the notice
    bool check = false;            // true while the notice is up

    void Start() override;

    void Open();
    void Close();
    // The watch button.
    void btnXemNhanVang();
    // The reward handler of the video: the reward panel replaces the offer.
    void hienNhanVang();
    // The collect button.
    void btnNhanVang();

private:
    engine::Routine delay();
    void SetChildActive(size_t index, bool active);
    void SetLosePanelActive(bool active);
};
