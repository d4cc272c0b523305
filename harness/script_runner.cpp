// Running scripts: the trace hooks, the frame loop and one step per command.
#include "harness/script_runner.h"

#include "core/event_dispatcher.h"
#include "core/scene_names.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui.h"
#include "harness/excerpt.h"
#include "harness/widget_lines.h"
#include "scenes/scene_catalog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>

namespace app {

namespace {

// Slack in seconds for comparing summed frame times with the end of a wait.
constexpr double kTimeEpsilon = 1e-9;

// A plain function that captures nothing, so it can stay installed as the log sink after a runner
// is gone.
void WriteToStderr(engine::LogLevel, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

// The first object of that name, active or not.
engine::Object* FindAnyObject(engine::World& world, const std::string& name) {
    return world.FindIncludingInactive(name);
}

std::string Coordinate(float value) {
    // Negative zero compares equal to 0.0f, so this test catches both zeros and returns the
    // positive one.
    return engine::FormatFloat(value == 0.0f ? 0.0f : value); // no "-0"
}

} // namespace

// Carries out one command, with an overload for each type in CommandBody. False means the command
// failed and error holds the reason, without a line number; Run adds that and ends the run. It
// holds only references and is built anew for each command.
struct ScriptRunner::Executor {
    ScriptRunner& runner;
    std::string& error;

    bool operator()(const SeedCommand& c) const {
        engine::Random::Seed(c.seed);
        return true;
    }
    bool operator()(const ClockCommand& c) const {
        runner.game.Services().Clock().Set(c.time);
        return true;
    }
    bool operator()(const PrefCommand& c) const {
        engine::PrefsStore& prefs = runner.world.Prefs();
        if (const auto* i = std::get_if<int32_t>(&c.value)) {
            prefs.SetInt(c.key, *i);
        } else if (const auto* f = std::get_if<float>(&c.value)) {
            prefs.SetFloat(c.key, *f);
        } else {
            prefs.SetString(c.key, std::get<std::string>(c.value));
        }
        return true;
    }
    bool operator()(const LoadCommand& c) const { return runner.LoadAndStart(c.scene, error); }
    bool operator()(const WaitCommand& c) const {
        const double step = runner.game.Scripted().FrameStep();
        // Checked before the first frame, so a wait that is too long fails at once. A wait of 2 s
        // at a step of 0.5 s asks for 4 frames.
        if (!runner.FramesFit(c.seconds / step, "wait", error)) {
            return false;
        }
        const double end = runner.world.Time().RealTime() + c.seconds;
        // Summed steps can land a hair below the end; without the epsilon such a wait would run
        // one frame too many. Frame returns false on a quit or at the frame limit, which ends the
        // wait early.
        while (runner.world.Time().RealTime() + kTimeEpsilon < end && runner.Frame()) {
        }
        // The loop may have stopped for a quit, which is no error, or for the frame limit, which
        // is; this tells them apart.
        return runner.WithinFrameLimit("wait", error);
    }
    bool operator()(const FramesCommand& c) const {
        if (!runner.FramesFit(static_cast<double>(c.count), "frames", error)) {
            return false;
        }
        for (int64_t i = 0; i < c.count && runner.Frame(); ++i) {
        }
        return runner.WithinFrameLimit("frames", error);
    }
    bool operator()(const CallCommand& c) const {
        engine::Component* component = runner.world.FindComponentByClass(c.className);
        if (component == nullptr) {
            error = "call: no active component of class \"" + Excerpt(c.className) + "\"";
            return false;
        }
        // A missing component and a missing handler get separate messages, so the script's author
        // can see which of the two names is wrong.
        if (!component->CallHandler(c.method, c.argument)) {
            error = "call: " + Excerpt(c.className) + " has no handler \"" + Excerpt(c.method) + "\"";
            return false;
        }
        return true;
    }
    bool operator()(const PostCommand& c) const {
        Observer::EventDispatcherExtension::PostEvent(nullptr, c.event, c.payload);
        return true;
    }
    bool operator()(const TouchCommand& c) const {
        // This only queues the touch and runs no frame, so a script follows it with wait or frames
        // to step the game. Keys work the same way.
        runner.game.Scripted().QueueTouch(c.phase, c.pixel, c.finger);
        return true;
    }
    bool operator()(const KeyCommand& c) const {
        if (c.pressed) {
            runner.game.Scripted().QueueKeyPressed(c.key);
        } else {
            runner.game.Scripted().QueueKeyReleased(c.key);
        }
        return true;
    }
    bool operator()(const SafeAreaCommand& c) const {
        const platform::ScriptedPlatform& scripted = runner.game.Scripted();
        // Insets that add up to the full size are refused too: 540 left and 540 right on a screen
        // 1080 wide. The check uses the current size, so a script that changes both puts screen
        // before safearea.
        if (c.insets.left + c.insets.right >= static_cast<float>(scripted.ScreenWidth()) ||
            c.insets.top + c.insets.bottom >= static_cast<float>(scripted.ScreenHeight())) {
            error = "safearea: the insets leave nothing of the " + std::to_string(scripted.ScreenWidth()) +
                    " x " + std::to_string(scripted.ScreenHeight()) + " screen";
            return false;
        }
        runner.game.Scripted().SetSafeArea(c.insets);
        return true;
    }
    bool operator()(const PrintWidgetCommand& c) const {
        runner.trace.Print(WidgetLine(FindAnyObject(runner.world, c.name), c.name));
        return true;
    }
    bool operator()(const PrintWidgetsCommand&) const {
        engine::VisitWidgetsInDrawOrder(
            runner.world, [this](engine::RectWidget& widget) { runner.trace.Print(WidgetLine(widget)); });
        return true;
    }
    bool operator()(const PlatformCommand& c) const {
        runner.game.Scripted().SetPlatform(c.platform);
        return true;
    }
    bool operator()(const ScreenCommand& c) const {
        runner.game.Scripted().SetScreenSize(c.width, c.height);
        return true;
    }
    bool operator()(const PrintPrefsCommand&) const {
        for (const auto& [key, value] : runner.world.Prefs().All()) {
            std::string line = "pref " + key + " ";
            AppendPrefValue(line, value);
            runner.trace.Print(line);
        }
        return true;
    }
    bool operator()(const PrintObjectCommand& c) const {
        engine::Object* object = FindAnyObject(runner.world, c.name);
        std::string line = "object " + c.name;
        // A missing object is a result to show in the trace, not a failure, so the script goes on.
        if (object == nullptr) {
            runner.trace.Print(line + " missing");
            return true;
        }
        const engine::Vec3 p = object->GetTransform().Position();
        line += object->ActiveInHierarchy() ? " active=1" : " active=0";
        line += " x=" + Coordinate(p.x) + " y=" + Coordinate(p.y) + " z=" + Coordinate(p.z);
        line += " rz=" + Coordinate(RotationZDegrees(object->GetTransform().Rotation()));
        line += " children=" + std::to_string(object->ChildCount());
        runner.trace.Print(line);
        return true;
    }
    bool operator()(const QuitCommand&) const {
        // Only sets a flag, which Run tests before the next command; the world itself is not asked
        // to quit.
        runner.quitCommand = true;
        return true;
    }
    bool operator()(const AdCommand& c) const {
        platform::ads::SimulatedAdNetwork& ads = runner.game.Services().Ads();
        switch (c.action) {
        case AdCommand::Action::Fill:
            ads.SetFill(c.kind, c.fill);
            return true;
        case AdCommand::Action::Latency:
            ads.SetLatency(c.seconds);
            return true;
        case AdCommand::Action::Finish:
            // Fails when no ad is showing, so a script must first run the frames that bring the ad
            // up.
            if (!ads.FinishShownAd(c.ending)) {
                error = "ad finish: no ad is on the screen";
                return false;
            }
            return true;
        }
        return true;
    }
};

// Routes what the game reports into the trace. The callbacks capture this, so the runner must stay
// at one address until its destructor removes them, and the game must outlive it. The trace is
// built from world.Time(), so world has to be initialized before trace.
ScriptRunner::ScriptRunner(GameApp& app, std::FILE* output, std::FILE* errors)
    : game(app), world(app.GetWorld()), err(errors), trace(output, world.Time()) {
    engine::WorldHooks& hooks = world.Hooks();
    // Besides tracing, this keeps the load count and the last scene name, from which LoadAndStart
    // tells whether its own request was met.
    hooks.sceneLoaded = [this](const std::string& name) {
        ++loadsSeen;
        lastLoaded = name;
        trace.Scene(name);
    };
    hooks.timeScaleChanged = [this](float scale) { trace.TimeScale(scale); };
    hooks.animatorTriggered = [this](const engine::Object& object, const std::string& trigger) {
        trace.Anim(object.Name(), trigger);
    };
    hooks.quitRequested = [this] { trace.Quit(); };
    world.Prefs().SetWriteObserver(
        [this](const std::string& key, const engine::PrefValue& value) { trace.Pref(key, value); });
    // The log sink and the post observer are set through static calls and belong to no single
    // game, so two runners at once would compete for them.
    engine::Log::SetSink([this](engine::LogLevel level, const std::string& text) { trace.Log(level, text); });
    Observer::EventDispatcher::SetPostObserver(
        [this](Observer::EventID id, const Observer::EventPayload& payload) { trace.Event(id, payload); });
    game.Services().Audio().SetPlayObserver(
        [this](int channel, const std::string& clip) { trace.Play(channel, clip); });
    platform::ads::SimulatedAdObserver ads;
    ads.loadRequested = [this](engine::ads::AdKind kind, const std::string& unit) {
        trace.Ad(std::string("load ") + engine::ads::AdKindName(kind) + " " + unit);
    };
    ads.shown = [this](engine::ads::AdKind kind) {
        trace.Ad(std::string("show ") + engine::ads::AdKindName(kind));
    };
    ads.rewarded = [this](engine::ads::AdKind kind) {
        trace.Ad(std::string("reward ") + engine::ads::AdKindName(kind));
    };
    ads.closed = [this](engine::ads::AdKind kind) {
        trace.Ad(std::string("close ") + engine::ads::AdKindName(kind));
    };
    game.Services().Ads().SetObserver(std::move(ads));
}

// Takes back each callback set in the constructor, since they would otherwise point at a destroyed
// runner.
ScriptRunner::~ScriptRunner() {
    game.Services().Ads().SetObserver({});
    game.Services().Audio().SetPlayObserver({});
    Observer::EventDispatcher::SetPostObserver({});
    // The log gets a working sink instead of an empty one, so later messages still appear.
    engine::Log::SetSink(WriteToStderr);
    world.Prefs().SetWriteObserver({});
    engine::WorldHooks& hooks = world.Hooks(); // the hooks of others (the replay recorder) stay
    hooks.sceneLoaded = nullptr;
    hooks.timeScaleChanged = nullptr;
    hooks.animatorTriggered = nullptr;
    hooks.quitRequested = nullptr;
    trace.Flush();
}

// Returns 0 when the script ran to its end or the game quit, and 2 when the start or a command
// failed. The trace is flushed before an error is printed, so the output leading up to the failure
// comes first.
int ScriptRunner::Run(const Script& script) {
    std::string error;
    if (!StartGame(error)) {
        trace.Flush();
        std::fprintf(err, "bossfall: %s\n", error.c_str());
        return 2;
    }
    for (const Command& command : script.commands) {
        if (Finished()) {
            break;
        }
        // Called before the command runs, so the observer also sees a command that then fails.
        if (commandObserver) {
            commandObserver(command);
        }
        if (!Execute(command, error)) {
            trace.Flush();
            std::fprintf(err, "%s\n", FormatScriptError({command.line, error}).c_str());
            return 2;
        }
    }
    trace.Flush();
    return 0;
}

// Loads the menu only while a first scene load is pending; a world that is already running is left
// as it is.
bool ScriptRunner::StartGame(std::string& error) {
    if (world.IsSceneLoadPending()) {
        return LoadAndStart(SceneNames::kMenu, error);
    }
    return true;
}

bool ScriptRunner::Execute(const Command& command, std::string& error) {
    // Cleared so that a message from an earlier command cannot linger.
    error.clear();
    return std::visit(Executor{*this, error}, command.body);
}

bool ScriptRunner::Finished() const {
    return quitCommand || world.QuitRequested();
}

// Runs one frame unless the game has quit or the limit is reached. False means that no further
// frame should follow, yet the frame in which the game quits has still run and been counted.
bool ScriptRunner::Frame() {
    if (world.QuitRequested() || framesRun >= kMostFrames) {
        return false;
    }
    ++framesRun;
    game.StepFrame();
    trace.Flush(); // at the end of every frame
    return !world.QuitRequested();
}

// Takes a double because a wait divided by the step need not be whole and may exceed any integer
// type. With 10 frames left, 10 fit and 10.5 do not.
bool ScriptRunner::FramesFit(double frames, const char* command, std::string& error) const {
    if (frames <= static_cast<double>(kMostFrames - framesRun)) {
        return true;
    }
    std::ostringstream text;
    // The cap keeps the value within the range of long long, as llround has no defined result
    // beyond it.
    text << command << ": " << std::llround(std::min(frames, 1e18)) << " frames at a step of "
         << game.Scripted().FrameStep() << " s would take the run past its limit of " << kMostFrames
         << " frames";
    error = text.str();
    return false;
}

bool ScriptRunner::WithinFrameLimit(const char* command, std::string& error) const {
    if (framesRun < kMostFrames) {
        return true;
    }
    error = std::string(command) + ": the run has reached its limit of " + std::to_string(kMostFrames) +
            " frames (a long wait at a short --step?)";
    return false;
}

// Loads of the game's own that a script's load may follow before it gives up.
constexpr int kLoadAttempts = 4;

// Asks for the scene, runs the frame in which the load happens, then checks that this scene was
// the last one loaded. If the game's own load came through instead, the request is repeated, for
// at most five load frames in all. A quit on the way counts as success, since Run then stops by
// itself.
bool ScriptRunner::LoadAndStart(const std::string& scene, std::string& error) {
    if (!world.HasScene(scene)) {
        error = "load: no scene named \"" + Excerpt(scene) + "\"";
        return false;
    }
    world.LoadScene(scene);
    // Read before the frame runs, so any load that takes place in it makes loadsSeen differ from
    // this value.
    const int before = loadsSeen;
    Frame(); // the load takes place at the end of the frame
    // The game may ask for a load of its own in that same frame (the win routine's);
    // the later request wins, so the script's load is asked again and happens after it.
    for (int again = 0; again < kLoadAttempts && loadsSeen != before && lastLoaded != scene; ++again) {
        if (world.QuitRequested()) {
            return true;
        }
        world.LoadScene(scene);
        Frame();
    }
    if (world.QuitRequested()) {
        return true;
    }
    // Covers both ways to fail: no load happened at all, or another scene was still the last one
    // after every attempt.
    if (loadsSeen == before || lastLoaded != scene) {
        error = "load: scene \"" + Excerpt(scene) + "\" was not loaded";
        return false;
    }
    // The scene's start steps run in the first frame after its load.
    if (world.StartStepsPending()) {
        Frame();
    }
    return true;
}

} // namespace app
