// The screen as text lines for the scenario runner's print commands.
#include "harness/widget_lines.h"

#include "engine/deterministic_math.h"
#include "engine/prefs.h"
#include "engine/ui.h"

#include <cmath>

namespace app {

namespace {

// The order of the casts matters: a Button also passes as an Image, which is how WidgetLine gives
// it a fill and a sprite, so it must be tested first.
const char* KindOf(const engine::RectWidget& widget) {
    if (dynamic_cast<const engine::Button*>(&widget)) {
        return "button";
    }
    if (dynamic_cast<const engine::Slider*>(&widget)) {
        return "slider";
    }
    if (dynamic_cast<const engine::Text*>(&widget)) {
        return "text";
    }
    if (dynamic_cast<const engine::Image*>(&widget)) {
        return "image";
    }
    return "box";
}

} // namespace

std::string TraceNumber(float value) {
    return engine::FormatFloat(value == 0.0f ? 0.0f : value); // no "-0"
}

float RotationZDegrees(engine::Quat q) {
    // For R = Ry * Rx * Rz, the y row of R is the y row of Rx * Rz: (cos x sin z, cos x cos z, -sin x).
    const engine::Vec3 xAxis = q * engine::Vec3{1, 0, 0};
    const engine::Vec3 yAxis = q * engine::Vec3{0, 1, 0};
    // Both values carry the factor cos x, which drops out of the angle while it is positive, and
    // the turn about y does not appear in this row at all. What remains is z.
    float degrees = engine::Atan2(xAxis.y, yAxis.y) / engine::kDegToRad;
    degrees = std::round(degrees * 1000.0f) / 1000.0f; // float noise off: 30, not 29.999998
    // Keeps the result in (-180, 180]: -179.9999 rounds to -180 and is returned as 180.
    return degrees <= -180.0f ? degrees + 360.0f : degrees;
}

std::string WidgetLine(const engine::RectWidget& widget) {
    const engine::Rect r = engine::ScreenRect(widget);
    std::string line = "widget " + widget.GetObject().Name() + " kind=" + KindOf(widget);
    line += widget.IsActiveAndEnabled() ? " active=1" : " active=0";
    // The rectangle holds a size but the line shows corners: x 1800 with width 100 prints as 1800
    // and 1900.
    line += " rect=" + TraceNumber(r.x) + "," + TraceNumber(r.y) + "," + TraceNumber(r.x + r.width) + "," +
            TraceNumber(r.y + r.height);
    const engine::Rect hit = engine::HitRect(widget);
    // The touch area is printed only when it differs from the drawn rectangle in some value.
    if (hit.x != r.x || hit.y != r.y || hit.width != r.width || hit.height != r.height) {
        line += " hit=" + TraceNumber(hit.x) + "," + TraceNumber(hit.y) + "," + TraceNumber(hit.x + hit.width) +
                "," + TraceNumber(hit.y + hit.height);
    }
    if (const auto* slider = dynamic_cast<const engine::Slider*>(&widget)) {
        line += " fill=" + TraceNumber(slider->Value());
    } else if (const auto* image = dynamic_cast<const engine::Image*>(&widget)) {
        line += " fill=" + TraceNumber(image->FillAmount());
        if (image->sprite != nullptr) {
            line += " sprite=" + image->sprite->name;
        }
    } else if (const auto* text = dynamic_cast<const engine::Text*>(&widget)) {
        line += " text=\"";
        // Quotes and backslashes get a backslash in front, so the closing quote can be told from
        // one inside the text. Line breaks are copied as they are.
        for (char c : text->text) {
            if (c == '"' || c == '\\') {
                line += '\\';
            }
            line += c;
        }
        line += '"';
    }
    return line;
}

// A null object and an object without a RectWidget give the same "missing" line, which is why the
// name is passed separately.
std::string WidgetLine(engine::Object* object, const std::string& name) {
    const engine::RectWidget* widget = object ? object->GetComponent<engine::RectWidget>() : nullptr;
    if (widget == nullptr) {
        return "widget " + name + " missing";
    }
    return WidgetLine(*widget);
}

} // namespace app
