// One box of the card carousel: it moves along the list's curve, wraps around
// at the ends, slides after a release and restyles itself by where it stands.
//
//   // On each box object (a child of the list's object) with a SpriteRenderer:
//   auto* box = boxObject->AddComponent<ListBox>();
//   box->listBoxID = 3;
//   box->lastListBox = box2;  box->nextListBox = box4;    // neighbours, cyclic
//
// Set-up: 0.1 game seconds after its start step the box copies the
// controller's layout (screens/list_position_ctrl.h), takes its place on the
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
// Lifetime: a scene component; it reads the controller through
// ListPositionCtrl::Instance() and the bank through ListBank::Instance().
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/sprite_renderer.h"

#include <cstdint>
#include <vector>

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
