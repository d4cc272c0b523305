/*
 * Turns the fighter and boss JSON files into checked tables. Read walks the root's entry list, has
 * ReadCharacter or ReadBoss fill and check one struct per entry, checks the length of the list,
 * and lets the reader's Finish deliver either the table or the fault. Load and Default pass the
 * table type to the shared loaders of core/data_table.h. Entries keep their file order, because an
 * entry's position is the fighter's or boss's id.
 */
#include "core/stat_tables.h"

#include "core/data_table.h"

#include <utility>

namespace {

// "must not be above statHPMax (found 600, statHPMax 500)"
std::string NotAbove(const char* limitField, int32_t value, int32_t limit) {
    return std::string("must not be above ") + limitField + " (found " + std::to_string(value) + ", " +
           limitField + " " + std::to_string(limit) + ")";
}

StatCharacterInformation ReadCharacter(engine::DataObject& entry) {
    StatCharacterInformation s;
    s.characterName = entry.NonEmptyString("characterName");
    // Given right after the name is read and before the other fields, so that faults found further
    // down can name the entry.
    entry.NameEntry(s.characterName);
    s.unlockLevel = entry.IntAtLeast("unlockLevel", 0);
    s.unlockPrice = entry.IntAtLeast("unlockPrice", 0);
    s.statAttack = entry.IntAtLeast("statAttack", 0);
    s.statDefence = entry.IntAtLeast("statDefence", 0);
    s.statHP = entry.IntAtLeast("statHP", 0);
    s.statMana = entry.IntAtLeast("statMana", 0);
    // The maximum must be above 0 while the starting value may be 0. Together with the check below
    // this gives 0 <= statHP <= statHPMax.
    s.statHPMax = entry.PositiveInt("statHPMax");
    s.statManaMax = entry.PositiveInt("statManaMax");
    s.regenerateManaPerSecond = entry.IntAtLeast("regenerateManaPerSecond", 0);
    s.manaCostSkill0 = entry.IntAtLeast("manaCostSkill0", 0);
    s.manaCostSkill1 = entry.IntAtLeast("manaCostSkill1", 0);
    s.manaCostSkill2 = entry.IntAtLeast("manaCostSkill2", 0);
    s.manaCostSkill3 = entry.IntAtLeast("manaCostSkill3", 0);
    s.manaCostSkill4 = entry.IntAtLeast("manaCostSkill4", 0);
    s.moveSpeed = entry.PositiveFloat("moveSpeed");
    s.isArmor = entry.Bool("isArmor");
    s.selectIcon = entry.String("selectIcon");
    s.prefabs = entry.String("prefabs");

    // Equal values pass: 500 of 500 is a full bar, 501 of 500 is a fault. Both fields must have
    // been read by now, so the cross-field checks come last.
    entry.Require(s.statHP <= s.statHPMax, "statHP", NotAbove("statHPMax", s.statHP, s.statHPMax));
    entry.Require(s.statMana <= s.statManaMax, "statMana",
                  NotAbove("statManaMax", s.statMana, s.statManaMax));
    // A skill that costs more than the mana bar holds could never be cast.
    const std::pair<const char*, int32_t> costs[] = {{"manaCostSkill0", s.manaCostSkill0},
                                                     {"manaCostSkill1", s.manaCostSkill1},
                                                     {"manaCostSkill2", s.manaCostSkill2},
                                                     {"manaCostSkill3", s.manaCostSkill3}};
    // The field name travels with its cost, so a fault points at the exact skill. Skill 4 is not
    // in the list, so its cost is only held to be at least 0.
    for (const auto& [field, cost] : costs) {
        entry.Require(cost <= s.statManaMax, field, NotAbove("statManaMax", cost, s.statManaMax));
    }
    return s;
}

// Follows the same pattern as ReadCharacter, but a boss has no mana, so health is its only
// cross-field check.
StatBossInformation ReadBoss(engine::DataObject& entry) {
    StatBossInformation s;
    s.bossName = entry.NonEmptyString("bossName");
    entry.NameEntry(s.bossName);
    s.unlockLevel = entry.IntAtLeast("unlockLevel", 0);
    s.statAttack = entry.IntAtLeast("statAttack", 0);
    s.statDefence = entry.IntAtLeast("statDefence", 0);
    s.statHP = entry.IntAtLeast("statHP", 0);
    s.statHPMax = entry.PositiveInt("statHPMax");
    s.skill0_TimeCooldown = entry.IntAtLeast("skill0_TimeCooldown", 0);
    s.skill1_TimeCooldown = entry.IntAtLeast("skill1_TimeCooldown", 0);
    s.moveSpeed = entry.PositiveFloat("moveSpeed");
    // This wait and the next must be strictly positive, unlike the cooldowns above, which may be
    // 0.
    s.timeDelay_Move = entry.PositiveFloat("timeDelay_Move");
    s.timeDelay_Skill = entry.PositiveFloat("timeDelay_Skill");
    s.selectIcon = entry.String("selectIcon");
    s.prefabs = entry.String("prefabs");

    entry.Require(s.statHP <= s.statHPMax, "statHP", NotAbove("statHPMax", s.statHP, s.statHPMax));
    return s;
}

// Exactly `count` entries when `count` is above 0.
void RequireCount(engine::DataObject& root, const char* field, size_t found, size_t count, const char* what) {
    // A count of 0 switches the check off, which lets Load accept a file of any length. With a
    // count of 6 and 5 entries found, the message reads "must hold exactly 6 entries, one per
    // fighter of the shop (found 5)".
    root.Require(count == 0 || found == count, field,
                 "must hold exactly " + std::to_string(count) + " entries, " + what + " (found " +
                     std::to_string(found) + ")");
}

} // namespace

// ---- fighters ----

engine::DataResult<StatCharacterList> StatCharacterList::Read(engine::DataReader& reader,
                                                              size_t requiredCount) {
    StatCharacterList list;
    engine::DataObject root = reader.Root();
    // The 1 is the least number of entries, so an empty list is a fault even when no exact count
    // is required.
    const std::vector<engine::DataObject> entries = root.Objects("statCharacterInformation", 1);
    // Copied, because the list is const while ReadCharacter takes its entry by non-const
    // reference.
    for (engine::DataObject entry : entries) {
        list.statCharacterInformation.push_back(ReadCharacter(entry));
        // The size is 1 only just after the first entry was added, so the price rule applies to
        // fighter 0 alone. Checking inside the loop, while its entry is at hand, ties the fault to
        // that entry instead of the root.
        if (list.statCharacterInformation.size() == 1) {
            const int32_t price = list.statCharacterInformation[0].unlockPrice;
            entry.Require(price == 0, "unlockPrice",
                          "must be 0: fighter 0 is owned from the start (found " + std::to_string(price) +
                              ")");
        }
    }
    // Checked on the root, since the length belongs to the list as a whole and not to one entry.
    RequireCount(root, "statCharacterInformation", entries.size(), requiredCount,
                 "one per fighter of the shop");
    return reader.Finish(std::move(list));
}

engine::DataResult<StatCharacterList> StatCharacterList::Load(const std::string& path, size_t requiredCount) {
    return LoadDataTable<StatCharacterList>(path, requiredCount);
}

const StatCharacterList& StatCharacterList::Default() {
    // No path or count is passed; the type itself carries them as kFileName and kGameCount.
    return ShippedDataTable<StatCharacterList>();
}

// ---- bosses ----

engine::DataResult<StatBossList> StatBossList::Read(engine::DataReader& reader, size_t requiredCount) {
    StatBossList list;
    engine::DataObject root = reader.Root();
    const std::vector<engine::DataObject> entries = root.Objects("statBossInformation", 1);
    for (engine::DataObject entry : entries) {
        // No entry is skipped or reordered, so index i here is boss i of the file.
        list.statBossInformation.push_back(ReadBoss(entry));
    }
    // With kGameCount as the count, a file with a missing or surplus boss is a fault, so ids 0 to
    // 7 all have an entry.
    RequireCount(root, "statBossInformation", entries.size(), requiredCount, "one per boss of the levels");
    return reader.Finish(std::move(list));
}

engine::DataResult<StatBossList> StatBossList::Load(const std::string& path, size_t requiredCount) {
    return LoadDataTable<StatBossList>(path, requiredCount);
}

const StatBossList& StatBossList::Default() {
    return ShippedDataTable<StatBossList>();
}
