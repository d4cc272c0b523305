// The benchmark binary's entry point: runs every registered case.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
