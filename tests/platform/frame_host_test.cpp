// The frame host: the one frame sequence of the desktop, the page and a
// script's runs. The parts run in their order around the world's step, a host
// that is closing runs no frame, and an ad on a watched screen takes the
// input, shows its notice and ends with its reward after two seconds.
#include "platform/host/frame_host.h"

#include "engine/ads.h"
#include "engine/component.h"
#include "engine/main_thread.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes what the world's update sees: the touches in the input.
class StepProbe : public engine::Component {
public:
    BOSSFALL_COMPONENT(StepProbe)
    Log* log = nullptr;
    void Update() override {
        log->push_back("step touches=" + std::to_string(GetWorld().Input().touches.size()));
    }
};

class FrameHostTest : public ::testing::Test {
protected:
    void SetUp() override { world.CreateObject("Probe")->AddComponent<StepProbe>()->log = &log; }

    // Parts that log each call; the input puts one finger down.
    platform::FrameParts LoggingParts() {
        platform::FrameParts parts;
        parts.input = [this](engine::InputState& input) {
            log.push_back("input");
            input.touches = {{0, {10, 10}, engine::TouchPhase::Began}};
            return true;
        };
        parts.ads = &ads;
        parts.afterStep = [this](engine::InputState&) { log.push_back("after"); };
        parts.present = [this](engine::World&, const char* notice) {
            log.push_back(std::string("present '") + notice + "'");
        };
        return parts;
    }

    // A rewarded ad put on the screen; `rewarded` is set when its reward comes.
    void ShowRewardedAd(bool& rewarded) {
        ads.LoadRewarded("unit", {},
                         [this](std::shared_ptr<engine::ads::RewardedAd> ad, auto) { loaded = ad; });
        ads.AdvanceClock(1);
        engine::MainThreadQueue::Drain();
        ASSERT_TRUE(loaded);
        loaded->Show([&rewarded](const engine::ads::Reward&) { rewarded = true; });
        ASSERT_TRUE(ads.IsShowing());
    }

    Log log;
    platform::ads::SimulatedAdNetwork ads;
    std::shared_ptr<engine::ads::RewardedAd> loaded;
    engine::World world;
};

TEST_F(FrameHostTest, RunsThePartsInTheirOrderAroundTheWorldsStep) {
    platform::ScriptedUtcClock clock;
    clock.Set({2024, 1, 1, 0, 0, 0});
    platform::FrameParts parts = LoggingParts();
    parts.fixedStep = 0.5;
    parts.clock = &clock;
    platform::FrameHost host(std::move(parts));
    const double adsBefore = ads.Now();

    ASSERT_TRUE(host.RunFrame(world));
    ASSERT_TRUE(host.RunFrame(world));

    EXPECT_EQ(log, (Log{"input", "step touches=1", "after", "present ''", "input", "step touches=1", "after",
                        "present ''"}));
    EXPECT_DOUBLE_EQ(world.Time().RealTime(), 1.0);
    EXPECT_EQ(clock.Now().second, 1) << "the scripted clock advances by the frames' seconds";
    EXPECT_DOUBLE_EQ(ads.Now() - adsBefore, 1.0) << "so does the ad network's";
}

TEST_F(FrameHostTest, TheRealFrameTimeIsTakenAfterTheInput) {
    platform::FrameParts parts = LoggingParts();
    parts.realSeconds = [this] {
        log.push_back("seconds");
        return 0.25;
    };
    platform::FrameHost host(std::move(parts));
    ASSERT_TRUE(host.RunFrame(world));
    EXPECT_EQ(log, (Log{"input", "seconds", "step touches=1", "after", "present ''"}));
    EXPECT_DOUBLE_EQ(world.Time().RealTime(), 0.25);
}

TEST_F(FrameHostTest, AClosingHostRunsNoFrame) {
    platform::FrameParts parts = LoggingParts();
    parts.input = [this](engine::InputState&) {
        log.push_back("input closed");
        return false;
    };
    platform::FrameHost host(std::move(parts));
    EXPECT_FALSE(host.RunFrame(world));
    EXPECT_EQ(log, (Log{"input closed"}));
    EXPECT_EQ(world.Time().FrameCount(), 0u);
}

TEST_F(FrameHostTest, AnAdOnAWatchedScreenTakesTheInputAndEndsWithItsRewardAfterTwoSeconds) {
    bool rewarded = false;
    ShowRewardedAd(rewarded);
    platform::SimulatedAdScreen adScreen;
    platform::FrameParts parts = LoggingParts();
    parts.fixedStep = 0.5;
    parts.adScreen = &adScreen;
    platform::FrameHost host(std::move(parts));

    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(host.RunFrame(world));
    }
    EXPECT_EQ(log.at(1), "step touches=0") << "the ad covers the game: its finger never reaches it";
    EXPECT_EQ(log.back(), "present 'Advertisement\n(simulated)'");
    EXPECT_TRUE(ads.IsShowing()) << "1.5 s on the screen";
    ASSERT_TRUE(host.RunFrame(world));
    ASSERT_TRUE(host.RunFrame(world)); // the reward is handed to the game at the start of a frame
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_TRUE(rewarded);
    EXPECT_EQ(log.back(), "present ''");
    EXPECT_EQ(log.at(log.size() - 3), "step touches=1") << "the game has the input again";
}

TEST_F(FrameHostTest, AScriptsFramesLeaveTheAdOnTheScreenAndTheInputAlone) {
    bool rewarded = false;
    ShowRewardedAd(rewarded);
    platform::FrameParts parts = LoggingParts(); // no ad screen: the script says how an ad ends
    parts.fixedStep = 1;
    platform::FrameHost host(std::move(parts));
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_TRUE(host.RunFrame(world));
    }
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(log.at(1), "step touches=1");
    EXPECT_EQ(log.back(), "present 'Advertisement\n(simulated)'");
}

} // namespace
