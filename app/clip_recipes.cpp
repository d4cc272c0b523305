// Clip recipes from the game's catalogue to the synthesiser's.
#include "app/clip_recipes.h"

#include "screens/audio_catalog.h"

namespace app {

namespace {

// A value outside the four named waves falls through to a sine, so the function returns a usable
// wave in any case.
platform::SynthWave ToSynth(ClipWave wave) {
    switch (wave) {
    case ClipWave::Sine:
        return platform::SynthWave::Sine;
    case ClipWave::Square:
        return platform::SynthWave::Square;
    case ClipWave::Triangle:
        return platform::SynthWave::Triangle;
    case ClipWave::Saw:
        return platform::SynthWave::Saw;
    }
    return platform::SynthWave::Sine;
}

// Keeps the order and number of notes, rests included; an empty tune stays empty.
std::vector<platform::SynthNote> ToSynth(const std::vector<ClipNote>& notes) {
    std::vector<platform::SynthNote> out;
    for (const ClipNote& note : notes) {
        out.push_back({note.rest, note.frequency, note.beats});
    }
    return out;
}

} // namespace

// Copies the recipe field by field, so a field added to the catalogue's recipe has no effect on
// the sound until it is copied here too. For an unknown clip it returns false and leaves `out`
// untouched.
bool LookUpRecipe(const std::string& clip, platform::SynthRecipe& out) {
    const ClipRecipe* recipe = FindClipRecipe(clip);
    if (recipe == nullptr) {
        return false;
    }
    out.sequence = recipe->sequence;
    out.volume = recipe->volume;
    out.loop = recipe->loop;
    out.wave = ToSynth(recipe->wave);
    out.freq = recipe->freq;
    out.freqEnd = recipe->freqEnd;
    out.duration = recipe->duration;
    out.attack = recipe->attack;
    out.decay = recipe->decay;
    out.noise = recipe->noise;
    out.steps = recipe->steps;
    out.tempo = recipe->tempo;
    out.notes = ToSynth(recipe->notes);
    out.bassWave = ToSynth(recipe->bassWave);
    out.bass = ToSynth(recipe->bass);
    return true;
}

// Names come in catalogue order, and each of them can be passed to LookUpRecipe.
std::vector<std::string> ClipNames() {
    std::vector<std::string> names;
    for (const ClipRecipe& recipe : AllClipRecipes()) {
        names.push_back(recipe.name);
    }
    return names;
}

} // namespace app
