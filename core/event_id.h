// What can happen in a scene, and what each happening carries.
//
// Posters and listeners agree on the payload of every event:
//   OnPlaySound          InforSound
//   OnDragCardCharacter  Info
//   OnChangeBarHpMC      UIHpMain
//   OnChangeBarManaMC    UIManaMain
//   OnChangeBarHPBoss    UIHpBoss
//   OnChangeCoin, OnSkillMainCharacter, OnSkillBoss, OnNextBoss, OnPickItem   int32_t
//   OnDieMainCharacter, OnDieBoss, None                                       nothing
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
