// Heap allocation counting for the benchmarks.
//
// alloc_counter.cpp replaces every form of the global operator new and delete
// (plain, array, nothrow, aligned, sized) in the benchmark binary only; each
// successful new adds one to a counter.
//
//   static void BM_Thing(benchmark::State& state) {
//       Warm();                                    // first use may allocate
//       const uint64_t before = bench::AllocCount();
//       for (auto _ : state) { DoThing(); }
//       bench::ReportAllocsPerOp(state, before);    // state.counters["allocs/op"]
//   }
//
// Counting is process-wide and thread-safe; the benchmarks are single-threaded,
// so what a case counts between its two calls is its own.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

// Heap allocations made through operator new since the program began.
uint64_t AllocCount();

// Sets state.counters["allocs/op"] to the allocations made since `startCount`,
// divided by the iterations run.
void ReportAllocsPerOp(benchmark::State& state, uint64_t startCount);

} // namespace bench
