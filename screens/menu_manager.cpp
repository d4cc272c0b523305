/*
 * Runs the menu's opening fade and its two scene changes as timed routines. Each routine tests
 * isClick on entry and sets it before its first wait, so one started meanwhile ends at once
 * without touching the overlays.
 */
#include "screens/menu_manager.h"

#include "core/event_dispatcher.h"
#include "core/scene_names.h"
#include "core/sounds.h"
#include "engine/animator.h"
#include "engine/world.h"

namespace {
constexpr float kFadeSeconds = 0.7f;
constexpr float kLoadPlaySeconds = 1.933f;
} // namespace

MenuManager::MenuManager() {
    RegisterHandler("ClickBtnPlay", [this](int) { ClickBtnPlay(); });
    RegisterHandler("ClickBtnShop", [this](int) { ClickBtnShop(); });
}

void MenuManager::Start() {
    StartRoutine(LoadStart());
}

void MenuManager::ClickBtnPlay() {
    Sounds::Post(this, Sounds::PlayStart, inforSound);
    StartRoutine(LoadPlay());
}

void MenuManager::ClickBtnShop() {
    Sounds::Post(this, Sounds::Click, inforSound);
    StartRoutine(LoadShop());
}

engine::Routine MenuManager::LoadStart() {
    if (isClick) {
        co_return;
    }
    isClick = true;
    EnableShadowAnimator("hide");
    co_await engine::WaitSeconds(kFadeSeconds);
    // The layer is switched off only after the fade has had its time; the handle is read again
    // because the object may have gone during the wait.
    if (engine::Object* shadow = shadowGame.Get()) {
        shadow->SetActive(false);
    }
    isClick = false;
}

engine::Routine MenuManager::LoadPlay() {
    if (isClick) {
        co_return;
    }
    isClick = true;
    if (engine::Object* loading = popupLoadScene.Get()) {
        loading->SetActive(true);
    }
    co_await engine::WaitSeconds(kLoadPlaySeconds);
    GetWorld().LoadScene(SceneNames::kSelectLevel);
    isClick = false;
}

engine::Routine MenuManager::LoadShop() {
    if (isClick) {
        co_return;
    }
    isClick = true;
    // LoadStart left the layer inactive, so it is switched on before its animator gets the
    // trigger.
    if (engine::Object* shadow = shadowGame.Get()) {
        shadow->SetActive(true);
    }
    EnableShadowAnimator("show");
    co_await engine::WaitSeconds(kFadeSeconds);
    GetWorld().LoadScene(SceneNames::kShop);
    isClick = false;
}

void MenuManager::EnableShadowAnimator(const char* trigger) {
    engine::Object* shadow = shadowGame.Get();
    engine::Animator* animator = shadow ? shadow->GetComponent<engine::Animator>() : nullptr;
    // Without a layer or an animator only the animation is skipped; the calling routine still
    // waits and carries on.
    if (animator) {
        animator->SetEnabled(true);
        animator->SetTrigger(trigger);
    }
}
