// The card carousel's controller: works out the list's layout from its canvas,
// reads the drag and hands every movement to the boxes (screens/list_box.h).
//
//   // On the list's object, somewhere below a Canvas, with the boxes as children:
//   auto* list = listObject->AddComponent<ListPositionCtrl>();
//   list->direction = Direction::VERTICAL;
//   list->angularity = -2.0f;                 // the curve bulges towards -x
//   list->listBoxes = {box0, box1, ...};      // box i has listBoxID i
//
// Layout (the controller's start step): half the canvas (w/2, h/2) divided by
// divideFactor is the unit between two boxes; the list's ends lie at
// -(n/2 + 1) and +(n/2 + 1) units, half a unit closer for an even n (six boxes:
// -3.5 and +3.5 units); a box wraps 0.3 units inside an end.
//
// Input: every frame, each current touch whose x is at least 2/3 of the screen
// width (whole pixels) calls the input reader once; the reader always reads
// touch 0 on Android (_isTouchingDevice), the mouse elsewhere, and without a
// touch nothing happens. Pixels (top-left origin, y down) become canvas units
// with y up: (x, screenHeight - y) divided by the canvas's scale factor, so a
// finger moving up moves the boxes up. A drag of at most 14 moved frames that
// covers more than 2/3 of the half-canvas along the list is fast: the last
// frame's movement times 5 is slid over slidingFrames x 2 frames; otherwise the
// last movement is slid over slidingFrames frames. Slides are counted in
// frames, not seconds: they take the same number of frames whatever the time scale.
//
// Lifetime: a scene component. Instance() is the controller that woke last;
// it reads nullptr once that controller's object is destroyed.
#pragma once

#include "engine/math.h"
#include "engine/ui.h"
#include "screens/list_box.h"

#include <cstdint>
#include <functional>
#include <vector>

class ListPositionCtrl : public CarouselList {
public:
    BOSSFALL_COMPONENT(ListPositionCtrl)

    // Frames of one drag above which a release is never fast.
    static constexpr int32_t kMaxFastSlideFrames = 14;
    static constexpr float kFastSlideSpeedUp = 5.0f;

    ListPositionCtrl();

    // The controller that woke last, or nullptr.
    static ListPositionCtrl* Instance() { return instance.Get(); }

    // Authored settings (the list's own are in CarouselList).
    std::vector<engine::ComponentRef<engine::Button>> buttons; // the step buttons

    // Worked out by the controller (canvas units).
    bool _isTouchingDevice = false;
    engine::ComponentRef<engine::Canvas> _parentCanvas;
    std::function<void()> _storeInputPosition;
    engine::Vec3 _startInputPos_L;
    engine::Vec3 _lastInputPos_L;
    engine::Vec3 _currentInputPos_L;
    engine::Vec3 _deltaInputPos_L;
    int32_t _numofSlideFrames = 0;
    engine::Vec3 _alignToCenterDistance;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Step buttons: every box slides one unit up/right (next) or down/left (last).
    void nextContent();
    void lastContent();

    // The distance that brings the box nearest to the centre onto it; computed
    // once per release and then returned to every box.
    engine::Vec3 findDeltaPositionToCenter() override;

private:
    static inline engine::ComponentRef<ListPositionCtrl> instance;

    void storeFingerPosition();
    void storeMousePosition();
    void inputBegan(engine::Vec2 pixel);
    void inputMoved(engine::Vec2 pixel);
    void setSlidingEffect();
    bool isFastSliding(int32_t frames, engine::Vec3 distance) const;
    engine::Vec3 ToCanvasUnits(engine::Vec2 pixel) const;

    bool mouseWasDown = false; // the mouse button in the previous frame
};
