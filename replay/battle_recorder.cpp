/*
 * Records a battle through three hooks of the world. The scene's loading notes the starting state,
 * each step's start adds a frame with its input, and each step's end tallies damage and looks for
 * the end panel. The panel fixes the result and begins a short tail, after which the replay is
 * handed to the finished handler. `recording` is true from the battle scene's load to the end of
 * the tail, and `ending` marks the tail within it.
 */
#include "replay/battle_recorder.h"

#include "battle/main_character_controller.h"
#include "core/prefs_keys.h"
#include "core/scene_names.h"
#include "engine/clock.h"
#include "engine/object.h"
#include "engine/random.h"

#include <chrono>

namespace replay {

namespace {

int64_t WallClockNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool Shown(const engine::World& world, const char* name) {
    const engine::Object* object = world.Find(name);
    return object != nullptr && object->ActiveInHierarchy();
}

} // namespace

// The victory panel is looked for first, so it decides if both should show. A panel that exists
// but is inactive in the hierarchy does not count.
std::optional<bool> BattleEndShown(const engine::World& world) {
    if (Shown(world, "popupWin")) {
        return true;
    }
    if (Shown(world, "popupLose")) {
        return false;
    }
    return std::nullopt;
}

int FighterHealth(const engine::World& world) {
    const auto* fighter = world.FindComponent<MainCharacterController>();
    return fighter != nullptr ? fighter->statHP : -1;
}

BattleRecorder::BattleRecorder(engine::World& w, const platform::ads::SimulatedAdNetwork& network, uint32_t rules)
    : world(w), ads(network), rulesId(rules) {
    // These assignments replace whatever handlers the hooks held. The lambdas keep `this`, which
    // is why the recorder cannot be copied and the destructor must clear them.
    engine::WorldHooks& hooks = world.Hooks();
    hooks.sceneLoading = [this](const std::string& scene) { OnSceneLoading(scene); };
    hooks.stepStarting = [this](double delta) { BeforeStep(delta); };
    hooks.stepEnded = [this] { AfterStep(); };
}

BattleRecorder::~BattleRecorder() {
    engine::WorldHooks& hooks = world.Hooks();
    hooks.sceneLoading = nullptr;
    hooks.stepStarting = nullptr;
    hooks.stepEnded = nullptr;
}

void BattleRecorder::OnSceneLoading(const std::string& scene) {
    // Must come before `recording` and `current` are set for the new scene, or the finished battle
    // would be overwritten.
    if (ending) {
        Finish(); // the player left the end panel before its tail was over
    }
    recording = scene == SceneNames::kGamePlay;
    if (!recording) {
        return; // a battle left before its end is not kept
    }
    current = Replay{};
    current.rulesId = rulesId;
    current.level = PrefsKeys::GetIdLevel(world.Prefs());
    current.fighter = world.Prefs().GetInt(PrefsKeys::kIdSelectCard, 0);
    const engine::Random::Position place = engine::Random::GetPosition();
    current.seed = place.seed;
    current.draws = place.draws;
    current.clockUnixSeconds = engine::ToUnixSeconds(world.Clock().Now());
    current.recordedUnixSeconds = WallClockNow();
    const engine::FrameTime& time = world.Time();
    current.gameTime = time.GameTime();
    current.realTime = time.RealTime();
    current.frame = time.FrameCount();
    current.timeScale = time.TimeScale();
    current.prefs = world.Prefs().All();
    startRealTime = time.RealTime();
    damage = DamageTally{};
    adEndingsSeen = ads.EndingsSoFar().count; // only the battle's own ad endings count
}

void BattleRecorder::BeforeStep(double delta) {
    if (!recording) {
        return;
    }
    const platform::ads::SimulatedAdNetwork::Endings endings = ads.EndingsSoFar();
    AdEnding adEnding = AdEnding::None;
    // Endings are noticed by their count, so two in a row with the same outcome are still told
    // apart. If several came since the last step, only the last is noted.
    if (endings.count != adEndingsSeen) {
        adEndingsSeen = endings.count;
        adEnding = endings.last == platform::ads::AdEnding::Reward ? AdEnding::Reward : AdEnding::Close;
    }
    ReplayFrame frame;
    frame.delta = delta;
    frame.input = world.Input();
    frame.away = world.ApplicationPaused();
    if (ending) {
        // After the end panel the watcher only looks at it: nothing of the player's is played.
        const engine::InputState& live = frame.input;
        frame.input = engine::InputState{};
        frame.input.platform = live.platform;
        frame.input.screenWidth = live.screenWidth;
        frame.input.screenHeight = live.screenHeight;
        frame.input.safeArea = live.safeArea;
    } else {
        frame.adEnding = adEnding;
        // A revival is counted by its rewarded ad; an ad merely closed adds none.
        if (adEnding == AdEnding::Reward) {
            ++current.result.revivals;
        }
    }
    current.frames.push_back(std::move(frame));
}

void BattleRecorder::AfterStep() {
    if (!recording) {
        return;
    }
    // The result is already fixed, so tail steps skip the tally. With the panel seen at real time
    // 40, the first step that ends at 43 or later finishes the replay.
    if (ending) {
        if (world.Time().RealTime() - endedAt >= kTailSeconds) {
            Finish();
        }
        return;
    }
    // Observed before the panel check, so the blow that ends the battle is in the result. Health
    // of 100, 70, 100, 90 gives 30 + 10 = 40: the refill is not subtracted.
    damage.Observe(FighterHealth(world));
    current.result.damage = damage.total;
    if (const std::optional<bool> won = BattleEndShown(world)) {
        current.result.won = *won;
        current.result.seconds = world.Time().RealTime() - startRealTime;
        ending = true;
        endedAt = world.Time().RealTime();
    }
}

// A battle still being fought is left alone; only one already in its tail is handed over.
void BattleRecorder::Flush() {
    if (ending) {
        Finish();
    }
}

// The state is reset before the handler runs, so the handler already sees Recording() as false and
// the replay is handed over only once.
void BattleRecorder::Finish() {
    recording = false;
    ending = false;
    Replay done = std::move(current);
    current = Replay{};
    if (onFinished) {
        onFinished(std::move(done));
    }
}

} // namespace replay
