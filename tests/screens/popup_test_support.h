// Shared pieces of the popup tests: a world with a UTC clock the test sets, a
// recorder of the sounds, coin changes, scene loads and time-scale changes,
// and a rewarded ad that the test controls.
//
//   PopupWorld w;                                  // world at 2024-03-07 09:05:30 UTC
//   w.AddStandInScenes();                          // "SelectLevel" and "Menu" record their load
//   w.Run(1.0);                                    // frames of kDt until one more real second
//   EXPECT_EQ(w.coins, (std::vector<int32_t>{1000}));
//   FakeRewardedAd ad;  ad.Install();              // AdHooks::rewardedAd hands it out
//
// Lifetime: the clock is declared before the world, which it must outlive;
// FakeRewardedAd clears the hook it installed when it goes.
#pragma once

#include "core/ad_hooks.h"
#include "core/event_dispatcher.h"
#include "engine/ads.h"
#include "engine/clock.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace popuptest {

inline constexpr double kDt = 0.01; // one frame of the tests, in real seconds

class FakeClock final : public engine::UtcClock {
public:
    engine::DateTime now{2024, 3, 7, 9, 5, 30};
    engine::DateTime Now() const override { return now; }
    void Set(engine::DateTime t) { now = t; }
    void Advance(int64_t seconds) { now = engine::FromUnixSeconds(engine::ToUnixSeconds(now) + seconds); }
};

struct SceneLoad {
    double realTime;
    std::string scene;
};

class PopupWorld {
public:
    FakeClock clock;
    engine::World world;
    std::vector<Observer::InforSound> sounds;
    std::vector<int32_t> coins;
    std::vector<SceneLoad> loads;
    std::vector<float> timeScales;

    PopupWorld() {
        world.SetClock(&clock);
        world.Hooks().sceneLoaded = [this](const std::string& scene) {
            loads.push_back({world.Time().RealTime(), scene});
        };
        world.Hooks().timeScaleChanged = [this](float scale) { timeScales.push_back(scale); };
        Listen();
    }

    // Registers the recorders with the scene's dispatcher (again after a scene load).
    void Listen() {
        using Observer::EventCallback;
        using Observer::EventID;
        Observer::EventDispatcher* events = Observer::EventDispatcher::Instance();
        events->RegisterListener(EventID::OnPlaySound, EventCallback::Make([this](const auto& p) {
                                     sounds.push_back(std::get<Observer::InforSound>(p));
                                 }));
        events->RegisterListener(EventID::OnChangeCoin, EventCallback::Make([this](const auto& p) {
                                     coins.push_back(std::get<int32_t>(p));
                                 }));
    }

    // "SelectLevel" and "Menu" hold one object named after them.
    void AddStandInScenes() {
        for (const char* name : {"SelectLevel", "Menu"}) {
            world.RegisterScene(name, [name](engine::World& w) { (void)w.CreateObject(name); });
        }
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kDt);
        }
    }
    // Runs frames for `seconds` of real time.
    void Run(double seconds) { Step(static_cast<int>(std::lround(seconds / kDt))); }

    int CountSound(int32_t speaker, int32_t sound) const {
        int n = 0;
        for (const Observer::InforSound& s : sounds) {
            n += s.idSpeaker == speaker && s.idSound == sound ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> LoadedScenes() const {
        std::vector<std::string> names;
        for (const SceneLoad& l : loads) {
            names.push_back(l.scene);
        }
        return names;
    }
};

// A rewarded ad whose readiness the test sets and whose reward it hands out.
class FakeRewardedAd final : public engine::ads::RewardedAd {
public:
    bool ready = true;
    int shows = 0;
    std::function<void(const engine::ads::Reward&)> onReward;

    bool CanShow() const override { return ready; }
    void Destroy() override { ready = false; }
    engine::ads::ResponseInfo GetResponseInfo() const override { return {"fake"}; }
    void Show(std::function<void(const engine::ads::Reward&)> reward) override {
        ++shows;
        onReward = std::move(reward);
    }
};

// Hands out a FakeRewardedAd through AdHooks::rewardedAd while it lives.
class RewardedAdHook {
public:
    std::shared_ptr<FakeRewardedAd> ad = std::make_shared<FakeRewardedAd>();

    RewardedAdHook() {
        std::shared_ptr<FakeRewardedAd> held = ad;
        AdHooks::rewardedAd = [held] { return held; };
    }
    ~RewardedAdHook() { AdHooks::rewardedAd = nullptr; }
    RewardedAdHook(const RewardedAdHook&) = delete;
    RewardedAdHook& operator=(const RewardedAdHook&) = delete;
};

// Records the interstitial requests through AdHooks::showInterstitial while it lives.
class InterstitialHook {
public:
    struct Request {
        double realTime;
        std::string place;
        bool withCloseHandler;
    };
    std::vector<Request> requests;

    explicit InterstitialHook(const engine::World& world) {
        AdHooks::showInterstitial = [this, &world](const std::string& place, std::function<void()> onClose) {
            requests.push_back({world.Time().RealTime(), place, static_cast<bool>(onClose)});
        };
    }
    ~InterstitialHook() { AdHooks::showInterstitial = nullptr; }
    InterstitialHook(const InterstitialHook&) = delete;
    InterstitialHook& operator=(const InterstitialHook&) = delete;
};

} // namespace popuptest
