// Fuzz target: the data reader and the game's table readers. Any text read as
// fighters.json, bosses.json, boss_volleys.json or ads.json is accepted or
// refused with one message, without a crash or undefined behaviour (a number
// out of an integer field's range is a fault, never a conversion).
#include "ads/ad_settings.h"
#include "battle/boss_volleys.h"
#include "battle/fighter_skills.h"
#include "core/stat_tables.h"
#include "engine/data_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

template <class Result> void Check(const engine::DataReader& reader, const Result& result) {
    // A refusal always says why; an acceptance leaves no fault behind.
    if (result.Ok() != reader.Ok() || (!result.Ok() && result.Error().empty())) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    using FromText = engine::DataReader::FromText;
    {
        engine::DataReader reader(FromText{}, text, "fighters.json");
        Check(reader, StatCharacterList::Read(reader, StatCharacterList::kGameCount));
    }
    {
        engine::DataReader reader(FromText{}, text, "bosses.json");
        Check(reader, StatBossList::Read(reader, StatBossList::kGameCount));
    }
    {
        engine::DataReader reader(FromText{}, text, "battle/boss_volleys.json");
        Check(reader, BossVolleyTable::Read(reader, BossVolleyTable::kGameCount));
    }
    {
        engine::DataReader reader(FromText{}, text, "battle/fighter_skills.json");
        Check(reader, FighterSkillTable::Read(reader, FighterSkillTable::kGameCount));
    }
    {
        engine::DataReader reader(FromText{}, text, "ads.json");
        Check(reader, LoadAdSettings(reader));
    }
    return 0;
}
