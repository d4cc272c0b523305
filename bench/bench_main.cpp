// The benchmark binary's entry point: reads the data the game would read
// (BOSSFALL_DATA_DIR or the built-in folder), then runs every registered case.
#include "game/data_folder_choice.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    DataFolder::Use(app::ChooseDataFolder(std::nullopt));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
