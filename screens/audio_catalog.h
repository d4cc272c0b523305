// The game's sound clips: one synthesis recipe per clip name (data/audio/clips.json)
// and the clip list of every scene (data/audio/scene_clips.json, index = idSound).
//
//   LoadAudioCatalog();                                   // once per run; later calls do nothing
//   soundManager->listAudioClip = SceneClips("Menu");     // {music_menu, click, play_start}
//   const ClipRecipe* recipe = FindClipRecipe("click");   // what the desktop synthesiser plays
//
// No sound file is shipped: every clip is an engine::AudioClip with an empty
// `file`, registered under its recipe's name, and the desktop build
// synthesises it from the recipe. Two kinds of recipe:
// - a tone: one voice of `wave` (sine, square, triangle, saw) gliding from
//   `freq` to `freqEnd` Hz over `duration` seconds, mixed with white noise by
//   `noise` (0 none, 1 only noise); a linear rise over `attack` and a linear
//   fall over the last `decay` seconds; `steps` (optional) are semitone
//   offsets played one after another in equal parts of the duration;
// - a sequence (it has `notes`): a melody "E5:1 G5:0.5 R:1 ..." (pitch or R
//   for a rest, then its length in beats) at `tempo` beats per minute in
//   `wave`, with an optional `bass` line in `bassWave` of the same length;
//   `loop` says whether it repeats (the scene music does, the jingles do not).
// `volume` (above 0, at most 1) is the recipe's own loudness.
//
// Faults in either file stop the program with one message naming the file,
// the entry and the field (engine/data_reader.h).
//
// Lifetime: the catalogue and the registered clips last for the whole run.
// Main thread only.
#pragma once

#include "core/data_folder.h"
#include "engine/audio.h"
#include "engine/data_reader.h"

#include <map>
#include <string>
#include <vector>

enum class ClipWave { Sine, Square, Triangle, Saw };

// One note of a sequence; a rest has no pitch.
struct ClipNote {
    bool rest = false;
    float frequency = 0; // Hz
    float beats = 0;
};

struct ClipRecipe {
    std::string name;
    bool sequence = false;
    float volume = 1;
    bool loop = false;
    // A tone.
    ClipWave wave = ClipWave::Sine;
    float freq = 0, freqEnd = 0, duration = 0, attack = 0, decay = 0, noise = 0;
    std::vector<float> steps;
    // A sequence.
    float tempo = 0;
    std::vector<ClipNote> notes;
    ClipWave bassWave = ClipWave::Triangle;
    std::vector<ClipNote> bass;

    // Seconds of one play (one pass of a sequence).
    float LengthSeconds() const;
};

struct AudioCatalog {
    std::vector<ClipRecipe> recipes;                        // in file order
    std::map<std::string, std::vector<std::string>> scenes; // scene name -> clip names by idSound
};

// Reads both files from the data folder `folder`; a fault names its file and field.
engine::DataResult<AudioCatalog> ReadAudioCatalog(const DataFolder& folder);

// The frequency of a pitch such as "A4" (440), "C#5" or "Bb3"; false when it is not one.
bool ParsePitch(const std::string& pitch, float& frequency);

// Reads the shipped files and registers every clip with engine::AudioClips, on
// the first call only; a fault ends the program (exit status 3).
void LoadAudioCatalog();

// The clips of that scene by idSound; empty for a scene without a list.
// Loads the catalogue first if needed.
std::vector<const engine::AudioClip*> SceneClips(const std::string& scene);

// The recipe of a clip name, or nullptr. Loads the catalogue first if needed.
const ClipRecipe* FindClipRecipe(const std::string& name);

// Every recipe, in file order. Loads the catalogue first if needed.
const std::vector<ClipRecipe>& AllClipRecipes();

// True when the clip's recipe repeats (scene music).
bool ClipLoops(const engine::AudioClip& clip);
