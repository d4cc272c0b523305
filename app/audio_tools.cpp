// Clips and scripted runs written as WAV files.
#include "app/audio_tools.h"

#include "game/clip_recipes.h"
#include "platform/audio/synth.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

namespace app {

namespace {

// Sample buffers here are interleaved left, right, so a count of frames stands for twice as many
// floats: 735 frames fill 1470 values.
constexpr int kOutChannels = 2;
// After the run: the stop fades and the limiter's delay, with room to spare.
constexpr double kTailSeconds = 0.1;

// Hands every call to the main backend, and to each stem whose channels it concerns.
class FanOut final : public engine::AudioBackend {
public:
    struct Branch {
        // Not owned: the backend has to live as long as the FanOut that calls it.
        engine::AudioBackend* backend;
        bool music; // channel 0 only, else every other channel
    };
    FanOut(engine::AudioBackend& everything, std::vector<Branch> stems) : all(everything), branches(std::move(stems)) {}

    void Play(const engine::AudioSource& source, const engine::AudioClip& clip) override {
        all.Play(source, clip);
        for (const Branch& b : branches) {
            if (Concerns(b, source)) {
                b.backend->Play(source, clip);
            }
        }
    }
    void Stop(const engine::AudioSource& source) override {
        all.Stop(source);
        for (const Branch& b : branches) {
            if (Concerns(b, source)) {
                b.backend->Stop(source);
            }
        }
    }
    void SetVolume(const engine::AudioSource& source, float volume) override {
        all.SetVolume(source, volume);
        for (const Branch& b : branches) {
            if (Concerns(b, source)) {
                b.backend->SetVolume(source, volume);
            }
        }
    }

private:
    // Splits the sources in two: channel 0 belongs to the music branches, any other channel to the
    // rest, so with one branch of each kind a call reaches exactly one stem. The channel is read
    // anew on each call, so a Stop finds the stem that got the Play only while the source keeps
    // its channel.
    static bool Concerns(const Branch& b, const engine::AudioSource& source) { return (source.channel == 0) == b.music; }

    engine::AudioBackend& all;
    std::vector<Branch> branches;
};

// One signal measured full-range and through the phone curve.
struct Meters {
    platform::LoudnessMeter full{kAudioSampleRate, false};
    platform::LoudnessMeter phone{kAudioSampleRate, true};
    void Feed(const float* stereo, size_t frames) {
        full.Feed(stereo, frames);
        phone.Feed(stereo, frames);
    }
};

// A part of the mix rendered alone, by a mixer of its own.
struct Stem {
    // Declared before the backend, which is built from it: members are initialised in this order.
    platform::Mixer mixer{kAudioSampleRate};
    platform::MixerAudioBackend backend{mixer, LookUpRecipe};
    Meters inBattle;
    // Renders on every call but meters only battle frames. Skipping the rendering outside battle
    // would leave this mixer behind the main one, and the sounds measured later would no longer
    // line up with the mix.
    void Render(std::vector<float>& block, size_t frames, bool battle) {
        mixer.Render(block.data(), static_cast<int>(frames), kOutChannels);
        if (battle) {
            inBattle.Feed(block.data(), frames);
        }
    }
};

// Compared with the world's active scene name. If the battle scene is renamed, this has to follow,
// or the battle figures stay empty.
constexpr char kBattleScene[] = "GamePlay";

// A run without a battle has a whole of 0 frames; it gives 0 % instead of a division by zero.
double Percent(uint64_t part, uint64_t whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

} // namespace

int RenderAllClips(const std::string& dir) {
    std::error_code code;
    // With the error code passed in, a failure is reported here and not thrown; a folder that
    // already exists is no error.
    std::filesystem::create_directories(dir, code);
    if (code) {
        std::fprintf(stderr, "bossfall: cannot make the folder %s: %s\n", dir.c_str(),
                     code.message().c_str());
        return 1;
    }
    for (const std::string& name : ClipNames()) {
        engine::SoundRecipe recipe;
        // A name without a recipe leaves no file and does not change the exit status.
        if (!LookUpRecipe(name, recipe)) {
            continue;
        }
        const std::vector<float> samples = platform::SynthesizeClip(recipe, kAudioSampleRate);
        // Stereo, centred as the game plays a clip without a place: both sides alike.
        std::vector<float> stereo(2 * samples.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            stereo[2 * i] = stereo[2 * i + 1] = samples[i];
        }
        const std::string path = (std::filesystem::path(dir) / (name + ".wav")).string();
        std::string error;
        platform::WavWriter wav;
        if (wav.Open(path, kAudioSampleRate, kOutChannels, error)) {
            wav.Append(stereo.data(), samples.size());
        }
        // The two tests share one message: a file that never opened keeps the reason from Open and
        // is not closed, and an opened one learns from Close whether the writing failed. The first
        // failure ends the loop, leaving the files already written in place.
        if (!wav.IsOpen() || !wav.Close(error)) {
            std::fprintf(stderr, "bossfall: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

struct AudioCapture::Measured {
    Meters mix;
    std::map<std::string, Meters> byScene; // the whole mix while each scene was on
    Stem music, effects;
    platform::Mixer::LimiterTime battleLimiter;
    std::string scene; // the one on at the last frame (the world is gone by the fade-out tail)
    // Declared last, so destroyed first: it points at the backends of the two stems above.
    std::unique_ptr<FanOut> fanOut;
};

AudioCapture::AudioCapture(GameApp& app, const std::string& path, bool report)
    : game(app), mixer(kAudioSampleRate), backend(mixer, LookUpRecipe) {
    // On failure the game's audio and presenter are left as they were, and the reason waits in
    // openError for Ok and Finish.
    if (!wav.Open(path, kAudioSampleRate, kOutChannels, openError)) {
        return;
    }
    backend.SetEcho(&game.Services().Audio()); // the runner traces the plays from there
    if (report) {
        measured = std::make_unique<Measured>();
        // The world gets the fan-out in place of the backend. The echo is set on the main backend
        // only, so a play is not passed on for tracing a second time by the stems.
        measured->fanOut = std::make_unique<FanOut>(
            backend, std::vector<FanOut::Branch>{{&measured->music.backend, true}, {&measured->effects.backend, false}});
        game.GetWorld().SetAudio(measured->fanOut.get());
    } else {
        game.GetWorld().SetAudio(&backend);
    }
    // Each frame's sound is pulled once the frame has run.
    game.Scripted().SetPresenter([this](engine::World& world, const char*) {
        if (measured) {
            // Must be stored before the rendering, which books the new frames under this scene.
            measured->scene = world.ActiveSceneName();
        }
        RenderUpTo(world.Time().RealTime());
    });
}

// Closes the file if nobody called Finish. A write error is lost this way, so a caller who needs
// to know calls Finish first.
AudioCapture::~AudioCapture() {
    std::string ignored;
    (void)Finish(ignored);
}

bool AudioCapture::Ok(std::string& error) const {
    error = openError;
    return wav.IsOpen();
}

void AudioCapture::RenderUpTo(double seconds) {
    renderedSeconds = seconds;
    // The target is counted from the start of the run, not added up per frame, so rounding errors
    // do not pile up. With steps of 0.0001 s (4.41 frames) the targets are 4, 9, 13 and the blocks
    // 4, 5, 4 frames long; at 1/60 s each block is 735.
    const auto target = static_cast<size_t>(std::llround(seconds * kAudioSampleRate));
    if (target <= renderedFrames) {
        return;
    }
    const size_t frames = target - renderedFrames;
    std::vector<float> block(frames * kOutChannels);
    // The mixer's limiter counts cover the whole run. The difference across this one render is
    // what belongs to the current scene.
    const platform::Mixer::LimiterTime limiterBefore = mixer.LimiterStats();
    mixer.Render(block.data(), static_cast<int>(frames), kOutChannels);
    wav.Append(block.data(), frames);
    if (measured) {
        Measured& m = *measured;
        const std::string& scene = m.scene;
        const bool battle = scene == kBattleScene;
        m.mix.Feed(block.data(), frames);
        m.byScene[scene].Feed(block.data(), frames);
        if (battle) {
            const platform::Mixer::LimiterTime now = mixer.LimiterStats();
            m.battleLimiter.frames += frames;
            m.battleLimiter.reducedFrames += now.reducedFrames - limiterBefore.reducedFrames;
        }
        // The stems render into the same block, so the mix has to be written and metered before
        // this point.
        m.music.Render(block, frames, battle);
        m.effects.Render(block, frames, battle);
    }
    renderedFrames = target;
}

// A second call finds the file closed and succeeds without doing anything, which lets the
// destructor call it after the owner did. If the file never opened, the reason from the
// constructor is returned again.
bool AudioCapture::Finish(std::string& error) {
    if (!wav.IsOpen()) {
        error = openError;
        return openError.empty();
    }
    // The presenter holds a pointer to this object, so it is taken back before the object can go
    // away.
    game.Scripted().SetPresenter({});
    mixer.StopAll();
    if (measured) {
        measured->music.mixer.StopAll();
        measured->effects.mixer.StopAll();
    }
    // The tail adds 4410 frames after the last frame rendered. They are booked under the last
    // scene, so a run that ends in battle counts them as battle.
    RenderUpTo(renderedSeconds + kTailSeconds);
    return wav.Close(error);
}

std::string AudioCapture::Report() const {
    if (!measured) {
        return {};
    }
    const Measured& m = *measured;
    const platform::Mixer::LimiterTime limiter = mixer.LimiterStats();
    std::string text;
    char line[512];
    std::snprintf(line, sizeof line,
                  "length %.1f s\n"
                  "mix: integrated %.1f LUFS (phone curve %.1f), loudest 400 ms %.1f LUFS, peak %.2f dBFS\n"
                  "limiter: more than 1 dB of reduction in %.2f %% of the time (%.2f %% in battle)\n",
                  m.mix.full.Seconds(), m.mix.full.Integrated(), m.mix.phone.Integrated(),
                  m.mix.full.LoudestMomentary(), m.mix.full.PeakDb(), Percent(limiter.reducedFrames, limiter.frames),
                  Percent(m.battleLimiter.reducedFrames, m.battleLimiter.frames));
    text += line;
    // Scenes come in the order of their names, not in the order they were played; a scene visited
    // twice has one line for both visits.
    for (const auto& [scene, meters] : m.byScene) {
        std::snprintf(line, sizeof line, "scene %s: %.1f s, integrated %.1f LUFS (phone curve %.1f)\n",
                      scene.c_str(), meters.full.Seconds(), meters.full.Integrated(), meters.phone.Integrated());
        text += line;
    }
    const Meters& music = m.music.inBattle;
    const Meters& effects = m.effects.inBattle;
    std::snprintf(line, sizeof line,
                  "in battle, music alone: integrated %.1f LUFS (phone curve %.1f)\n"
                  "in battle, effects alone: integrated %.1f LUFS (phone curve %.1f)\n"
                  "in battle, music to effects: %+.1f LU (phone curve %+.1f LU)\n",
                  music.full.Integrated(), music.phone.Integrated(), effects.full.Integrated(),
                  effects.phone.Integrated(), music.full.Integrated() - effects.full.Integrated(),
                  music.phone.Integrated() - effects.phone.Integrated());
    text += line;
    return text;
}

} // namespace app
