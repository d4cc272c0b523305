// Benchmarks of the sound: the synthesiser making every shipped clip (what
// a run pays once, on first plays), one clip at a time, and the mixer making
// one second of a busy battle (the music and all seven effect channels, the
// limiter at work) - the audio device's cost per second of sound.
#include "bench/alloc_counter.h"

#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"
#include "screens/audio_catalog.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kBlockFrames = 512; // the desktop device's block

void BM_SynthesizeEveryClip(benchmark::State& state) {
    const std::vector<ClipRecipe>& recipes = AllClipRecipes();
    size_t samples = 0;
    for (auto _ : state) {
        for (const ClipRecipe& recipe : recipes) {
            const std::vector<float> clip = platform::SynthesizeClip(recipe.sound, kRate);
            samples += clip.size();
            benchmark::DoNotOptimize(clip.data());
        }
    }
    state.counters["audio s/op"] =
        benchmark::Counter(static_cast<double>(samples) / kRate / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SynthesizeEveryClip)->Unit(benchmark::kMillisecond);

void BM_SynthesizeClip(benchmark::State& state, const std::string& name) {
    const ClipRecipe* recipe = FindClipRecipe(name);
    for (auto _ : state) {
        const std::vector<float> clip = platform::SynthesizeClip(recipe->sound, kRate);
        benchmark::DoNotOptimize(clip.data());
    }
}
BENCHMARK_CAPTURE(BM_SynthesizeClip, music_battle, std::string("music_battle"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, boss_death, std::string("boss_death"))->Unit(benchmark::kMillisecond);

// One second of sound per iteration, in device blocks, with every channel busy:
// each effect restarts every 0.2 s, so replaces and fades run all the time,
// panned to its side as in a battle (the fighter's left, the boss's right),
// and one channel gets three hits in one frame as often.
void BM_MixOneSecondOfABusyBattle(benchmark::State& state) {
    platform::Mixer mixer(kRate);
    const char* const effects[] = {"hit", "item_pickup", "boss_death", "clash",
                                   "hit", "skill_orb",   "boss_blast"};
    const float pans[] = {-0.4f, -0.4f, 0.5f, 0.1f, -0.5f, 0.5f, -0.4f, 0.5f}; // by channel 0..7
    std::map<std::string, platform::ClipSamples> bank;
    for (const char* name :
         {"music_battle", "hit", "item_pickup", "boss_death", "clash", "skill_orb", "boss_blast"}) {
        bank[name] = platform::MakeClip(platform::SynthesizeClip(FindClipRecipe(name)->sound, kRate));
    }
    mixer.Play(0, bank["music_battle"], true, 1);
    std::vector<float> block(2 * kBlockFrames);
    const int blocksPerSecond = kRate / kBlockFrames;
    const int blocksPerRestart = blocksPerSecond / 5;
    int blockCount = 0;
    mixer.Render(block.data(), kBlockFrames, 2); // warm: the mix buffer is made once
    const uint64_t before = bench::AllocCount();
    for (auto _ : state) {
        for (int b = 0; b < blocksPerSecond; ++b, ++blockCount) {
            if (blockCount % blocksPerRestart == 0) {
                for (int channel = 1; channel <= 7; ++channel) {
                    mixer.Play(channel, bank[effects[channel - 1]], false, 1, pans[channel]);
                }
                mixer.Play(5, bank["hit"], false, 1, pans[5]); // three hits land together
                mixer.Play(5, bank["hit"], false, 1, pans[5]);
            }
            mixer.Render(block.data(), kBlockFrames, 2);
        }
        benchmark::DoNotOptimize(block.data());
    }
    bench::ReportAllocsPerOp(state, before);
}
BENCHMARK(BM_MixOneSecondOfABusyBattle)->Unit(benchmark::kMillisecond);

} // namespace
