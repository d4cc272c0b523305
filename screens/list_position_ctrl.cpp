/*
 * Turns touches, mouse drags and step buttons into movement of the boxes. Start works out the
 * layout and chooses an input reader; Update calls that reader, which splits a drag into begin,
 * move and release. A move shifts the boxes directly through updatePosition, while a release or a
 * step button only hands them a slide to carry out themselves. The positions and the frame count
 * kept between these calls decide how far and how long that slide runs.
 */
#include "screens/list_position_ctrl.h"

#include "engine/input.h"
#include "engine/world.h"

#include <cmath>
#include <limits>

ListPositionCtrl::ListPositionCtrl() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN marks the alignment distance as not measured yet, which findDeltaPositionToCenter tests;
    // zero would not do, because it is a valid distance.
    _alignToCenterDistance = {nan, nan, 0};
    RegisterHandler("nextContent", [this](int) { nextContent(); });
    RegisterHandler("lastContent", [this](int) { lastContent(); });
}

void ListPositionCtrl::Awake() {
    instance = this;
    MakeCurrent(this);
    // Android reads the fingers; every other platform keeps the authored value.
    if (GetWorld().Input().platform == engine::PlatformKind::Android) {
        _isTouchingDevice = true;
    }
}

void ListPositionCtrl::Start() {
    engine::Canvas* canvas = nullptr;
    for (engine::Object* o = &GetObject(); o && !canvas; o = o->Parent()) {
        canvas = o->GetComponent<engine::Canvas>();
    }
    _parentCanvas = canvas;
    const engine::Vec2 size = canvas ? canvas->Size() : engine::Vec2{};

    _canvasMaxPos_L = {size.x * 0.5f, size.y * 0.5f};
    _unitPos_L = {_canvasMaxPos_L.x / divideFactor, _canvasMaxPos_L.y / divideFactor};

    const int n = static_cast<int>(listBoxes.size());
    // The integer division comes before the cast, so both 4 and 5 boxes give 2.
    const float half = static_cast<float>(n / 2);
    _lowerBoundPos_L = _unitPos_L * (-half - 1);
    _upperBoundPos_L = _unitPos_L * (half + 1);
    _shiftBoundPos_L = _unitPos_L * 0.3f;
    // With 5 boxes the ends stay at -3 and +3 units; with 4 boxes they start there too and move in
    // to -2.5 and +2.5.
    if (n % 2 == 0) {
        _lowerBoundPos_L = _lowerBoundPos_L + _unitPos_L * 0.5f;
        _upperBoundPos_L = _upperBoundPos_L - _unitPos_L * 0.5f;
    }

    if (controlByButton) {
        // An empty reader makes drags do nothing, and the early return leaves the step buttons
        // visible.
        _storeInputPosition = [] {};
        return;
    }
    for (const auto& button : buttons) {
        if (button) {
            button->GetObject().SetActive(false);
        }
    }
    if (_isTouchingDevice) {
        _storeInputPosition = [this] { storeFingerPosition(); };
    } else {
        _storeInputPosition = [this] { storeMousePosition(); };
    }
}

void ListPositionCtrl::Update() {
    const engine::InputState& input = GetWorld().Input();
    const float rightThird = static_cast<float>(2 * input.screenWidth / 3);
    for (int i = 0; i < input.TouchCount(); ++i) {
        // Calling an empty std::function throws, so this test covers the time before Start has
        // chosen a reader.
        if (input.GetTouch(i).position.x >= rightThird && _storeInputPosition) {
            _storeInputPosition();
        }
    }
    // Must come after the reader calls: storeMousePosition compares this frame's button with the
    // last one to detect a press or a release.
    mouseWasDown = input.mouseDown;
}

void ListPositionCtrl::storeFingerPosition() {
    const engine::Touch& touch = GetWorld().Input().GetTouch(0);
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        inputBegan(touch.position);
        break;
    case engine::TouchPhase::Moved:
        inputMoved(touch.position);
        break;
    case engine::TouchPhase::Ended:
        setSlidingEffect();
        break;
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Cancelled:
        break;
    }
}

void ListPositionCtrl::storeMousePosition() {
    const engine::InputState& input = GetWorld().Input();
    if (input.mouseDown && !mouseWasDown) {
        inputBegan(input.mousePosition);
    } else if (input.mouseDown) {
        inputMoved(input.mousePosition);
    } else if (mouseWasDown) {
        setSlidingEffect();
    }
}

void ListPositionCtrl::inputBegan(engine::Vec2 pixel) {
    _startInputPos_L = ToCanvasUnits(pixel);
    _lastInputPos_L = _startInputPos_L;
    _numofSlideFrames = 0;
    // A slide still running from an earlier release would add its own movement to the new drag, so
    // it is stopped first.
    for (const auto& box : listBoxes) {
        if (box) {
            box->keepSliding(false);
        }
    }
}

void ListPositionCtrl::inputMoved(engine::Vec2 pixel) {
    _currentInputPos_L = ToCanvasUnits(pixel);
    // The delta is measured from the previous reading, not from the start of the drag, because
    // updatePosition adds it to where the box already stands. The last one is kept for
    // setSlidingEffect.
    _deltaInputPos_L = _currentInputPos_L - _lastInputPos_L;
    for (const auto& box : listBoxes) {
        if (box) {
            box->updatePosition(_deltaInputPos_L);
        }
    }
    _lastInputPos_L = _currentInputPos_L;
    ++_numofSlideFrames;
}

void ListPositionCtrl::setSlidingEffect() {
    const engine::Vec3 drag = _lastInputPos_L - _startInputPos_L;
    const bool fast = isFastSliding(_numofSlideFrames, drag);
    const engine::Vec3 slide = fast ? _deltaInputPos_L * kFastSlideSpeedUp : _deltaInputPos_L;

    if (alignToCenter) {
        // Aligned slides are shorter: 35 slidingFrames give 17 frames when fast and 8 otherwise,
        // both rounded down.
        const int32_t frames = fast ? slidingFrames / 2 : slidingFrames / 4;
        for (const auto& box : listBoxes) {
            if (box) {
                box->setSlidingDistance(slide, frames);
                box->needToAlignToCenter(true);
            }
        }
        // Forgets the distance of the previous release, so that the next request measures the
        // boxes afresh.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        _alignToCenterDistance = {nan, nan, 0};
        return;
    }
    const int32_t frames = fast ? slidingFrames * 2 : slidingFrames;
    for (const auto& box : listBoxes) {
        if (box) {
            box->setSlidingDistance(slide, frames);
        }
    }
}

bool ListPositionCtrl::isFastSliding(int32_t frames, engine::Vec3 distance) const {
    if (frames > kMaxFastSlideFrames) {
        return false;
    }
    if (direction == Direction::HORIZONTAL) {
        // With a half-canvas of 600 the limit is 400: a drag of 401 either way is fast, one of
        // exactly 400 is not.
        return std::fabs(distance.x) > _canvasMaxPos_L.x * 2.0f / 3.0f;
    }
    return std::fabs(distance.y) > _canvasMaxPos_L.y * 2.0f / 3.0f;
}

engine::Vec3 ListPositionCtrl::findDeltaPositionToCenter() {
    // The first box to ask triggers the measurement and the others get the same result. Measuring
    // again once boxes had moved could give them different distances and upset their spacing.
    if (!std::isnan(_alignToCenterDistance.x) && !std::isnan(_alignToCenterDistance.y)) {
        return _alignToCenterDistance;
    }
    const bool vertical = direction == Direction::VERTICAL;
    bool found = false;
    float nearest = 0;
    for (const auto& box : listBoxes) {
        if (!box) {
            continue;
        }
        const engine::Vec3 p = box->GetTransform().LocalPosition();
        const float along = vertical ? p.y : p.x;
        // The found flag lets the first box in although nearest starts at 0. Boxes at -120 and 80
        // give nearest = 80, hence a distance of -80; on a tie the earlier box stays.
        if (!found || std::fabs(along) < std::fabs(nearest)) {
            nearest = along;
            found = true;
        }
    }
    _alignToCenterDistance = vertical ? engine::Vec3{0, -nearest, 0} : engine::Vec3{-nearest, 0, 0};
    return _alignToCenterDistance;
}

void ListPositionCtrl::nextContent() {
    for (const auto& box : listBoxes) {
        if (box) {
            box->unitMove(1, true);
        }
    }
}

void ListPositionCtrl::lastContent() {
    for (const auto& box : listBoxes) {
        if (box) {
            box->unitMove(1, false);
        }
    }
}

engine::Vec3 ListPositionCtrl::ToCanvasUnits(engine::Vec2 pixel) const {
    // Without a canvas, pixels count as canvas units. On a screen 1000 pixels high with scale 2,
    // pixel (300, 200) becomes (150, 400).
    const engine::Canvas* canvas = _parentCanvas.Get();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const float fromBottom = static_cast<float>(GetWorld().Input().screenHeight) - pixel.y;
    return {pixel.x / scale, fromBottom / scale, 0};
}
