// The stat tables of the fighters and the bosses, authored in data/fighters.json
// and data/bosses.json.
//
// Entry i of StatCharacterList is fighter i (its shop card, its battle template,
// its idMainCharacter); entry i of StatBossList is boss i (its idBoss). The
// fighter and the boss copy their entry when they start; the shop reads the
// fighter entries directly. Nothing writes the tables at run time.
//
//   const StatCharacterList& fighters = StatCharacterList::Default();
//   int32_t price = fighters.statCharacterInformation[2].unlockPrice;
//
// Loading validates every field (see Read below). Default() loads once on first
// use; a faulty file stops the program with one message naming the file, the
// entry and the field (exit status 3). Tests load their own files with Load(),
// which returns the fault instead of exiting.
//
// Lifetime: the tables returned by Default() live until the program ends.
#pragma once

#include "engine/data_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct StatCharacterInformation {
    std::string characterName;
    int32_t unlockLevel = 0; // nothing reads it
    int32_t unlockPrice = 0;
    int32_t statAttack = 0;  // shown on the shop card only
    int32_t statDefence = 0; // shown on the shop card only
    int32_t statHP = 0;
    int32_t statMana = 0;
    int32_t statHPMax = 0;
    int32_t statManaMax = 0;
    int32_t regenerateManaPerSecond = 0;
    int32_t manaCostSkill0 = 0;
    int32_t manaCostSkill1 = 0;
    int32_t manaCostSkill2 = 0;
    int32_t manaCostSkill3 = 0;
    int32_t manaCostSkill4 = 0; // skill 4 costs nothing; kept as authored
    float moveSpeed = 0.0f;     // follow rate: fraction moveSpeed x frame time per frame
    bool isArmor = false;
    std::string selectIcon; // sprite name; nothing reads it
    std::string prefabs;    // template name; nothing reads it
};

struct StatCharacterList {
    static constexpr const char* kFileName = "fighters.json";
    // The game has exactly this many fighters: one per shop card and battle template.
    static constexpr size_t kGameCount = 6;

    std::vector<StatCharacterInformation> statCharacterInformation;

    // data/fighters.json, loaded on first use; a fault exits the program.
    static const StatCharacterList& Default();
    // Any file of the same form; messages name it by `path`. A `requiredCount`
    // above 0 also requires exactly that many entries (Default() requires kGameCount).
    static engine::DataResult<StatCharacterList> Load(const std::string& path, size_t requiredCount = 0);
    // Reads {"statCharacterInformation": [entry, ...]} with at least one entry.
    // Rules: characterName not empty; unlockLevel, unlockPrice, statAttack,
    // statDefence, regenerateManaPerSecond and every mana cost >= 0;
    // statHPMax, statManaMax > 0; 0 <= statHP <= statHPMax;
    // 0 <= statMana <= statManaMax; costs of skills 0 to 3 <= statManaMax;
    // moveSpeed > 0; isArmor a boolean; selectIcon, prefabs texts;
    // fighter 0 is free (unlockPrice 0).
    static engine::DataResult<StatCharacterList> Read(engine::DataReader& reader, size_t requiredCount = 0);
};

struct StatBossInformation {
    std::string bossName;
    int32_t unlockLevel = 0; // nothing reads it
    int32_t statAttack = 0;  // nothing reads it (damage belongs to the skill objects)
    int32_t statDefence = 0; // nothing reads it
    int32_t statHP = 0;
    int32_t statHPMax = 0;
    int32_t skill0_TimeCooldown = 0; // nothing reads it
    int32_t skill1_TimeCooldown = 0; // nothing reads it
    float moveSpeed = 0.0f;          // duration in seconds of each move tween
    float timeDelay_Move = 0.0f;     // wait after a move tween starts
    float timeDelay_Skill = 0.0f;    // wait after a skill is triggered
    std::string selectIcon;          // sprite name; nothing reads it
    std::string prefabs;             // template name; nothing reads it
};

struct StatBossList {
    static constexpr const char* kFileName = "bosses.json";
    // The game has exactly this many bosses: the levels' bosses are 0 to 7.
    static constexpr size_t kGameCount = 8;

    std::vector<StatBossInformation> statBossInformation;

    // data/bosses.json, loaded on first use; a fault exits the program.
    static const StatBossList& Default();
    static engine::DataResult<StatBossList> Load(const std::string& path, size_t requiredCount = 0);
    // Reads {"statBossInformation": [entry, ...]} with at least one entry.
    // Rules: bossName not empty; unlockLevel, statAttack, statDefence and both
    // cooldowns >= 0; statHPMax > 0; 0 <= statHP <= statHPMax; moveSpeed,
    // timeDelay_Move and timeDelay_Skill > 0 (with zero waits a boss would move
    // and cast on every frame); selectIcon, prefabs texts.
    static engine::DataResult<StatBossList> Read(engine::DataReader& reader, size_t requiredCount = 0);
};
