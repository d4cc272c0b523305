/*
 * Takes the run's data folder from the first source present, and passes true to DataFolder only
 * for the built-in path.
 */
#include "game/data_folder_choice.h"

#include <cstdlib>

namespace app {

std::string BuiltInDataDir() {
    return BOSSFALL_BUILT_IN_DATA_DIR;
}

DataFolder ChooseDataFolder(const std::optional<std::string>& fromCommandLine) {
    // An empty option still counts as given; only the variable is tested for emptiness.
    if (fromCommandLine) {
        return DataFolder(*fromCommandLine, false);
    }
    const char* fromEnvironment = std::getenv("BOSSFALL_DATA_DIR");
    if (fromEnvironment != nullptr && fromEnvironment[0] != '\0') {
        return DataFolder(fromEnvironment, false);
    }
    return DataFolder(BuiltInDataDir(), true);
}

} // namespace app
