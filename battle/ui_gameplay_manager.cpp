/*
 * Start subscribes one typed handler to each of the three bar events, and each handler passes the
 * value and maximum it receives to SetFill, which draws them as a fraction.
 */
#include "battle/ui_gameplay_manager.h"

#include "core/event_dispatcher.h"

using Observer::EventCallback;
using Observer::EventDispatcherExtension;
using Observer::EventID;

namespace {

// Both numbers become float before the division: 30 of 120 gives 0.25, where integer division
// would give 0. A bar whose handle resolves to nothing is skipped.
void SetFill(const engine::ComponentRef<engine::Image>& bar, int32_t value, int32_t maximum) {
    if (engine::Image* image = bar.Get()) {
        image->SetFillAmount(static_cast<float>(value) / static_cast<float>(maximum));
    }
}

} // namespace

void UIGamePlayManager::Start() {
    mainCharacterController = MainCharacterController::Instance();
    // The callback's type must match the payload posted with the event id, here UIHpMain for
    // OnChangeBarHpMC. The lambdas capture this, so they are usable only while this object lives.
    EventDispatcherExtension::RegisterListener(
        this, EventID::OnChangeBarHpMC,
        EventCallback::Typed<Observer::UIHpMain>(
            this, [this](const Observer::UIHpMain& v) { OnChangeBarHPMC(v); }));
    EventDispatcherExtension::RegisterListener(
        this, EventID::OnChangeBarManaMC,
        EventCallback::Typed<Observer::UIManaMain>(
            this, [this](const Observer::UIManaMain& v) { OnChangeBarManaMC(v); }));
    EventDispatcherExtension::RegisterListener(
        this, EventID::OnChangeBarHPBoss,
        EventCallback::Typed<Observer::UIHpBoss>(
            this, [this](const Observer::UIHpBoss& v) { OnChangeBarHPBoss(v); }));
}

void UIGamePlayManager::OnChangeBarHPMC(const Observer::UIHpMain& uiHPMain) {
    SetFill(barHpMC, uiHPMain.valueHp, uiHPMain.valueHpMax);
}

void UIGamePlayManager::OnChangeBarManaMC(const Observer::UIManaMain& uiManaMain) {
    SetFill(barManaMC, uiManaMain.valueMana, uiManaMain.valueManaMax);
}

void UIGamePlayManager::OnChangeBarHPBoss(const Observer::UIHpBoss& uiHpBoss) {
    SetFill(barHpBoss, uiHpBoss.valueHp, uiHpBoss.valueHpMax);
}
