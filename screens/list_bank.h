// The content numbers that the card carousel's boxes cycle through.
//
//   auto* bank = listObject->AddComponent<ListBank>();   // contents {1, 2, 3, 4, 5, 6}
//   ListBank::Instance()->getListLength();               // 6
//   ListBank::Instance()->getListContent(2);             // "3"
//
// A box's content id is an index into `contents`; the boxes keep it in step as
// they wrap around (screens/list_box.h). Nothing in the game shows a content
// number: the card pictures are drawn by the shop.
//
// Lifetime: a scene component. Instance() is the bank that woke last; it reads
// nullptr once that bank's object is destroyed.
#pragma once

#include "engine/component.h"

#include <cstdint>
#include <string>
#include <vector>

class ListBank : public engine::Component {
public:
    BOSSFALL_COMPONENT(ListBank)

    // The bank that woke last, or nullptr.
    static ListBank* Instance() { return instance.Get(); }

    std::vector<int32_t> contents{1, 2, 3, 4, 5, 6};

    // contents[index] as decimal text.
    std::string getListContent(int index) const;
    int getListLength() const { return static_cast<int>(contents.size()); }

    void Awake() override { instance = this; }

private:
    static inline engine::ComponentRef<ListBank> instance;
};
