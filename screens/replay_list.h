// The level select's list of kept replays: a panel of rows, newest first, a
// page at a time. A row's main button watches its battle, its small button
// shares it; the arrows turn the pages; the close button hides the panel.
//
//   auto* list = object->AddComponent<ReplayList>();
//   list->panel = panel;  list->shadow = shade;  list->rows = {...};  list->note = noteText;
//   replaysButton->Bind(list, "ClickBtnOpen");
//
// A row reads "Level 8: won in 1:23" (or "lost after"). With nothing kept the panel says so.
// Every button first requests the click (channel 1, clip 1). While the list is
// open the world's time stands still (time scale 0), so the level select's march
// into the next battle waits for the player; closing it starts the time again.
//
// Named handlers: "ClickBtnOpen", "ClickBtnClose", "ClickBtnPrev", "ClickBtnNext",
// "ClickBtnWatch" and "ClickBtnShare" (the row's index on the page).
//
// Lifetime: a scene object of the level select; it holds handles to its widgets.
#pragma once

#include "core/event_id.h"
#include "core/replay_hooks.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

#include <string>
#include <vector>

class ReplayList : public engine::Component {
public:
    BOSSFALL_COMPONENT(ReplayList)

    struct Row {
        engine::ObjectRef object;             // the row (its watch button)
        engine::ComponentRef<engine::Text> label;
        engine::ObjectRef share;
    };

    ReplayList();

    engine::ObjectRef panel;
    engine::ObjectRef shadow;
    engine::ObjectRef prev, next;
    std::vector<Row> rows;
    engine::ComponentRef<engine::Text> note; // what the panel says below its rows
    Observer::InforSound inforSound{};

    void ClickBtnOpen();
    void ClickBtnClose();
    void ClickBtnPrev();
    void ClickBtnNext();
    void ClickBtnWatch(int row);
    void ClickBtnShare(int row);

    // "Level 8: won in 1:23"
    static std::string RowText(const ReplayHooks::Entry& entry);

private:
    void Show();
    void PostClick();

    std::vector<ReplayHooks::Entry> entries;
    size_t page = 0;
};
