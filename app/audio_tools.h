// The sound designer's tools:
//
//   bossfall --render-audio DIR
//       every clip of data/audio/clips.json as DIR/<clip>.wav: 16-bit stereo
//       (centred: both sides alike) at the game's rate, one play (a loop's
//       single pass), as the synthesiser makes it;
//   bossfall --headless --script FILE --audio-out FILE.wav
//       the scripted run as the real mixer plays it (channels, volumes, fades,
//       master gain and limiter), 16-bit stereo at the game's rate, one frame
//       of sound per frame of the run; after the run the sounds still playing
//       fade out as the game ends;
//   bossfall --headless --autoplay LEVELS --audio-out FILE.wav --audio-report
//       the same, and then on standard output the mix's figures: length,
//       integrated and loudest loudness, peak, the time the limiter lowered the
//       gain by more than 1 dB, and the music and the effects measured apart
//       (each rendered alone by a mixer of its own) with their balance, all
//       full-range and through the phone curve (platform/audio/loudness_meter.h).
//
//   app::AudioCapture capture(game);         // before the script: hears every frame
//   runner.Run(script);
//   game.Shutdown();
//   capture.Finish(error);                   // writes the file
//
// Lifetime: an AudioCapture must outlive the game's world (it is the world's
// audio backend) and is finished after the world is gone.
#pragma once

#include "game/game_app.h"
#include "platform/audio/loudness_meter.h"
#include "platform/audio/mixer.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/wav_writer.h"

#include <memory>
#include <string>

namespace app {

// The rate of every sound the game makes, on every platform.
constexpr int kAudioSampleRate = 44100;

// Writes every clip into `dir` (created when missing); 0, or 1 after saying why on stderr.
int RenderAllClips(const std::string& dir);

class AudioCapture {
public:
    // Opens `path` and becomes the game's audio (the plays are still traced);
    // with `report` the music and the effects are also mixed and measured apart.
    AudioCapture(GameApp& game, const std::string& path, bool report = false);
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // False, with the reason, when the file could not be opened.
    bool Ok(std::string& error) const;
    // Renders the fade-out tail and closes the file; false, with the reason, on a write error.
    bool Finish(std::string& error);
    // The figures of the run, several lines (after Finish; empty without `report`).
    std::string Report() const;

private:
    struct Measured;
    void RenderUpTo(double seconds);

    GameApp& game;
    platform::Mixer mixer;
    platform::MixerAudioBackend backend;
    std::unique_ptr<Measured> measured; // with `report` only
    platform::WavWriter wav;
    std::string openError;
    double renderedSeconds = 0;
    size_t renderedFrames = 0;
};

} // namespace app
