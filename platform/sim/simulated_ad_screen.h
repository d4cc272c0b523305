// The simulated ad on a played game's screen (desktop window and web page):
// while an ad is on the screen it covers the game, which gets no pointer or
// key, and shows a dimmed "Advertisement (simulated)" notice; after two
// seconds it ends with its reward, as if watched to the end.
//
//   platform::SimulatedAdScreen adScreen;
//   // every frame, after the platform filled the input and before the world's step
//   // (platform/host/frame_host.h runs it so):
//   adScreen.BeforeFrame(world.Input(), ads, seconds);
//   ads.AdvanceClock(seconds);
//   world.Step(seconds);
//   overlay = adScreen.Notice(ads);       // "" when no ad is on the screen
//
// Lifetime: a plain value.
#pragma once

#include "engine/input.h"
#include "platform/sim/simulated_ad_network.h"

namespace platform {

class SimulatedAdScreen {
public:
    static constexpr double kOnScreenSeconds = 2;

    void BeforeFrame(engine::InputState& input, platform::ads::SimulatedAdNetwork& ads, double seconds) {
        onScreen = ads.IsShowing() ? onScreen + seconds : 0;
        if (onScreen >= kOnScreenSeconds) {
            ads.FinishShownAd(platform::ads::AdEnding::Reward);
            onScreen = 0;
        }
        if (ads.IsShowing()) {
            // The ad covers the game: the game gets no pointer, key or controller.
            input.touches.clear();
            input.mouseDown = false;
            input.EndFrame();
            input.keysHeld.fill(false);
            input.padHeld.fill(false);
            input.padStick = {};
        }
    }

    static const char* Notice(const platform::ads::SimulatedAdNetwork& ads) {
        return ads.IsShowing() ? "Advertisement\n(simulated)" : "";
    }

private:
    double onScreen = 0;
};

} // namespace platform
