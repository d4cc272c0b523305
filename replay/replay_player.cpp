#include "replay/replay_player.h"

#include "core/scene_names.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "replay/battle_recorder.h"

#include <variant>

namespace replay {

void FillStore(const Replay& r, engine::PrefsStore& store) {
    for (const auto& [key, value] : r.prefs) {
        if (const auto* i = std::get_if<int32_t>(&value)) {
            store.SetInt(key, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            store.SetFloat(key, *f);
        } else {
            store.SetString(key, std::get<std::string>(value));
        }
    }
}

ReplayPlayer::ReplayPlayer(engine::World& w, platform::ads::SimulatedAdNetwork& network,
                           platform::ScriptedUtcClock& utc, const Replay& r)
    : world(w), ads(network), clock(utc), replay(r) {
    clock.Set(engine::FromUnixSeconds(replay.clockUnixSeconds));
    world.Hooks().sceneLoading = [this](const std::string& scene) {
        if (scene != SceneNames::kGamePlay) {
            return;
        }
        engine::Random::SetPosition({replay.seed, replay.draws});
        world.RestoreTime(replay.gameTime, replay.realTime, replay.frame, replay.timeScale);
        startRealTime = replay.realTime;
    };
}

void ReplayPlayer::Boot() {
    // The game starts as it always does, and what the menu keeps for the whole
    // run (the rewarded video's controller, with its ad loaded) is there when
    // the battle loads, as it was when the battle was played.
    constexpr double kStep = 1.0 / 60;
    for (int i = 0; i < kBootFrames; ++i) {
        if (ads.IsShowing()) {
            ads.FinishShownAd(platform::ads::AdEnding::Close); // a replay shows no ad
        }
        clock.Advance(kStep);
        ads.AdvanceClock(kStep);
        world.Step(kStep);
    }
    if (ads.IsShowing()) {
        ads.FinishShownAd(platform::ads::AdEnding::Close);
    }
    // The battle loads at the end of a step of its own, as it did after the level
    // select's last frame; the recorded frames come after it.
    world.LoadScene(SceneNames::kGamePlay);
    world.Step(0);
}

ReplayPlayer::~ReplayPlayer() {
    world.Hooks().sceneLoading = nullptr;
}

bool ReplayPlayer::StepFrame() {
    if (Done()) {
        return false;
    }
    if (!loaded) {
        Boot();
        loaded = true;
    }
    const ReplayFrame& frame = replay.frames[next++];
    world.Input() = frame.input;
    world.SetApplicationPaused(frame.away); // the player left and came back where they did
    if (frame.adEnding != AdEnding::None && ads.IsShowing()) {
        ads.FinishShownAd(frame.adEnding == AdEnding::Reward ? platform::ads::AdEnding::Reward
                                                             : platform::ads::AdEnding::Close);
        if (frame.adEnding == AdEnding::Reward) {
            ++result.revivals;
        }
    }
    clock.Advance(frame.delta);
    ads.AdvanceClock(frame.delta);
    world.Step(frame.delta);
    if (world.ActiveSceneName() != SceneNames::kGamePlay) {
        return true; // the battle has been left (a recording never does)
    }
    if (endShown) {
        return true; // the tail after the end panel: the result stands
    }
    damage.Observe(FighterHealth(world));
    result.damage = damage.total;
    if (const std::optional<bool> won = BattleEndShown(world)) {
        endShown = true;
        result.won = *won;
        result.seconds = world.Time().RealTime() - startRealTime;
    }
    return true;
}

bool PlaysToItsEnd(ReplayPlayer& player, const Replay& r) {
    while (player.StepFrame()) {
    }
    return player.EndShown() && player.Result() == r.result;
}

} // namespace replay
