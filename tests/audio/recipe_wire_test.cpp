// Clip recipes through their flat wire form (how the web build hands them to its
// synthesis worker): every shipped clip comes back the same sound, and a cut or
// damaged list is refused instead of read past its end.
#include "platform/audio/recipe_wire.h"
#include "platform/audio/synth.h"
#include "tests/audio/shipped_clips.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

TEST(RecipeWire, EveryShippedClipSoundsTheSameAfterTheTrip) {
    for (const audiotest::ShippedClip& clip : audiotest::ShippedClips()) {
        const std::vector<float> wire = platform::EncodeRecipe(clip.recipe);
        engine::SoundRecipe back;
        ASSERT_TRUE(platform::DecodeRecipe(wire.data(), wire.size(), back)) << clip.name;
        EXPECT_EQ(platform::EncodeRecipe(back), wire) << clip.name;
        EXPECT_EQ(platform::SynthesizeClip(back, audiotest::kGameRate), clip.samples) << clip.name;
    }
}

// A recipe with every list in use: layers with steps and overtones, voices with notes.
engine::SoundRecipe Busy() {
    engine::SoundRecipe r;
    r.layers.resize(2);
    r.layers[0].steps = {0, 4, 7};
    r.layers[0].overtones = {{2, 0.3f}};
    r.layers[1].wave = engine::SoundWave::Noise;
    r.layers[1].noiseFilter.kind = engine::SoundFilter::Kind::BandPass;
    r.voices.resize(1);
    r.voices[0].notes = {{false, 440, 1}, {true, 0, 0.5f}};
    r.voices[0].filter.kind = engine::SoundFilter::Kind::LowPass;
    return r;
}

TEST(RecipeWire, EveryCutOfTheListIsRefused) {
    const std::vector<float> wire = platform::EncodeRecipe(Busy());
    engine::SoundRecipe out;
    for (size_t length = 0; length < wire.size(); ++length) {
        EXPECT_FALSE(platform::DecodeRecipe(wire.data(), length, out)) << "cut at " << length;
    }
    std::vector<float> longer = wire;
    longer.push_back(0);
    EXPECT_FALSE(platform::DecodeRecipe(longer.data(), longer.size(), out));
    EXPECT_FALSE(platform::DecodeRecipe(nullptr, 0, out));
}

TEST(RecipeWire, BadCountsAndKindsAreRefused) {
    const std::vector<float> wire = platform::EncodeRecipe(Busy());
    struct Case {
        const char* what;
        size_t at;
        float value;
    };
    // Index 4 is the number of layers, 5 the first layer's wave.
    for (const Case& c :
         {Case{"a huge count", 4, 1e9f}, Case{"a negative count", 4, -1}, Case{"a fractional count", 4, 1.5f},
          Case{"a NaN count", 4, std::numeric_limits<float>::quiet_NaN()}, Case{"a wave past the last", 5, 9},
          Case{"a negative wave", 5, -1}}) {
        std::vector<float> bad = wire;
        bad[c.at] = c.value;
        engine::SoundRecipe out;
        EXPECT_FALSE(platform::DecodeRecipe(bad.data(), bad.size(), out)) << c.what;
    }
}

} // namespace
