// The sound designer's tools:
//
//   bossfall --render-audio DIR
//       every clip of data/audio/clips.json as DIR/<clip>.wav: 16-bit mono at
//       the game's rate, one play (a loop's single pass), as the synthesiser
//       makes it;
//   bossfall --headless --script FILE --audio-out FILE.wav
//       the scripted run as the real mixer plays it (channels, volumes, fades,
//       master gain and limiter), 16-bit stereo at the game's rate, one frame
//       of sound per frame of the run; after the run the sounds still playing
//       fade out as the game ends.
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
#include "platform/audio/mixer.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/wav_writer.h"

#include <string>

namespace app {

// The rate of every sound the game makes, on every platform.
constexpr int kAudioSampleRate = 44100;

// Writes every clip into `dir` (created when missing); 0, or 1 after saying why on stderr.
int RenderAllClips(const std::string& dir);

class AudioCapture {
public:
    // Opens `path` and becomes the game's audio (the plays are still traced).
    AudioCapture(GameApp& game, const std::string& path);
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // False, with the reason, when the file could not be opened.
    bool Ok(std::string& error) const;
    // Renders the fade-out tail and closes the file; false, with the reason, on a write error.
    bool Finish(std::string& error);

private:
    void RenderUpTo(double seconds);

    GameApp& game;
    platform::Mixer mixer;
    platform::MixerAudioBackend backend;
    platform::WavWriter wav;
    std::string openError;
    double renderedSeconds = 0;
    size_t renderedFrames = 0;
};

} // namespace app
