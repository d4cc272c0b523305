// What `print widget`, `print widgets` and `print object` show of the screen:
//
//   widget btnPause kind=button active=1 rect=1800,20,1900,120 fill=1 sprite=btn_pause
//   widget txtCoin kind=text active=1 rect=40,20,400,80 text="1000000$"
//
// Rectangles are as drawn (engine::ScreenRect): screen pixels, top-left
// origin, y down, X0,Y0 the top-left and X1,Y1 the bottom-right corner.
// `fill` is an image's fill amount (a slider's value), `sprite` an image's
// sprite and `text` a text's string, each only where it applies. A layout box
// without a picture is kind=box.
#pragma once

#include "engine/math.h"
#include "engine/object.h"

#include <string>

namespace engine {
class RectWidget;
}

namespace app {

// The line of `print widget NAME`: the first object of that name, active or
// not, and its widget; "widget NAME missing" when there is none.
std::string WidgetLine(engine::Object* object, const std::string& name);
// The line of one widget (the object's name as NAME).
std::string WidgetLine(const engine::RectWidget& widget);

// The turn about z in degrees, (-180, 180], of a rotation made of a turn about
// z, then x, then y (as engine::Quat::Euler builds it): a half turn about y
// leaves it as it was.
float RotationZDegrees(engine::Quat rotation);

// A number as the trace writes coordinates: the shortest text that reads back
// the same, with no "-0".
std::string TraceNumber(float value);

} // namespace app
