// What can happen in a scene, and what each happening carries.
//
// Posters and listeners agree on the payload of every event. Who posts each
// one and who hears it (a listener registers in its Start step; the scenario
// runner's `post` can post any of them, and its trace sees every post):
//
//   event                 payload     posted by                               heard by
//   OnPlaySound           InforSound  Sounds::Post, from every component      SoundManager (plays the clip)
//                                     that asks for a sound (core/sounds.h)
//   OnDragCardCharacter   Info        ShopManager (the card shown changed)    UIMananger (the detail panel)
//   OnChangeBarHpMC       UIHpMain    MainCharacterController                 UIGameplayManager (health bar)
//   OnChangeBarManaMC     UIManaMain  MainCharacterController                 UIGameplayManager (mana bar)
//   OnChangeBarHPBoss     UIHpBoss    BossController                          UIGameplayManager (boss bar)
//   OnChangeCoin          int32_t     ItemController (coin item), ShopManager CoinManager (adds and stores)
//                                     (price, negative), PopupGameOver (bonus),
//                                     WatchVideoReceiveGold (the video's coins)
//   OnSkillMainCharacter  int32_t     SkillController (a fighter shot hit)    BossController (TakeDamge)
//   OnDieMainCharacter    nothing     MainCharacterController (death routine) BossController (collider off)
//   OnSkillBoss           int32_t     SkillController (a boss shot hit)       MainCharacterController (TakeDamge)
//   OnNextBoss            int32_t     BossController (a boss of a longer      BossManager (spawns the next boss)
//                                     level died)
//   OnDieBoss             nothing     BossController (the last boss died)     MainCharacterController (collider off)
//   OnPickItem            int32_t     ItemController (the fighter took it)    MainCharacterController (TakeItem)
//   None                  nothing     nobody                                  nobody
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Observer {

enum class EventID : int32_t {
    None = 0,
    OnPlaySound = 1,
    OnDragCardCharacter = 2,
    OnChangeBarHpMC = 3,
    OnChangeBarManaMC = 4,
    OnChangeBarHPBoss = 5,
    OnChangeCoin = 6,
    OnSkillMainCharacter = 7,
    OnDieMainCharacter = 8,
    OnSkillBoss = 9,
    OnNextBoss = 10,
    OnDieBoss = 11,
    OnPickItem = 12,
};

inline constexpr int kEventCount = 13;

// "OnPlaySound" for EventID::OnPlaySound; "None" for values outside the list.
std::string_view EventName(EventID id);
// The event with that name; false when there is none.
bool EventFromName(std::string_view name, EventID& out);

struct InforSound {
    int32_t idSpeaker = 0;
    int32_t idSound = 0;
};

struct UIHpMain {
    int32_t valueHp = 0;
    int32_t valueHpMax = 0;
};

struct UIManaMain {
    int32_t valueMana = 0;
    int32_t valueManaMax = 0;
};

struct UIHpBoss {
    int32_t valueHp = 0;
    int32_t valueHpMax = 0;
};

struct Info {
    std::string txtName;
    int32_t valuePrice = 0;
    int32_t valueAttack = 0;
    int32_t valueDefence = 0;
    int32_t valueHp = 0;
    int32_t valueMana = 0;
};

} // namespace Observer
