/*
 * Holds the run's single folder setting in a function-local optional, so a read before Use() is
 * detected and ends the program instead of yielding an empty path.
 */
#include "core/data_folder.h"

#include <optional>

namespace {

std::optional<DataFolder>& Setting() {
    static std::optional<DataFolder> setting;
    return setting;
}

} // namespace

void DataFolder::Use(DataFolder folder) {
    Setting() = std::move(folder);
}

const DataFolder& DataFolder::Current() {
    if (!Setting()) {
        engine::ExitWithDataFault("the data folder was read before the game chose it");
    }
    return *Setting();
}
