// Shared pieces of the screen tests: a world with a recording audio backend,
// a log of scene loads and pref writes with the game time they happened at,
// and stand-in scenes for the places a screen leads to.
//
//   ScreenWorld w;
//   w.world.RegisterScene("SelectLevel", scenes::BuildSelectLevelScene);
//   w.AddStandInScenes({"Menu", "Shop", "GamePlay"});
//   w.Start("SelectLevel");            // loaded and started; SinceStart() counts from here
//   w.RunUntil(5.3);
//   w.LoadedAt("GamePlay");           // seconds after the start, or -1
//
// Lifetime: the audio backend is declared before the world, which it must outlive.
#pragma once

#include "engine/prefs.h"
#include "engine/world.h"
#include "platform/sim/recording_audio_backend.h"

#include <string>
#include <utility>
#include <vector>

namespace screenstest {

inline constexpr double kStep = 1.0 / 60;

struct PrefWrite {
    double at; // seconds after the start
    std::string key;
    engine::PrefValue value;
};

class ScreenWorld {
public:
    platform::RecordingAudioBackend audio;
    engine::World world;
    std::vector<std::pair<double, std::string>> loads; // seconds after the start, scene
    std::vector<PrefWrite> writes;

    ScreenWorld() {
        world.SetAudio(&audio);
        world.Hooks().sceneLoaded = [this](const std::string& scene) {
            loads.push_back({SinceStart(), scene});
        };
        world.Prefs().SetWriteObserver([this](const std::string& key, const engine::PrefValue& value) {
            writes.push_back({SinceStart(), key, value});
        });
    }
    ~ScreenWorld() { world.Prefs().SetWriteObserver({}); }

    // Scenes that hold only an object named after them.
    void AddStandInScenes(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            world.RegisterScene(name, [name](engine::World& w) { (void)w.CreateObject(name); });
        }
    }

    // Clears the logs, loads the scene and runs the frame in which its start
    // steps run: the time of that frame is 0 for SinceStart(). The scene's own
    // load is not logged.
    void Start(const std::string& scene) {
        loads.clear();
        writes.clear();
        audio.Clear();
        startTime = world.Time().GameTime() + 2 * kStep;
        world.LoadScene(scene);
        world.Step(kStep); // loaded at the end of this frame
        loads.clear();
        world.Step(kStep); // started
    }

    double SinceStart() const { return world.Time().GameTime() - startTime; }

    // Runs frames until `seconds` after the start (a little past, against rounding).
    void RunUntil(double seconds) {
        while (SinceStart() < seconds - 1e-9) {
            world.Step(kStep);
        }
    }

    // Seconds after the start at which the scene was loaded, or -1.
    double LoadedAt(const std::string& scene) const {
        for (const auto& [at, name] : loads) {
            if (name == scene) {
                return at;
            }
        }
        return -1;
    }

    std::vector<platform::PlayedSound> PlaysOn(int channel) const {
        std::vector<platform::PlayedSound> found;
        for (const platform::PlayedSound& p : audio.Played()) {
            if (p.channel == channel) {
                found.push_back(p);
            }
        }
        return found;
    }

    std::vector<PrefWrite> WritesOf(const std::string& key) const {
        std::vector<PrefWrite> found;
        for (const PrefWrite& w : writes) {
            if (w.key == key) {
                found.push_back(w);
            }
        }
        return found;
    }

private:
    double startTime = 0;
};

} // namespace screenstest
