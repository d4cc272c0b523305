/*
 * Puts the replay's title, buttons and labels on a canvas of their own and hands back references
 * to them. Layout() reads the data file on its first call and keeps the result, so
 * LoadReplayControlsData has only to trigger that call and BuildReplayControls reuses the values
 * for each replay. No handlers are bound here.
 */
#include "scenes/replay_controls.h"

#include "core/data_folder.h"
#include "engine/data_reader.h"
#include "engine/world.h"
#include "scenes/screen_widgets.h"

namespace scenes {

namespace {

namespace w = widgets;

struct ControlsLayout {
    w::TextLayout title, speedLabel, ended;
    w::Placement pause, speed, leave;
};

const ControlsLayout& Layout() {
    static const ControlsLayout layout = [] {
        engine::DataReader reader = DataFolder::Current().Open("scenes/replay_controls.json");
        engine::DataObject root = reader.Root();
        ControlsLayout l;
        // The title and the speed label are read without a text, so they start empty and are left
        // for the holder of ReplayControls to fill; "ended" brings its wording from the data.
        l.title = w::ReadText(root, "title", false);
        l.pause = w::ReadPlacement(root, "btnPause");
        l.speed = w::ReadPlacement(root, "btnSpeed");
        l.speedLabel = w::ReadText(root, "txtSpeed", false);
        l.leave = w::ReadPlacement(root, "btnExit");
        l.ended = w::ReadText(root, "ended", true);
        return engine::OrExit(reader.Finish(std::move(l)));
    }();
    return layout;
}

engine::Text* Label(engine::World& world, engine::Object& parent, const char* name, const w::TextLayout& layout) {
    engine::Text* text = w::AddText(world, parent, name, layout);
    text->color = engine::Color::White();
    return text;
}

} // namespace

void LoadReplayControlsData() {
    (void)Layout();
}

ReplayControls BuildReplayControls(engine::World& world) {
    const ControlsLayout& layout = Layout();
    engine::Object* canvas = w::CreateCanvas(world);
    canvas->SetName("ReplayCanvas");
    canvas->GetComponent<engine::Canvas>()->sortingOrder = 1000; // over the battle and its end panel
    ReplayControls controls;
    controls.title = Label(world, *canvas, "txtReplayTitle", layout.title);
    controls.pause = w::AddPicture(world, *canvas, "btnReplayPause", "btn_pause", layout.pause);
    controls.speed = w::AddPicture(world, *canvas, "btnReplaySpeed", "btn_fast", layout.speed);
    controls.speedLabel = Label(world, *canvas, "txtReplaySpeed", layout.speedLabel);
    controls.leave = w::AddPicture(world, *canvas, "btnReplayExit", "btn_exit", layout.leave);
    engine::Text* ended = Label(world, *canvas, "txtReplayEnded", layout.ended);
    // The whole object is switched off, not just the text, which is why the struct keeps an object
    // handle here: showing the line means activating that object.
    ended->GetObject().SetActive(false);
    controls.ended = ended->ObjectHandle();
    return controls;
}

} // namespace scenes
