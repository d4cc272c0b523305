/*
 * Calls each table accessor and loader in turn for the reading it triggers, and discards what the
 * accessors return.
 */
#include "scenes/scene_data.h"

#include "ads/ad_settings.h"
#include "battle/boss_volleys.h"
#include "battle/fighter_skills.h"
#include "core/stat_tables.h"
#include "scenes/template_library.h"
#include "screens/audio_catalog.h"

namespace scenes {

void LoadAllData() {
    (void)StatCharacterList::Default();
    (void)StatBossList::Default();
    (void)BossVolleyTable::Default();
    (void)FighterSkillTable::Default();
    (void)AdSettings::Get();
    LoadAudioCatalog();
    LoadMenuData();
    LoadMenuPopupsData();
    // This one also loads the replay list's and the replay controls' layouts, which are not called
    // from here.
    LoadSelectLevelData();
    LoadShopData();
    LoadWatchVideoData();
    LoadGamePlayData();
    LoadGamePlayPopupsData();
    (void)TemplateLibrary::Get(); // the fighter, boss, projectile and item templates
}

} // namespace scenes
