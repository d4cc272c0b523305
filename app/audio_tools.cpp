// Clips and scripted runs written as WAV files.
#include "app/audio_tools.h"

#include "game/clip_recipes.h"
#include "platform/audio/synth.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace app {

namespace {

constexpr int kOutChannels = 2;
// After the run: the stop fades and the limiter's delay, with room to spare.
constexpr double kTailSeconds = 0.1;

} // namespace

int RenderAllClips(const std::string& dir) {
    std::error_code code;
    std::filesystem::create_directories(dir, code);
    if (code) {
        std::fprintf(stderr, "bossfall: cannot make the folder %s: %s\n", dir.c_str(),
                     code.message().c_str());
        return 1;
    }
    for (const std::string& name : ClipNames()) {
        engine::SoundRecipe recipe;
        if (!LookUpRecipe(name, recipe)) {
            continue;
        }
        const std::vector<float> samples = platform::SynthesizeClip(recipe, kAudioSampleRate);
        const std::string path = (std::filesystem::path(dir) / (name + ".wav")).string();
        std::string error;
        if (!platform::WriteMonoWav(path, samples, kAudioSampleRate, error)) {
            std::fprintf(stderr, "bossfall: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

AudioCapture::AudioCapture(GameApp& app, const std::string& path)
    : game(app), mixer(kAudioSampleRate), backend(mixer, LookUpRecipe) {
    if (!wav.Open(path, kAudioSampleRate, kOutChannels, openError)) {
        return;
    }
    backend.SetEcho(&game.Services().Audio()); // the runner traces the plays from there
    game.GetWorld().SetAudio(&backend);
    game.SetFrameDriver([this] {
        game.Scripted().StepFrame();
        RenderUpTo(game.GetWorld().Time().RealTime());
    });
}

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
    const auto target = static_cast<size_t>(std::llround(seconds * kAudioSampleRate));
    if (target <= renderedFrames) {
        return;
    }
    const size_t frames = target - renderedFrames;
    std::vector<float> block(frames * kOutChannels);
    mixer.Render(block.data(), static_cast<int>(frames), kOutChannels);
    wav.Append(block.data(), frames);
    renderedFrames = target;
}

bool AudioCapture::Finish(std::string& error) {
    if (!wav.IsOpen()) {
        error = openError;
        return openError.empty();
    }
    game.SetFrameDriver({});
    mixer.StopAll();
    RenderUpTo(renderedSeconds + kTailSeconds);
    return wav.Close(error);
}

} // namespace app
