// Reading and checking clip recipes: tones of layers, sequences of voices and patterns.
#include "screens/sound_recipe_reader.h"

#include "engine/deterministic_math.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

using engine::DataObject;
using engine::SoundFilter;
using engine::SoundLayer;
using engine::SoundNote;
using engine::SoundRecipe;
using engine::SoundVoice;
using engine::SoundWave;

// Bounds how far one word can grow a note list: patterns cannot nest, so a reference adds at most
// 64 times the pattern's own notes.
constexpr int kMostRepeats = 64;

// The widest values a recipe may hold: generous for any real design, and short of what
// makes the synthesiser's numbers overflow (a gain of 3e38, a step of 14,000 semitones).
constexpr float kHighestHz = 24000;        // tones and filters: past what anyone hears
constexpr float kLongestSeconds = 120;     // a layer's duration and start, a pluck
constexpr float kLargestGain = 16;         // a layer's, a voice's, an overtone's share
constexpr float kWidestSemitones = 48;     // a step, as far as a pattern may move
constexpr float kLargestOvertoneRatio = 64;
constexpr float kFastestVibratoHz = 100;
constexpr float kWidestVibratoSemitones = 24;
constexpr float kHighestQ = 100;
constexpr float kFastestTempo = 2000; // beats a minute

// The fields of one layer (on a tone's entry itself or in its "layers").
#define BOSSFALL_LAYER_FIELDS                                                                                   \
    "wave", "freq", "freqEnd", "glide", "duration", "start", "attack", "decay", "decayCurve", "noise",           \
        "noiseFilter", "filter", "steps", "overtones", "vibrato", "gain"

// `value` (read from `field`) unless it is above `highest`, which is recorded as a fault.
float AtMost(DataObject& entry, const char* field, float value, float highest) {
    // Nothing is clamped: a value that is too large is still returned as read, so callers must not
    // take the result as being in range.
    if (value > highest) {
        std::ostringstream text;
        text << "must be at most " << highest << " (found " << value << ")";
        entry.Fail(field, text.str());
    }
    return value;
}

// Leaves `wave` untouched when the word is unknown, which is how ReadWave still returns its
// fallback after reporting the fault.
bool ParseWave(const std::string& text, SoundWave& wave) {
    static const std::map<std::string, SoundWave> kWaves = {{"sine", SoundWave::Sine},
                                                            {"square", SoundWave::Square},
                                                            {"triangle", SoundWave::Triangle},
                                                            {"saw", SoundWave::Saw},
                                                            {"noise", SoundWave::Noise}};
    const auto it = kWaves.find(text);
    if (it == kWaves.end()) {
        return false;
    }
    wave = it->second;
    return true;
}

SoundWave ReadWave(DataObject& entry, const char* field, SoundWave fallback) {
    if (!entry.Has(field)) {
        return fallback;
    }
    SoundWave wave = fallback;
    const std::string text = entry.String(field);
    if (!ParseWave(text, wave)) {
        entry.Fail(field, "must be one of sine, square, triangle, saw, noise (found \"" + text + "\")");
    }
    return wave;
}

// The minimum binds only a value that is present; the fallback is returned without a check.
float OptionalFloatAtLeast(DataObject& entry, const char* field, float minimum, float fallback) {
    return entry.Has(field) ? entry.FloatAtLeast(field, minimum) : fallback;
}

// "linear" or the other word; false for the other word.
bool ReadChoice(DataObject& entry, const char* field, const char* other) {
    // A missing field counts as linear, and a wrong word also gives false, since only an exact
    // match of `other` returns true.
    if (!entry.Has(field)) {
        return false;
    }
    const std::string text = entry.String(field);
    entry.Require(text == "linear" || text == other, field,
                  std::string("must be linear or ") + other + " (found \"" + text + "\")");
    return text == other;
}

SoundFilter ReadFilter(DataObject& entry, const char* field) {
    SoundFilter filter;
    if (!entry.Has(field)) {
        return filter;
    }
    DataObject shape = entry.Object(field);
    shape.OnlyFields({"type", "freq", "freqEnd", "q"});
    static const std::map<std::string, SoundFilter::Kind> kKinds = {
        {"lowpass", SoundFilter::Kind::LowPass},
        {"highpass", SoundFilter::Kind::HighPass},
        {"bandpass", SoundFilter::Kind::BandPass}};
    const std::string type = shape.String("type");
    const auto it = kKinds.find(type);
    // An unknown type ends the reading here, so the caller gets the default filter and the
    // remaining fields are not looked at.
    if (it == kKinds.end()) {
        shape.Fail("type", "must be lowpass, highpass or bandpass (found \"" + type + "\")");
        return filter;
    }
    filter.kind = it->second;
    filter.freq = AtMost(shape, "freq", shape.PositiveFloat("freq"), kHighestHz);
    // Without "freqEnd" the filter ends where it began: a "freq" of 800 alone gives 800 to 800, so
    // there is no sweep.
    filter.freqEnd = shape.Has("freqEnd") ? AtMost(shape, "freqEnd", shape.PositiveFloat("freqEnd"), kHighestHz)
                                          : filter.freq;
    filter.q = shape.Has("q") ? AtMost(shape, "q", shape.PositiveFloat("q"), kHighestQ) : filter.q;
    return filter;
}

std::vector<engine::SoundOvertone> ReadOvertones(DataObject& entry) {
    std::vector<engine::SoundOvertone> overtones;
    if (!entry.Has("overtones")) {
        return overtones;
    }
    for (DataObject partial : entry.Objects("overtones", 1)) {
        partial.OnlyFields({"ratio", "gain"});
        // A ratio must be above 0, while a gain of exactly 0 is accepted.
        overtones.push_back({AtMost(partial, "ratio", partial.PositiveFloat("ratio"), kLargestOvertoneRatio),
                             AtMost(partial, "gain", partial.FloatAtLeast("gain", 0), kLargestGain)});
    }
    return overtones;
}

SoundLayer ReadLayer(DataObject& entry) {
    SoundLayer layer;
    layer.wave = ReadWave(entry, "wave", SoundWave::Sine);
    const bool noiseOnly = layer.wave == SoundWave::Noise;
    // Only a pure noise layer may leave out "freq", and it then keeps the struct's default. For
    // the other waves the field is read whether or not it is there, so that its absence can be
    // reported.
    layer.freq = noiseOnly && !entry.Has("freq") ? layer.freq : AtMost(entry, "freq", entry.PositiveFloat("freq"), kHighestHz);
    // As with filters, a missing end frequency repeats the start, which makes the pitch constant
    // whatever the glide.
    layer.freqEnd = entry.Has("freqEnd") ? AtMost(entry, "freqEnd", entry.PositiveFloat("freqEnd"), kHighestHz)
                                         : layer.freq;
    layer.expGlide = ReadChoice(entry, "glide", "exp");
    layer.duration = AtMost(entry, "duration", entry.PositiveFloat("duration"), kLongestSeconds);
    layer.start = AtMost(entry, "start", OptionalFloatAtLeast(entry, "start", 0, 0), kLongestSeconds);
    layer.attack = OptionalFloatAtLeast(entry, "attack", 0, 0);
    layer.decay = OptionalFloatAtLeast(entry, "decay", 0, 0);
    layer.sharpDecay = ReadChoice(entry, "decayCurve", "sharp");
    // A noise wave is wholly noise, so its share is fixed at 1 and a "noise" field on it is not
    // read. On other waves the share runs from 0, the default, to 1.
    layer.noise = noiseOnly ? 1.0f : OptionalFloatAtLeast(entry, "noise", 0, 0);
    entry.Require(layer.noise <= 1, "noise", "must be at most 1");
    // This also bounds attack and decay, which have no ceiling of their own: both are at least 0
    // and their sum must fit in a duration that is itself limited. For a duration of 0.5, attack
    // 0.1 with decay 0.4 fits, while 0.2 with 0.4 does not.
    entry.Require(layer.attack + layer.decay <= layer.duration, "decay",
                  "attack and decay together must fit in the duration");
    layer.noiseFilter = ReadFilter(entry, "noiseFilter");
    layer.filter = ReadFilter(entry, "filter");
    if (entry.Has("steps")) {
        layer.steps = entry.Floats("steps");
        entry.Require(!layer.steps.empty(), "steps", "must hold at least one semitone offset");
        // Steps may go down as well as up, so the limit is tested on the size alone: -50 is
        // refused just as 50 is.
        for (const float step : layer.steps) {
            (void)AtMost(entry, "steps", std::fabs(step), kWidestSemitones);
        }
    }
    layer.overtones = ReadOvertones(entry);
    if (entry.Has("vibrato")) {
        DataObject vibrato = entry.Object("vibrato");
        vibrato.OnlyFields({"hz", "semitones"});
        layer.vibratoHz = AtMost(vibrato, "hz", vibrato.PositiveFloat("hz"), kFastestVibratoHz);
        layer.vibratoSemitones =
            AtMost(vibrato, "semitones", vibrato.FloatAtLeast("semitones", 0), kWidestVibratoSemitones);
    }
    layer.gain = AtMost(entry, "gain", OptionalFloatAtLeast(entry, "gain", 0, 1), kLargestGain);
    return layer;
}

// Rests and X notes count like pitched ones, so a voice that pauses still matches the length of
// the others.
float TotalBeats(const std::vector<SoundNote>& notes) {
    float beats = 0;
    for (const SoundNote& note : notes) {
        beats += note.beats;
    }
    return beats;
}

using Patterns = std::map<std::string, std::string>;

// "@NAME", "@NAME^S", "@NAME*N", "@NAME^S*N": the pattern, its shift and its count.
bool ParseReference(const std::string& word, std::string& name, int& shift, int& count) {
    // For "@riff^-5*2" the caret is at 5 and the star at 8, so the name is the four characters
    // from 1, the shift text is the two characters "-5" and the count text is "2". With neither
    // mark, both positions are npos and the name runs to the end of the word.
    const size_t star = word.find('*');
    const size_t caret = word.find('^');
    const size_t nameEnd = std::min(star, caret);
    name = word.substr(1, nameEnd == std::string::npos ? std::string::npos : nameEnd - 1);
    shift = 0;
    count = 1;
    char* end = nullptr;
    if (caret != std::string::npos) {
        const std::string text =
            word.substr(caret + 1, star == std::string::npos ? std::string::npos : star - caret - 1);
        shift = static_cast<int>(std::strtol(text.c_str(), &end, 10));
        // The empty test is needed because strtol stops at once on an empty text, where *end is
        // already the terminator and would pass as a valid 0. Testing *end refuses trailing
        // characters, as in "5x".
        if (text.empty() || *end != '\0' || std::abs(shift) > 48) {
            return false;
        }
    }
    if (star != std::string::npos) {
        // The shift must come before the count, so "@riff*2^5" is refused even though both numbers
        // can be read.
        if (caret != std::string::npos && caret > star) {
            return false;
        }
        const std::string text = word.substr(star + 1);
        count = static_cast<int>(std::strtol(text.c_str(), &end, 10));
        if (text.empty() || *end != '\0' || count < 1 || count > kMostRepeats) {
            return false;
        }
    }
    return !name.empty();
}

// One note word; false when it is not PITCH:BEATS, R:BEATS or X:BEATS.
bool ParseNote(const std::string& word, int shift, SoundNote& note) {
    const size_t colon = word.find(':');
    // Both sides of the colon must hold something, so ":1" and "C4:" are refused before any number
    // is parsed.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= word.size()) {
        return false;
    }
    const std::string pitch = word.substr(0, colon);
    const std::string length = word.substr(colon + 1);
    char* end = nullptr;
    note.beats = std::strtof(length.c_str(), &end);
    // strtof also accepts "nan" and "inf". Writing the test as !(beats > 0) catches NaN, for which
    // every comparison is false, and isfinite catches infinity, which would otherwise make the
    // total length meaningless.
    if (end == nullptr || *end != '\0' || !(note.beats > 0) || !std::isfinite(note.beats)) {
        return false;
    }
    note.rest = pitch == "R";
    // Neither R nor X has a pitch, so both return before the shift is applied and leave the
    // frequency at its default. Only R is marked as a rest.
    if (note.rest || pitch == "X") {
        return true;
    }
    if (!ParsePitch(pitch, note.frequency)) {
        return false;
    }
    // Twelve semitones double the frequency: a shift of 12 turns A4 from 440 Hz into 880 Hz, and
    // -12 turns it into 220 Hz.
    note.frequency *= engine::Exp2(static_cast<float>(shift) / 12.0f);
    return true;
}

// The words of `text` into notes, patterns expanded (a pattern may not name
// another); the first bad word is reported on `field`.
bool AddNotes(DataObject& entry, const char* field, const std::string& text, const Patterns* patterns,
              int shift, std::vector<SoundNote>& notes) {
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        // A null `patterns` means the text is itself a pattern. An "@" word then falls through to
        // ParseNote, which rejects it, and this is what keeps patterns from nesting or calling
        // themselves.
        if (word[0] == '@' && patterns != nullptr) {
            std::string name;
            int moved = 0, count = 1;
            const bool ok = ParseReference(word, name, moved, count);
            // A malformed reference and an unknown name both end up as end(), so one test handles
            // both and `ok` only picks the message.
            const auto it = ok ? patterns->find(name) : patterns->end();
            if (it == patterns->end()) {
                entry.Fail(field,
                           ok ? "no pattern named \"" + name + "\""
                              : "a pattern is @NAME, @NAME^SEMITONES, @NAME*COUNT (found \"" + word + "\")");
                return false;
            }
            for (int i = 0; i < count; ++i) {
                // The text is parsed again for each repeat, with the reference's shift added to
                // the caller's. Faults are reported on the field that used the pattern.
                if (!AddNotes(entry, field, it->second, nullptr, shift + moved, notes)) {
                    return false;
                }
            }
            continue;
        }
        SoundNote note;
        if (!ParseNote(word, shift, note)) {
            entry.Fail(field,
                       "each note must be PITCH:BEATS, R:BEATS or X:BEATS with beats above 0 (found \"" +
                           word + "\")");
            return false;
        }
        notes.push_back(note);
    }
    return true;
}

std::vector<SoundNote> ReadNotes(DataObject& entry, const char* field, const Patterns* patterns) {
    std::vector<SoundNote> notes;
    // After a bad word the list may already hold the notes before it; they are dropped, so callers
    // see either the whole line or nothing.
    if (!AddNotes(entry, field, entry.NonEmptyString(field), patterns, 0, notes)) {
        return {};
    }
    // Text made only of spaces is not an empty string, yet it yields no words, so the result has
    // to be tested too.
    entry.Require(!notes.empty(), field, "must hold at least one note");
    return notes;
}

Patterns ReadPatterns(DataObject& entry) {
    Patterns patterns;
    if (!entry.Has("patterns")) {
        return patterns;
    }
    for (DataObject pattern : entry.Objects("patterns", 1)) {
        pattern.OnlyFields({"name", "notes"});
        const std::string name = pattern.NonEmptyString("name");
        pattern.NameEntry(name);
        pattern.Require(patterns.count(name) == 0, "name", "is used by an earlier pattern");
        patterns[name] = pattern.NonEmptyString("notes");
        // Parsed only to report faults, with the notes thrown away. This way a bad pattern is
        // found even when no voice uses it, and the fault is reported on the pattern itself. The
        // null argument refuses references inside it.
        std::vector<SoundNote> check;
        (void)AddNotes(pattern, "notes", patterns[name], nullptr, 0, check);
    }
    return patterns;
}

// Fills in the recipe that ReadSoundRecipe began, which already holds the volume. Patterns are
// read before any notes, since both forms, the "voices" list and the short "notes" with optional
// "bass", look names up in them.
SoundRecipe ReadSequence(DataObject& entry, SoundRecipe recipe) {
    recipe.sequence = true;
    recipe.tempo = AtMost(entry, "tempo", entry.PositiveFloat("tempo"), kFastestTempo);
    recipe.loop = entry.Bool("loop");
    const Patterns patterns = ReadPatterns(entry);
    if (entry.Has("voices")) {
        // Each form has its own list of allowed fields, so mixing them is caught: an entry with
        // both "voices" and "notes" takes this branch, where "notes" is not allowed.
        entry.OnlyFields({"name", "volume", "tempo", "loop", "patterns", "voices"});
        for (DataObject line : entry.Objects("voices", 1)) {
            SoundVoice voice;
            line.OnlyFields({"wave", "gain", "notes", "overtones", "pluck", "filter"});
            voice.wave = ReadWave(line, "wave", SoundWave::Triangle);
            voice.gain = AtMost(line, "gain", line.FloatAtLeast("gain", 0), kLargestGain);
            voice.notes = ReadNotes(line, "notes", &patterns);
            voice.overtones = ReadOvertones(line);
            voice.pluck = AtMost(line, "pluck", OptionalFloatAtLeast(line, "pluck", 0, 0), kLongestSeconds);
            voice.filter = ReadFilter(line, "filter");
            // Lengths are compared with a tolerance because beats are summed as floats: three
            // notes of 0.3333 make 0.9999 and match a voice of 1 beat, while three of 0.33 make
            // 0.99 and do not. A voice whose notes failed to read is empty and is not faulted a
            // second time for its length.
            line.Require(recipe.voices.empty() || voice.notes.empty() ||
                             std::fabs(TotalBeats(voice.notes) - TotalBeats(recipe.voices[0].notes)) < 1e-3f,
                         "notes", "must last as many beats as the first voice's");
            recipe.voices.push_back(std::move(voice));
        }
        return recipe;
    }
    entry.OnlyFields({"name", "volume", "tempo", "loop", "patterns", "notes", "wave", "bass", "bassWave"});
    SoundVoice melody;
    melody.wave = ReadWave(entry, "wave", SoundWave::Sine);
    // The short form has no gain field, so the balance is fixed here: 0.6 for the melody and 0.45
    // for the bass.
    melody.gain = 0.6f;
    melody.notes = ReadNotes(entry, "notes", &patterns);
    // Copied rather than moved, because the bass check below still needs the melody's notes.
    recipe.voices.push_back(melody);
    if (entry.Has("bass")) {
        SoundVoice bass;
        bass.wave = ReadWave(entry, "bassWave", SoundWave::Triangle);
        bass.gain = 0.45f;
        bass.notes = ReadNotes(entry, "bass", &patterns);
        entry.Require(bass.notes.empty() || melody.notes.empty() ||
                          std::fabs(TotalBeats(bass.notes) - TotalBeats(melody.notes)) < 1e-3f,
                      "bass", "must last as many beats as the notes");
        recipe.voices.push_back(bass);
    }
    return recipe;
}

} // namespace

// Accepts a capital letter A to G, an optional # or b, and one octave digit from 0 to 8, with
// nothing after it. `frequency` is written only on success.
bool ParsePitch(const std::string& pitch, float& frequency) {
    static const int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (pitch.size() < 2 || pitch[0] < 'A' || pitch[0] > 'G') {
        return false;
    }
    int semitone = kSemitoneOfLetter[pitch[0] - 'A'];
    size_t at = 1;
    // An accidental may cross the octave without special handling: Cb4 gives semitone -1 and comes
    // out as B3, and B#4 gives 12 and comes out as C5.
    if (pitch[at] == '#' || pitch[at] == 'b') {
        semitone += pitch[at] == '#' ? 1 : -1;
        ++at;
    }
    // The digit must be the last character, so "C10" and "C4x" are refused. The length is tested
    // first, which refuses "C#" before a digit is looked for.
    if (at + 1 != pitch.size() || pitch[at] < '0' || pitch[at] > '8') {
        return false;
    }
    const int octave = pitch[at] - '0';
    // Octaves start at C, so A is semitone 9, and taking 9 away makes A4 the zero point. C4 gives
    // 0 + 0 - 9 = -9, about 261.6 Hz; A5 gives 12 + 9 - 9 = 12, which is 880 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    frequency = 440.0f * engine::Exp2(static_cast<float>(fromA4) / 12.0f);
    return true;
}

SoundRecipe ReadSoundRecipe(DataObject& entry) {
    SoundRecipe recipe;
    recipe.volume = entry.PositiveFloat("volume");
    entry.Require(recipe.volume <= 1, "volume", "must be at most 1");
    // Either field makes the entry a sequence, whatever else it holds. The test comes before the
    // tone fields are read, because "wave" belongs to both kinds and cannot tell them apart.
    if (entry.Has("notes") || entry.Has("voices")) {
        return ReadSequence(entry, recipe);
    }
    recipe.loop = entry.Has("loop") && entry.Bool("loop");
    if (entry.Has("layers")) {
        entry.OnlyFields({"name", "volume", "loop", "layers"});
        for (DataObject layer : entry.Objects("layers", 1)) {
            // "layers" is not among a layer's fields, so layers cannot be nested.
            layer.OnlyFields({BOSSFALL_LAYER_FIELDS});
            recipe.layers.push_back(ReadLayer(layer));
        }
    } else {
        // Without "layers" the entry itself is the single layer, so its own fields and the layer's
        // are allowed side by side.
        entry.OnlyFields({"name", "volume", "loop", BOSSFALL_LAYER_FIELDS});
        recipe.layers.push_back(ReadLayer(entry));
    }
    return recipe;
}
