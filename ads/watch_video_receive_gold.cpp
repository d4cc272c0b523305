/*
 * Drives a reward popup by switching its child panels. Open shows the frame and the offer, the
 * video's reward swaps the offer for the reward panel, and the collect button posts the coins and
 * hides what is left. The coins go out in btnNhanVang alone, so earning the reward pays nothing
 * until collect is pressed.
 */
#include "ads/watch_video_receive_gold.h"

#include "ads/main_thread_callback.h"
#include "ads/mobile_reward_ad.h"
#include "core/event_dispatcher.h"
#include "core/game_over_hooks.h"
#include "core/prefs_keys.h"
#include "engine/world.h"

namespace {
constexpr float kNoticeSeconds = 1.0f;
} // namespace

WatchVideoReceiveGold::WatchVideoReceiveGold() {
    RegisterHandler("Open", [this](int) { Open(); });
    RegisterHandler("Close", [this](int) { Close(); });
    RegisterHandler("btnXemNhanVang", [this](int) { btnXemNhanVang(); });
    RegisterHandler("btnNhanVang", [this](int) { btnNhanVang(); });
}

void WatchVideoReceiveGold::Start() {
    instance = this;
}

void WatchVideoReceiveGold::Open() {
    SetLosePanelActive(false);
    SetChildActive(0, true);
    SetChildActive(1, true);
}

void WatchVideoReceiveGold::Close() {
    SetLosePanelActive(true);
    SetChildActive(0, false);
    SetChildActive(1, false);
}

void WatchVideoReceiveGold::btnXemNhanVang() {
    PrefsKeys::SetXem(GetWorld().Prefs(), PrefsKeys::kXemWatchVideo);
    MobileRewardAd* rewards = MobileRewardAd::instance.Get();
    if (rewards && rewards->rewardBasedVideoAd && rewards->rewardBasedVideoAd->CanShow()) {
        // The reward handler is posted to the main thread and dropped if this popup no longer
        // exists by then.
        rewards->rewardBasedVideoAd->Show(OnMainThread(
            this, [](WatchVideoReceiveGold& self, const engine::ads::Reward&) { self.hienNhanVang(); }));
        return;
    }
    // One notice routine at a time: a second would have its notice hidden early when the first one
    // ends.
    if (!check) {
        StartRoutine(delay());
    }
}

void WatchVideoReceiveGold::hienNhanVang() {
    SetChildActive(1, false);
    SetChildActive(2, true);
}

void WatchVideoReceiveGold::btnNhanVang() {
    SetLosePanelActive(true);
    Observer::EventDispatcherExtension::PostEvent(this, Observer::EventID::OnChangeCoin, kRewardCoins);
    // Child 1 needs no call here, as hienNhanVang hid it when the reward panel opened.
    SetChildActive(0, false);
    SetChildActive(2, false);
}

engine::Routine WatchVideoReceiveGold::delay() {
    check = true;
    if (engine::Object* notice = txtThongBao.Get()) {
        notice->SetActive(true);
    }
    co_await engine::WaitSeconds(kNoticeSeconds);
    // Looked up again, because the notice may have been destroyed during the wait.
    if (engine::Object* notice = txtThongBao.Get()) {
        notice->SetActive(false);
    }
    check = false;
}

void WatchVideoReceiveGold::SetChildActive(size_t index, bool active) {
    // A missing child is skipped, so the other panels still switch.
    if (engine::Object* child = GetObject().Child(index)) {
        child->SetActive(active);
    }
}

// Only while a game-over popup is alive (the battle scene); elsewhere nothing.
void WatchVideoReceiveGold::SetLosePanelActive(bool active) {
    if (GameOverHooks::setLosePanelActive) {
        GameOverHooks::setLosePanelActive(active);
    }
}
