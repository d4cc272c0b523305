/*
 * Fills a card's detail panel from the events it subscribes to at its start. An event rewrites all
 * six labels from the Info it carries, so nothing of the previous card remains in them.
 */
#include "screens/ui_mananger.h"

#include "core/event_dispatcher.h"

namespace {

void SetText(const engine::ComponentRef<engine::Text>& label, std::string text) {
    // An empty reference is skipped, so a panel lacking one label still updates the others.
    if (engine::Text* t = label.Get()) {
        t->text = std::move(text);
    }
}

} // namespace

void UIMananger::Start() {
    Observer::EventDispatcherExtension::RegisterListener(
        this, Observer::EventID::OnDragCardCharacter,
        Observer::EventCallback::Typed<Observer::Info>(
            this, [this](const Observer::Info& info) { OnDragCardCharacter(info); }));
}

void UIMananger::OnDragCardCharacter(const Observer::Info& info) {
    SetText(txtName, info.txtName);
    SetText(txtPrice, PriceText(info.valuePrice));
    SetText(txtValueAttack, std::to_string(info.valueAttack));
    SetText(txtValueDefence, std::to_string(info.valueDefence));
    SetText(txtValueHp, std::to_string(info.valueHp));
    SetText(txtValueMana, std::to_string(info.valueMana));
}

std::string UIMananger::PriceText(int32_t price) {
    // Only exactly 0 reads as free; a negative price would print its digits with the minus sign.
    return price == 0 ? std::string("FREE") : std::to_string(price) + " $";
}
