/*
 * Keeps the card statuses in memory beside the prefs store and draws the shop from the memory
 * copy. Start loads the statuses and draws; after that a changed idCardShow, a purchase or a
 * selection leads back to LoadDataCard, which refreshes details, preview, buttons and images
 * together. Buy and select both act on idCardShow and change statuses through SetStatus.
 */
#include "screens/shop_manager.h"

#include "core/event_dispatcher.h"
#include "core/prefs_keys.h"
#include "core/scene_names.h"
#include "core/sounds.h"
#include "engine/animator.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "screens/coin_manager.h"

namespace {

// Sound requests {idSpeaker, idSound}.

engine::Animator* AnimatorOf(const engine::ObjectRef& ref) {
    engine::Object* object = ref.Get();
    return object ? object->GetComponent<engine::Animator>() : nullptr;
}

} // namespace

ShopManager::ShopManager() {
    RegisterHandler("ClickBtnBuy", [this](int) { ClickBtnBuy(); });
    RegisterHandler("ClickBtnSelect", [this](int) { ClickBtnSelect(); });
    RegisterHandler("ClickBtnBack", [this](int) { ClickBtnBack(); });
}

void ShopManager::Start() {
    coinManager = CoinManager::Instance();
    StartRoutine(LoadHideShadow());
    // The buttons and images read the statuses, so the store is loaded before the first drawing.
    Load();
    LoadDataCard(idCardShow);
}

void ShopManager::Update() {
    if (idCardShow != oldIdCardShow) {
        oldIdCardShow = idCardShow;
        LoadDataCard(idCardShow);
    }
}

void ShopManager::Load() {
    const engine::PrefsStore& prefs = GetWorld().Prefs();
    for (size_t i = 0; i < listIdStatusCard.size(); ++i) {
        listIdStatusCard[i] = PrefsKeys::GetListIdStatusCard(prefs, static_cast<int>(i));
    }
}

// The id indexes the stat table, the previews and the statuses directly, so whoever sets
// idCardShow has to keep it valid for all three.
void ShopManager::LoadDataCard(int32_t id) {
    Observer::EventDispatcherExtension::PostEvent(this, Observer::EventID::OnDragCardCharacter, InfoOf(id));
    LoadSkin(id);
    LoadBtnBuy(id);
    LoadImgCard();
}

Observer::Info ShopManager::InfoOf(int32_t id) const {
    const StatCharacterInformation& stat =
        statCharacterList->statCharacterInformation[static_cast<size_t>(id)];
    Observer::Info info;
    info.txtName = stat.characterName;
    info.valuePrice = stat.unlockPrice;
    info.valueAttack = stat.statAttack;
    info.valueDefence = stat.statDefence;
    info.valueHp = stat.statHP;
    info.valueMana = stat.statMana;
    return info;
}

void ShopManager::LoadSkin(int32_t id) {
    Sounds::Post(this, Sounds::CardShown);
    // Hiding every preview first means the one shown before needs no tracking.
    for (const engine::ObjectRef& preview : listSkinCharacter) {
        SetActive(preview, false);
    }
    SetActive(listSkinCharacter[static_cast<size_t>(id)], true);
}

void ShopManager::LoadBtnBuy(int32_t id) {
    switch (listIdStatusCard[static_cast<size_t>(id)]) {
    case PrefsKeys::kStatusLocked:
        SetActive(ButtonBuy, true);
        SetActive(ButtonSelect, false);
        SetActive(ButtonActive, false);
        break;
    case PrefsKeys::kStatusOwned:
        SetActive(ButtonBuy, false);
        SetActive(ButtonSelect, true);
        SetActive(ButtonActive, false);
        break;
    case PrefsKeys::kStatusSelected:
        SetActive(ButtonBuy, false);
        SetActive(ButtonSelect, false);
        SetActive(ButtonActive, true);
        break;
    default:
        break; // an unknown status leaves the buttons as they were
    }
}

void ShopManager::LoadImgCard() {
    for (size_t i = 0; i < listCard.size(); ++i) {
        engine::Object* card = listCard[i].Get();
        auto* renderer = card ? card->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (renderer) {
            // Owned and selected cards both pass this test. The status and image lists are indexed
            // by the position in listCard, so each needs at least as many entries.
            renderer->sprite =
                listIdStatusCard[i] >= PrefsKeys::kStatusOwned ? listImgCard[i] : listImgLockCard[i];
        }
    }
}

void ShopManager::ClickBtnBuy() {
    const int32_t k = idCardShow;
    const int32_t price = statCharacterList->statCharacterInformation[static_cast<size_t>(k)].unlockPrice;
    const CoinManager* wallet = coinManager.Get();
    // A missing wallet counts as too little money. A balance equal to the price passes, so 500
    // coins buy a card priced 500.
    if (!wallet || wallet->numberCoin < price) {
        Sounds::Post(this, Sounds::Click);
        return;
    }
    Sounds::Post(this, Sounds::Purchase);
    SetStatus(k, PrefsKeys::kStatusOwned);
    // The cost goes out as a negative coin change, -500 for a price of 500.
    Observer::EventDispatcherExtension::PostEvent(this, Observer::EventID::OnChangeCoin, -price);
    LoadDataCard(k);
}

void ShopManager::ClickBtnSelect() {
    const int32_t k = idCardShow;
    Sounds::Post(this, Sounds::FighterSelected);
    // The old choice is demoted before k is promoted; the other way round, the loop would demote k
    // as well. If card 0 was selected and card 2 is picked, 0 becomes owned and 2 selected.
    for (size_t i = 0; i < listIdStatusCard.size(); ++i) {
        if (listIdStatusCard[i] == PrefsKeys::kStatusSelected) {
            SetStatus(static_cast<int32_t>(i), PrefsKeys::kStatusOwned);
        }
    }
    SetStatus(k, PrefsKeys::kStatusSelected);
    // SelectManager reads this index to pick the fighter's frame on the map.
    PrefsKeys::SetIdSelectCard(GetWorld().Prefs(), k);
    LoadDataCard(k);
}

void ShopManager::ClickBtnBack() {
    Sounds::Post(this, Sounds::Click);
    if (isClick) {
        return;
    }
    isClick = true;
    StartRoutine(LoadShowShadow());
}

engine::Routine ShopManager::LoadHideShadow() {
    if (engine::Animator* animator = AnimatorOf(shadowGame)) {
        animator->SetTrigger("hide");
    }
    co_await engine::WaitSeconds(kShadowSeconds);
    SetActive(shadowGame, false);
}

engine::Routine ShopManager::LoadShowShadow() {
    // LoadHideShadow switches the layer off when its fade ends, so it is switched on again before
    // the trigger.
    SetActive(shadowGame, true);
    if (engine::Animator* animator = AnimatorOf(shadowGame)) {
        animator->SetTrigger("show");
    }
    co_await engine::WaitSeconds(kShadowSeconds);
    GetWorld().LoadScene(SceneNames::kMenu);
}

// Writes the list and the store together, so what is drawn matches what is saved.
void ShopManager::SetStatus(int32_t index, int32_t status) {
    listIdStatusCard[static_cast<size_t>(index)] = status;
    PrefsKeys::SetListIdStatusCard(GetWorld().Prefs(), index, status);
}
