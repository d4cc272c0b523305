// Clip recipes to and from a flat list of numbers, field by field in the order of the structs.
#include "platform/audio/recipe_wire.h"

#include <cmath>

namespace platform {

namespace {

// Writes a recipe as a run of floats and reads it back by position alone: there are no tags or
// names, so the encoder and the decoder must visit the fields in the same order. Lists are
// preceded by their length, and flags, wave kinds and filter kinds become small whole numbers.
// Reading stops at the first value that is missing or out of range, and the failure is passed up
// through the chained calls to the decoder's result. A field added to one side needs the same
// place on the other.
constexpr float kMaxCount = 1 << 20;

class Writer {
public:
    void Put(float v) { out.push_back(v); }
    void Put(bool v) { out.push_back(v ? 1.0f : 0.0f); }
    void Count(size_t n) { out.push_back(static_cast<float>(n)); }
    void Put(const engine::SoundFilter& f) {
        Put(static_cast<float>(static_cast<int>(f.kind)));
        Put(f.freq);
        Put(f.freqEnd);
        Put(f.q);
    }
    // One overtone of ratio 2 and gain 0.5 becomes 1, 2, 0.5; an empty list is a single 0.
    void Put(const std::vector<engine::SoundOvertone>& list) {
        Count(list.size());
        for (const engine::SoundOvertone& o : list) {
            Put(o.ratio);
            Put(o.gain);
        }
    }
    std::vector<float> out;
};

// A cursor over numbers it does not own, which must outlive it. A failed read may already have
// moved the cursor, so a caller gives up instead of trying again.
class Reader {
public:
    Reader(const float* wire, size_t count) : at(wire), end(wire + count) {}

    bool Get(float& v) {
        if (at == end) {
            return false;
        }
        v = *at++;
        return true;
    }
    bool Get(bool& v) {
        float f = 0;
        if (!Get(f)) {
            return false;
        }
        v = f != 0;
        return true;
    }
    // The range test comes before the casts, since casting NaN, a negative or a huge float to
    // size_t is undefined. Comparing with what is left keeps a bad count from causing a large
    // allocation. It is a lower bound: with 4 numbers left a count of 5 fails here, while 3
    // overtones pass and then fail at the third, as each takes two.
    bool Count(size_t& n) {
        float f = 0;
        if (!Get(f) || !(f >= 0 && f <= kMaxCount) || std::floor(f) != f ||
            static_cast<size_t>(f) > static_cast<size_t>(end - at)) {
            return false; // every item takes at least one number
        }
        n = static_cast<size_t>(f);
        return true;
    }
    // Noise is the highest value accepted, so a wave placed after it in the enum would be refused
    // until this limit moves. A fraction such as 2.5 is refused instead of rounded.
    bool Get(engine::SoundWave& wave) {
        float f = 0;
        if (!Get(f) || !(f >= 0 && f <= static_cast<float>(engine::SoundWave::Noise)) || std::floor(f) != f) {
            return false;
        }
        wave = static_cast<engine::SoundWave>(static_cast<int>(f));
        return true;
    }
    // BandPass is the upper limit here, in the same way as Noise is for waves.
    bool Get(engine::SoundFilter& filter) {
        float kind = 0;
        if (!Get(kind) || !(kind >= 0 && kind <= static_cast<float>(engine::SoundFilter::Kind::BandPass)) ||
            std::floor(kind) != kind) {
            return false;
        }
        filter.kind = static_cast<engine::SoundFilter::Kind>(static_cast<int>(kind));
        return Get(filter.freq) && Get(filter.freqEnd) && Get(filter.q);
    }
    bool Get(std::vector<engine::SoundOvertone>& list) {
        size_t n = 0;
        if (!Count(n)) {
            return false;
        }
        list.resize(n);
        for (engine::SoundOvertone& o : list) {
            if (!Get(o.ratio) || !Get(o.gain)) {
                return false;
            }
        }
        return true;
    }
    bool Done() const { return at == end; }

private:
    const float* at;
    const float* end;
};

// Mirrors the layer loop in EncodeRecipe. The && and || chains read from left to right and stop at
// the first failure, so their order is the wire order.
bool GetLayer(Reader& in, engine::SoundLayer& l) {
    size_t steps = 0;
    if (!in.Get(l.wave) || !in.Get(l.freq) || !in.Get(l.freqEnd) || !in.Get(l.expGlide) || !in.Count(steps)) {
        return false;
    }
    l.steps.resize(steps);
    for (float& s : l.steps) {
        if (!in.Get(s)) {
            return false;
        }
    }
    return in.Get(l.overtones) && in.Get(l.vibratoHz) && in.Get(l.vibratoSemitones) && in.Get(l.start) &&
           in.Get(l.duration) && in.Get(l.attack) && in.Get(l.decay) && in.Get(l.sharpDecay) &&
           in.Get(l.noise) && in.Get(l.noiseFilter) && in.Get(l.filter) && in.Get(l.gain);
}

// Mirrors the voice loop in EncodeRecipe; a note takes three numbers, and a rest carries its
// frequency and beats as well.
bool GetVoice(Reader& in, engine::SoundVoice& v) {
    size_t notes = 0;
    if (!in.Get(v.wave) || !in.Get(v.gain) || !in.Count(notes)) {
        return false;
    }
    v.notes.resize(notes);
    for (engine::SoundNote& n : v.notes) {
        if (!in.Get(n.rest) || !in.Get(n.frequency) || !in.Get(n.beats)) {
            return false;
        }
    }
    return in.Get(v.overtones) && in.Get(v.pluck) && in.Get(v.filter);
}

} // namespace

// A recipe without layers and voices takes six numbers: the four header fields and two zero
// counts. Layers and voices are both written whichever of them the sequence flag selects.
std::vector<float> EncodeRecipe(const engine::SoundRecipe& recipe) {
    Writer w;
    w.Put(recipe.sequence);
    w.Put(recipe.volume);
    w.Put(recipe.loop);
    w.Put(recipe.tempo);
    w.Count(recipe.layers.size());
    for (const engine::SoundLayer& l : recipe.layers) {
        w.Put(static_cast<float>(static_cast<int>(l.wave)));
        w.Put(l.freq);
        w.Put(l.freqEnd);
        w.Put(l.expGlide);
        w.Count(l.steps.size());
        for (float s : l.steps) {
            w.Put(s);
        }
        w.Put(l.overtones);
        for (float f : {l.vibratoHz, l.vibratoSemitones, l.start, l.duration, l.attack, l.decay}) {
            w.Put(f);
        }
        w.Put(l.sharpDecay);
        w.Put(l.noise);
        w.Put(l.noiseFilter);
        w.Put(l.filter);
        w.Put(l.gain);
    }
    w.Count(recipe.voices.size());
    for (const engine::SoundVoice& v : recipe.voices) {
        w.Put(static_cast<float>(static_cast<int>(v.wave)));
        w.Put(v.gain);
        w.Count(v.notes.size());
        for (const engine::SoundNote& n : v.notes) {
            w.Put(n.rest);
            w.Put(n.frequency);
            w.Put(n.beats);
        }
        w.Put(v.overtones);
        w.Put(v.pluck);
        w.Put(v.filter);
    }
    // The member of a local object is not moved implicitly on return; without the move the list
    // would be copied.
    return std::move(w.out);
}

bool DecodeRecipe(const float* wire, size_t count, engine::SoundRecipe& recipe) {
    if (wire == nullptr) {
        return false;
    }
    Reader in(wire, count);
    size_t layers = 0;
    if (!in.Get(recipe.sequence) || !in.Get(recipe.volume) || !in.Get(recipe.loop) || !in.Get(recipe.tempo) ||
        !in.Count(layers)) {
        return false;
    }
    recipe.layers.resize(layers);
    for (engine::SoundLayer& l : recipe.layers) {
        if (!GetLayer(in, l)) {
            return false;
        }
    }
    size_t voices = 0;
    if (!in.Count(voices)) {
        return false;
    }
    recipe.voices.resize(voices);
    for (engine::SoundVoice& v : recipe.voices) {
        if (!GetVoice(in, v)) {
            return false;
        }
    }
    // Numbers left over mean that the list and this layout disagree, so they count as a failure
    // too.
    return in.Done();
}

} // namespace platform
