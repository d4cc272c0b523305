// Shared pieces of the ad tests: a world whose ad network is the simulated
// one, frames that advance the network's clock first (as the headless
// platform does), a UTC clock the test sets, and a record of every debug-log
// line together with the thread that wrote it.
//
//   AdRig rig;                                   // network first, then the world
//   rig.Load([](engine::World& w) { w.CreateObject("Ads")->AddComponent<MobileRewardAd>(); });
//   rig.Run(1.0);                                // one second of 1/60 s frames
//   EXPECT_TRUE(rig.Logged("log Loading the rewarded ad."));
//
// Log lines read "log TEXT" or "error TEXT". Every line written off the main
// thread is counted; the rig's destructor fails the test if there was one.
//
// Lifetime: the rig owns the network, the world and the log sink; it clears
// the current network and gives the log back to stderr when it goes.
#pragma once

#include "engine/ads.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/world.h"
#include "platform/sim/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace adtest {

inline constexpr double kStep = 1.0 / 60;

class SettableUtcClock final : public engine::UtcClock {
public:
    engine::DateTime now{2024, 3, 7, 9, 0, 0};
    double fraction = 0; // of the current second, in [0, 1)
    engine::DateTime Now() const override { return now; }
    double UnixSecondsPrecise() const override {
        return static_cast<double>(engine::ToUnixSeconds(now)) + fraction;
    }
    void AddSeconds(double seconds) {
        const double total = fraction + seconds;
        const double whole = std::floor(total);
        now = engine::FromUnixSeconds(engine::ToUnixSeconds(now) + static_cast<int64_t>(whole));
        fraction = total - whole;
    }
};

class AdRig {
public:
    AdRig() {
        world = std::make_unique<engine::World>();
        world->SetClock(&clock);
        world->SetAds(&network);
        engine::Log::SetSink([this](engine::LogLevel level, const std::string& text) {
            if (!engine::MainThreadQueue::IsMainThread()) {
                ++linesOffMainThread;
            }
            log.push_back((level == engine::LogLevel::Error ? "error " : "log ") + text);
        });
    }
    ~AdRig() {
        world.reset();
        engine::Log::SetSink(
            [](engine::LogLevel, const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
        EXPECT_EQ(linesOffMainThread, 0) << "a controller wrote to the log off the main thread";
    }
    AdRig(const AdRig&) = delete;
    AdRig& operator=(const AdRig&) = delete;

    void Step() {
        network.AdvanceClock(kStep);
        world->Step(kStep);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Step();
        }
    }
    // Frames until `seconds` of real time have passed since now.
    void Run(double seconds) {
        const double end = world->Time().RealTime() + seconds;
        while (world->Time().RealTime() + 1e-9 < end) {
            Step();
        }
    }
    // Loads a scene built by `builder` and runs until its start steps have run.
    void Load(std::function<void(engine::World&)> builder, const std::string& name = "AdTest") {
        world->RegisterScene(name, std::move(builder));
        world->LoadScene(name);
        Step(); // the load, at the end of the frame
        Step(); // the start steps
    }
    double Now() const { return world->Time().RealTime(); }

    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    // The lines logged from `from` on, in order.
    std::vector<std::string> Since(size_t from) const {
        return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())),
                                        log.end());
    }

    platform::ads::SimulatedAdNetwork network; // before the world: components release ads when it goes
    SettableUtcClock clock;
    std::unique_ptr<engine::World> world;
    std::vector<std::string> log;
    int linesOffMainThread = 0;
};

} // namespace adtest
