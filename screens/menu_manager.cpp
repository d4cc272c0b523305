#include "screens/menu_manager.h"

#include "core/event_dispatcher.h"
#include "engine/animator.h"
#include "engine/world.h"

namespace {
const char kSelectLevelScene[] = "SelectLevel";
const char kShopScene[] = "Shop";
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
    PostSound(1, 2);
    StartRoutine(LoadPlay());
}

void MenuManager::ClickBtnShop() {
    PostSound(1, 1);
    StartRoutine(LoadShop());
}

engine::Routine MenuManager::LoadStart() {
    if (isClick) {
        co_return;
    }
    isClick = true;
    EnableShadowAnimator("hide");
    co_await engine::WaitSeconds(kFadeSeconds);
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
    GetWorld().LoadScene(kSelectLevelScene);
    isClick = false;
}

engine::Routine MenuManager::LoadShop() {
    if (isClick) {
        co_return;
    }
    isClick = true;
    if (engine::Object* shadow = shadowGame.Get()) {
        shadow->SetActive(true);
    }
    EnableShadowAnimator("show");
    co_await engine::WaitSeconds(kFadeSeconds);
    GetWorld().LoadScene(kShopScene);
    isClick = false;
}

void MenuManager::PostSound(int32_t channel, int32_t clip) {
    inforSound = {channel, clip};
    Observer::EventDispatcherExtension::PostEvent(this, Observer::EventID::OnPlaySound, inforSound);
}

void MenuManager::EnableShadowAnimator(const char* trigger) {
    engine::Object* shadow = shadowGame.Get();
    engine::Animator* animator = shadow ? shadow->GetComponent<engine::Animator>() : nullptr;
    if (animator) {
        animator->SetEnabled(true);
        animator->SetTrigger(trigger);
    }
}
