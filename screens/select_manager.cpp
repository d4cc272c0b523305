/*
 * Plays the level map's fixed sequence: Start reads the stored levels and fighter, moves the
 * marker and begins the countdown to the battle. The routines run side by side on their own waits
 * and share the fade layer. Back and shop start one more routine without stopping the countdown,
 * so the load that comes first decides the next scene.
 */
#include "screens/select_manager.h"

#include "core/prefs_keys.h"
#include "core/scene_names.h"
#include "core/sounds.h"
#include "engine/animator.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

namespace {
constexpr float kFadeSeconds = 1.0f;
constexpr float kFramePause = 1.0f;
constexpr float kFrameMoveSeconds = 2.0f;
constexpr float kFirstEffectAfter = 3.0f;
constexpr float kSecondEffectAfter = 0.2f;
constexpr float kCoverAfter = 1.0f;
constexpr float kLoadAfter = 1.0f;

} // namespace

SelectManager::SelectManager() {
    RegisterHandler("OnBtnBack", [this](int) { OnBtnBack(); });
    RegisterHandler("OnBtnShop", [this](int) { OnBtnShop(); });
}

void SelectManager::Start() {
    StartRoutine(LoadHideShadow());
    LoadFrame();
}

void SelectManager::LoadFrame() {
    const engine::PrefsStore& prefs = GetWorld().Prefs();
    idLevel = PrefsKeys::GetIdLevel(prefs);
    idLevelOld = OldLevelOnMap(PrefsKeys::GetIdLevelOld(prefs));
    idMainCharacter = PrefsKeys::GetIdSelectCard(prefs);
    // An empty list also ends up at 0, which is why it is checked again before it is indexed.
    if (idMainCharacter < 0 || static_cast<size_t>(idMainCharacter) >= listFrameMC.size()) {
        idMainCharacter = 0;
    }
    MarkClearedLevels();
    // With level 4 stored and 5 shown last, the marker goes from slot 6 to slot 5; with 4 stored
    // and 3 or 4 shown last, from slot 4 to slot 5.
    if (idLevel < idLevelOld) {
        StartRoutine(delaySpinBack());
    } else {
        StartRoutine(delaySpinNext());
    }
    if (!listFrameMC.empty()) {
        SetActive(listFrameMC[static_cast<size_t>(idMainCharacter)], true);
    }
    StartRoutine(delayLoadScenes());
}

void SelectManager::MarkClearedLevels() {
    if (spriteNodeCleared == nullptr) {
        return;
    }
    // With idLevel 3, nodes 0, 1 and 2 get the cleared sprite.
    for (size_t k = 0; k < listFrameBoss.size() && static_cast<int32_t>(k) < idLevel; ++k) {
        if (engine::Object* node = listFrameBoss[k].Get()) {
            if (auto* renderer = node->GetComponent<engine::SpriteRenderer>()) {
                renderer->sprite = spriteNodeCleared;
            }
        }
    }
}

void SelectManager::OnBtnBack() {
    Sounds::Post(this, Sounds::Click);
    StartRoutine(LoadShowShadow());
}

void SelectManager::OnBtnShop() {
    Sounds::Post(this, Sounds::Click);
    StartRoutine(LoadShowShadowShop());
}

engine::Routine SelectManager::delaySpinNext() {
    MoveFrame(idLevel, 0);
    co_await engine::WaitSeconds(kFramePause);
    MoveFrame(idLevel + 1, kFrameMoveSeconds);
    idLevelOld = idLevel;
    PrefsKeys::SetIdLevelOld(GetWorld().Prefs(), idLevel);
}

engine::Routine SelectManager::delaySpinBack() {
    MoveFrame(idLevelOld + 1, 0);
    co_await engine::WaitSeconds(kFramePause);
    // The move still needs the old value, so idLevelOld is overwritten only afterwards.
    MoveFrame(idLevelOld, kFrameMoveSeconds);
    idLevelOld = idLevel;
    PrefsKeys::SetIdLevelOld(GetWorld().Prefs(), idLevel);
}

engine::Routine SelectManager::delayLoadScenes() {
    co_await engine::WaitSeconds(kFirstEffectAfter);
    Sounds::Post(this, Sounds::LevelHighlight);
    SetActive(effectPick1, true);
    co_await engine::WaitSeconds(kSecondEffectAfter);
    Sounds::Post(this, Sounds::LevelHighlight);
    SetActive(effectPick, true);
    co_await engine::WaitSeconds(kCoverAfter);
    ShowShadow("show");
    co_await engine::WaitSeconds(kLoadAfter);
    GetWorld().LoadScene(SceneNames::kGamePlay);
}

engine::Routine SelectManager::LoadHideShadow() {
    ShowShadow("hide");
    co_await engine::WaitSeconds(kFadeSeconds);
    SetActive(shadowGame, false);
}

engine::Routine SelectManager::LoadShowShadow() {
    return ShowShadowAndLoad(SceneNames::kMenu);
}

engine::Routine SelectManager::LoadShowShadowShop() {
    return ShowShadowAndLoad(SceneNames::kShop);
}

// Only the pointer is kept across the wait, so the text it points to has to outlive it.
engine::Routine SelectManager::ShowShadowAndLoad(const char* scene) {
    ShowShadow("show");
    co_await engine::WaitSeconds(kFadeSeconds);
    GetWorld().LoadScene(scene);
}

// A slot off the map or without an object leaves the marker where it is.
void SelectManager::MoveFrame(int32_t slot, float seconds) {
    if (slot < 0 || static_cast<size_t>(slot) >= listPosFrame.size()) {
        return;
    }
    engine::Object* target = listPosFrame[static_cast<size_t>(slot)].Get();
    if (!target || !frameBoss) {
        return;
    }
    const engine::Vec3 position = target->GetTransform().Position();
    GetWorld().Tweens().Move(frameBoss, position, seconds,
                             seconds > 0 ? engine::Ease::InOutBack : engine::Ease::Linear);
}

// The sign is tested first because -1 cast to size_t plus 1 wraps to 0 and would pass. With 23
// slots, level 21 passes (slots 21 and 22) and 22 gives 0.
int32_t SelectManager::OldLevelOnMap(int32_t level) const {
    return level >= 0 && static_cast<size_t>(level) + 1 < listPosFrame.size() ? level : 0;
}

void SelectManager::ShowShadow(const char* trigger) {
    SetActive(shadowGame, true);
    engine::Object* shadow = shadowGame.Get();
    if (auto* animator = shadow ? shadow->GetComponent<engine::Animator>() : nullptr) {
        animator->SetTrigger(trigger);
    }
}
