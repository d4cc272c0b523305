/*
 * Builds the replay list in two steps around one ReplayList component. BuildReplayButton puts the
 * component on the canvas and binds the opening button to it; BuildReplayList then makes the shade
 * and the panel, binds their buttons to the same component and stores the handles in it. The
 * button has to come first, because the list it returns is what the second call fills. Both take
 * their positions from a layout that is read once and kept.
 */
#include "scenes/replay_list_popup.h"

#include "core/data_folder.h"
#include "engine/data_reader.h"
#include "engine/world.h"
#include "scenes/popup_builders.h"
#include "scenes/screen_widgets.h"
#include "screens/replay_list.h"

#include <string>

namespace scenes {

namespace {

namespace w = widgets;

struct RowsLayout {
    w::Placement first;
    float step = 0;
    int count = 0;
    float fontSize = 0;
};

struct ReplayListLayout {
    w::Placement button, panel, close, share, prev, next;
    popups::ShadowLayout shadow;
    w::TextLayout ribbon, note;
    RowsLayout rows;
};

const ReplayListLayout& Layout() {
    static const ReplayListLayout layout = [] {
        engine::DataReader reader = DataFolder::Current().Open("scenes/replays.json");
        engine::DataObject root = reader.Root();
        ReplayListLayout l;
        l.button = w::ReadPlacement(root, "btnReplays");
        l.shadow = popups::ReadShadow(root, "shadow");
        // The fields from here on are read from inside "panel", as their widgets become children
        // of the panel; the button and the shadow are read from the root and go on the canvas.
        engine::DataObject panel = root.Object("panel");
        l.panel = w::ReadPlacementOf(panel);
        l.ribbon = popups::ReadRibbon(panel);
        l.close = w::ReadPlacement(panel, "btnClose");
        l.share = w::ReadPlacement(panel, "btnShare");
        l.prev = w::ReadPlacement(panel, "btnPrev");
        l.next = w::ReadPlacement(panel, "btnNext");
        l.note = w::ReadText(panel, "note", false);
        engine::DataObject rows = panel.Object("rows");
        l.rows.first = w::ReadPlacementOf(rows);
        l.rows.step = rows.PositiveFloat("step");
        l.rows.count = rows.PositiveInt("count");
        l.rows.fontSize = rows.PositiveFloat("fontSize");
        return engine::OrExit(reader.Finish(std::move(l)));
    }();
    return layout;
}

} // namespace

void LoadReplayListData() {
    (void)Layout();
}

ReplayList* BuildReplayButton(engine::World& world, engine::Object& canvas) {
    // The component sits on the canvas and not on the panel, so switching the panel off does not
    // switch off the list that has to open it again.
    auto* list = canvas.AddComponent<ReplayList>();
    w::AddButton(world, canvas, "btnReplays", "btn_replays", Layout().button, list, "ClickBtnOpen");
    return list;
}

void BuildReplayList(engine::World& world, engine::Object& canvas, ReplayList& listRef) {
    const ReplayListLayout& layout = Layout();
    ReplayList* list = &listRef;
    engine::Object* shadow = popups::AddShadow(world, canvas, "shadowReplays", layout.shadow);
    engine::Object* panel = popups::AddPanel(world, canvas, "popupReplays", layout.panel);
    list->shadow = shadow->Handle();
    list->panel = panel->Handle();
    (void)popups::AddRibbon(world, *panel, layout.ribbon);
    w::AddButton(world, *panel, "btnCloseReplays", "btn_close", layout.close, list, "ClickBtnClose");
    for (int k = 0; k < layout.rows.count; ++k) {
        const std::string index = std::to_string(k);
        w::Placement place = layout.rows.first;
        // y grows upward, so each row goes one step lower: with a first y of 200 and a step of 90,
        // row 2 stands at 200 - 180 = 20.
        place.position.y -= layout.rows.step * static_cast<float>(k);
        engine::Button* row = w::AddButton(world, *panel, "replayRow" + index, "btn_row", place, list, "ClickBtnWatch");
        // Binds with the row's number as well, so one handler serves all the rows and can tell
        // which was pressed.
        row->Bind(list, "ClickBtnWatch", k);
        w::TextLayout label;
        // Leaves 30 units free at each side and 15 above and below: a row of 400 by 100 gets a
        // label of 340 by 70.
        label.placement.size = {place.size.x - 60, place.size.y - 30};
        label.placement.position = {0, 4};
        label.fontSize = layout.rows.fontSize;
        engine::Text* text = w::AddText(world, row->GetObject(), "txtReplayRow" + index, label);
        text->color = engine::Color::White();
        w::Placement share = layout.share;
        // The y in the data is an offset from the row, not from the panel: 5 beside a row at 110
        // gives 115. The button is still a child of the panel, so hiding the row does not hide it
        // and its handle is kept too.
        share.position.y += place.position.y;
        engine::Button* shareButton =
            w::AddButton(world, *panel, "btnShareReplay" + index, "btn_share", share, list, "ClickBtnShare");
        shareButton->Bind(list, "ClickBtnShare", k);
        // Entries are added in the order of k, so an entry's place matches the number its two
        // buttons pass.
        list->rows.push_back({row->ObjectHandle(), text, shareButton->ObjectHandle()});
    }
    list->prev = w::AddButton(world, *panel, "btnReplaysPrev", "btn_back", layout.prev, list, "ClickBtnPrev")
                     ->ObjectHandle();
    list->next = w::AddButton(world, *panel, "btnReplaysNext", "btn_next", layout.next, list, "ClickBtnNext")
                     ->ObjectHandle();
    list->note = w::AddText(world, *panel, "txtReplaysNote", layout.note);
}

} // namespace scenes
