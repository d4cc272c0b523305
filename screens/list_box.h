// One box of the card carousel: it moves along the list's curve, wraps around
// at the ends, slides after a release and restyles itself by where it stands.
//
//   // On each box object (a child of the list's object) with a SpriteRenderer:
//   auto* box = boxObject->AddComponent<ListBox>();
//   box->listBoxID = 3;
//   box->lastListBox = box2;  box->nextListBox = box4;    // neighbours, cyclic
//
// Set-up: 0.1 game seconds after its start step the box copies the list's
// layout (CarouselList below), takes its place on the
// curve and its content id.
//
// Curve: the cross coordinate follows the coordinate c along the list,
// amplitude x (positionAdjust + cos(c / upper end x pi / 2)), with the
// amplitude = half-canvas x angularity.
//
// Wrap: once a box passes a point 0.3 units inside an end it re-enters at the
// other end, moved by exactly n units (six boxes: 6 units), and takes the
// content after its lastListBox's or the one before its nextListBox's.
//
// Restyle, every frame except the one in which a slide ends, by local position:
//   front   x < -327 and y <= 46   scale 130, order 12, white; writes the shop's
//                                  idCardShow: box b shows card (b + 3) mod 6
//           x < -327 and y > 46    scale 115, order 11, grey 0.3
//           -327 <= x <= -263      scale 115, order 10, grey 0.3
//           x > -263               scale 100, order 9,  grey 0.3
// The order and colour go to the box's renderer and to the renderers of its
// child objects (the card picture and its frame), so a box and what it draws
// stay together in the drawing order.
//
// The boxes know the list only as a CarouselList: the list's controller
// (screens/list_position_ctrl.h) includes this file and moves the boxes, never
// the other way round.
//
// Lifetime: a scene component; it reads the list through
// CarouselList::Current() and the bank through ListBank::Instance().
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/sprite_renderer.h"

#include <cstdint>
#include <vector>

class ListBox;

enum class Direction : int32_t { VERTICAL = 0, HORIZONTAL = 1 };

// The list's settings and layout as its boxes read them. The list's controller
// is the one kind of CarouselList; the one that woke last is Current(), which
// reads nullptr once its object is destroyed.
class CarouselList : public engine::Component {
public:
    static CarouselList* Current() { return current.Get(); }

    // Authored settings.
    bool controlByButton = false; // true: only the step buttons move the list
    bool alignToCenter = false;   // true: a release ends with the nearest box at the centre
    std::vector<engine::ComponentRef<ListBox>> listBoxes; // box i has listBoxID i
    Direction direction = Direction::VERTICAL;
    float divideFactor = 2.0f;  // half-canvas / divideFactor = distance between two boxes
    int32_t slidingFrames = 35; // frames of one slide
    float slidingFactor = 0.2f; // share of the remaining slide covered per frame
    float angularity = 0.3f;    // half-canvas x angularity = amplitude of the curve
    float positionAdjust = -0.7f;

    // Worked out by the list (canvas units).
    engine::Vec2 _canvasMaxPos_L;
    engine::Vec2 _unitPos_L;
    engine::Vec2 _lowerBoundPos_L;
    engine::Vec2 _upperBoundPos_L;
    engine::Vec2 _shiftBoundPos_L;

    // The distance that brings the box nearest to the centre onto it.
    virtual engine::Vec3 findDeltaPositionToCenter() = 0;

protected:
    static void MakeCurrent(CarouselList* list) { current = list; }

private:
    static inline engine::ComponentRef<CarouselList> current;
};

class ListBox : public engine::Component {
public:
    BOSSFALL_COMPONENT(ListBox)

    // Front zone and the other zones, in the boxes' local canvas units.
    static constexpr float kFrontMaxX = -327.0f;
    static constexpr float kFrontMaxY = 46.0f;
    static constexpr float kMiddleMaxX = -263.0f;
    static constexpr float kSetUpDelay = 0.1f;

    // Authored.
    int32_t listBoxID = 0;
    engine::ComponentRef<ListBox> lastListBox;
    engine::ComponentRef<ListBox> nextListBox;

    // Kept by the box.
    int32_t _contentID = 0;
    engine::Vec2 _boxMaxPos;
    engine::Vec2 _unitPos;
    engine::Vec2 _lowerBoundPos;
    engine::Vec2 _upperBoundPos;
    engine::Vec2 _shiftBoundPos;
    float _positionAdjust = 0;
    engine::Vec3 _slidingDistance;
    engine::Vec3 _slidingDistanceLeft;
    engine::Vec3 _originalLocalScale;
    bool _keepSliding = false;
    int32_t _slidingFramesLeft = 0;
    bool _needToAlignToCenter = false;
    engine::Transform* t = nullptr;

    // The two write-only properties.
    void keepSliding(bool value) { _keepSliding = value; }
    void needToAlignToCenter(bool value) { _needToAlignToCenter = value; }

    void Start() override;
    void Update() override;

    // Moves the box along the list by delta (the other component is ignored),
    // puts it on the curve and wraps it at the ends.
    void updatePosition(engine::Vec3 delta);
    // Starts a slide that covers `distance` in `frames` frames.
    void setSlidingDistance(engine::Vec3 distance, int32_t frames);
    // A slide of `unit` units: up or right when up_right, else down or left.
    void unitMove(int32_t unit, bool up_right);
    int32_t getCurrentContentID() const { return _contentID; }

private:
    engine::Routine SetUp();
    void initialPosition(int32_t id);
    void initialContent();
    void updateXPosition(); // curve rule of a vertical list
    void updateYPosition(); // curve rule of a horizontal list
    void checkBoundaryX();
    void checkBoundaryY();
    void updateToNextContent();
    void updateToLastContent();
    void Restyle();
    void Paint(int sortingOrder, engine::Color color);
    int ListLength() const;
    int BoxCount() const;

    std::vector<engine::ComponentRef<engine::SpriteRenderer>> renderers; // own first, then the children's
};
