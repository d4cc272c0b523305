/*
 * Moves one carousel box and dresses it for the place where it stands. Start collects the
 * renderers and launches SetUp, which copies the list's layout after a delay and gives the box its
 * first position and content. From then on Update plays any slide through updatePosition, which
 * shifts the box along the list, puts it on the curve and wraps it at the ends; a wrap takes the
 * new content id from a neighbour. The box must not be moved before SetUp has run, because the
 * curve divides by the upper bound copied there.
 */
#include "screens/list_box.h"

#include "engine/color.h"
#include "engine/deterministic_math.h"
#include "engine/world.h"
#include "screens/list_bank.h"
#include "screens/shop_manager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;

// The card each box number shows: box b, card (b + 3) mod 6.
constexpr std::array<int32_t, 6> kCardOfBox{3, 4, 5, 0, 1, 2};

struct Zone {
    float scale;
    int sortingOrder;
    engine::Color color;
};

constexpr engine::Color kGrey{0.3f, 0.3f, 0.3f, 1};
constexpr Zone kFront{130, 12, {1, 1, 1, 1}};
constexpr Zone kFrontAbove{115, 11, kGrey};
constexpr Zone kMiddle{115, 10, kGrey};
constexpr Zone kBack{100, 9, kGrey};

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

void ListBox::Start() {
    t = &GetTransform();
    renderers.clear();
    // A box without its own renderer leaves an empty first entry, which Paint skips. The loop
    // below looks at direct children only, not deeper descendants.
    renderers.emplace_back(GetComponent<engine::SpriteRenderer>());
    for (engine::Object* child : GetObject().Children()) {
        if (auto* renderer = child->GetComponent<engine::SpriteRenderer>()) {
            renderers.emplace_back(renderer);
        }
    }
    StartRoutine(SetUp());
}

engine::Routine ListBox::SetUp() {
    co_await engine::WaitSeconds(kSetUpDelay);
    const CarouselList* ctrl = CarouselList::Current();
    // Without a list at this moment the box keeps its place and content id for good, as SetUp is
    // not tried again.
    if (!ctrl) {
        co_return;
    }
    _boxMaxPos = ctrl->_canvasMaxPos_L * ctrl->angularity;
    _unitPos = ctrl->_unitPos_L;
    _lowerBoundPos = ctrl->_lowerBoundPos_L;
    _upperBoundPos = ctrl->_upperBoundPos_L;
    _shiftBoundPos = ctrl->_shiftBoundPos_L;
    _positionAdjust = ctrl->positionAdjust;
    _originalLocalScale = t->LocalScale();
    // Placement comes after the copies because it needs the unit distance and the curve values.
    initialPosition(listBoxID);
    initialContent();
}

int ListBox::BoxCount() const {
    const CarouselList* ctrl = CarouselList::Current();
    return ctrl ? static_cast<int>(ctrl->listBoxes.size()) : 0;
}

int ListBox::ListLength() const {
    const ListBank* bank = ListBank::Instance();
    return bank ? bank->getListLength() : 0;
}

// Runs only from SetUp, straight after its check for a list, so the list is used here without
// another test.
void ListBox::initialPosition(int32_t id) {
    const CarouselList* ctrl = CarouselList::Current();
    const int n = BoxCount();
    const int h = n / 2;
    const bool even = n % 2 == 0;
    if (ctrl->direction == Direction::HORIZONTAL) {
        float x = _unitPos.x * static_cast<float>(id - h);
        if (even) {
            x -= _unitPos.x * 0.5f;
        }
        t->SetLocalPosition({x, 0, 0});
        updateYPosition();
    } else {
        // Box 0 is at the top. With six boxes h is 3 and the half unit is taken off, so box 0
        // stands at 2.5 units and box 5 at -2.5; with five, boxes 0 and 4 stand at 2 and -2.
        float y = _unitPos.y * static_cast<float>(h - id);
        if (even) {
            y -= _unitPos.y * 0.5f;
        }
        t->SetLocalPosition({0, y, 0});
        updateXPosition();
    }
}

// The box with id h gets content 0, later boxes count up from it and earlier ones count back from
// the end of the bank. With six boxes and six contents, boxes 0 to 5 get 3, 4, 5, 0, 1, 2.
void ListBox::initialContent() {
    const int length = ListLength();
    const int h = BoxCount() / 2;
    // An empty bank must leave here: the loop below would never end and the remainder would divide
    // by zero.
    if (length <= 0) {
        return;
    }
    int id = 0;
    if (listBoxID > h) {
        id = listBoxID - h;
    } else if (listBoxID < h) {
        id = length + (listBoxID - h);
    }
    // Needed when the bank is shorter than half the boxes: with two contents and h = 3, box 0
    // starts at -1 and becomes 1.
    while (id < 0) {
        id += length;
    }
    _contentID = id % length;
}

void ListBox::updateXPosition() {
    engine::Vec3 p = t->LocalPosition();
    // The cosine is 1 at the middle of the list and 0 at either end. With a positionAdjust of
    // -0.7, x runs from 0.3 of the amplitude in the middle to -0.7 of it at the ends.
    p.x = _boxMaxPos.x * (_positionAdjust + engine::Cos(p.y / _upperBoundPos.y * kHalfPi));
    t->SetLocalPosition(p);
}

void ListBox::updateYPosition() {
    engine::Vec3 p = t->LocalPosition();
    p.y = _boxMaxPos.y * (_positionAdjust + engine::Cos(p.x / _upperBoundPos.x * kHalfPi));
    t->SetLocalPosition(p);
}

void ListBox::updatePosition(engine::Vec3 delta) {
    const CarouselList* ctrl = CarouselList::Current();
    // `t` is null until Start has run, so an earlier move is dropped, as is one made without a
    // list.
    if (!ctrl || !t) {
        return;
    }
    engine::Vec3 p = t->LocalPosition();
    if (ctrl->direction == Direction::HORIZONTAL) {
        p.x += delta.x;
        t->SetLocalPosition(p);
        updateYPosition();
        checkBoundaryX();
    } else {
        p.y += delta.y;
        t->SetLocalPosition(p);
        updateXPosition();
        checkBoundaryY();
    }
}

void ListBox::checkBoundaryX() {
    engine::Vec3 p = t->LocalPosition();
    const float lo = _lowerBoundPos.x + _shiftBoundPos.x;
    const float hi = _upperBoundPos.x - _shiftBoundPos.x;
    if (p.x < lo) {
        // The overshoot past the limit is carried over, so spacing to the other boxes is kept.
        // With unit 1, ends at -3.5 and 3.5 and a shift of 0.3, the limit is -3.2 and a box at
        // -3.25 lands at 2.75, exactly 6 further on.
        p.x = _upperBoundPos.x - _unitPos.x + _shiftBoundPos.x - (lo - p.x);
        t->SetLocalPosition(p);
        updateToNextContent();
    } else if (p.x > hi) {
        p.x =
            (p.x - _upperBoundPos.x + _shiftBoundPos.x) + (_lowerBoundPos.x + _unitPos.x - _shiftBoundPos.x);
        t->SetLocalPosition(p);
        updateToLastContent();
    }
    // A wrap changes x after the curve was applied, so y has to be worked out again.
    updateYPosition();
}

void ListBox::checkBoundaryY() {
    engine::Vec3 p = t->LocalPosition();
    const float lo = _lowerBoundPos.y + _shiftBoundPos.y;
    const float hi = _upperBoundPos.y - _shiftBoundPos.y;
    if (p.y < lo) {
        p.y = _upperBoundPos.y - _unitPos.y + _shiftBoundPos.y - (lo - p.y);
        t->SetLocalPosition(p);
        // Ids grow downwards in a vertical list. A box that re-enters at the top stands before its
        // nextListBox and takes the content preceding it, the reverse of the horizontal case.
        updateToLastContent();
    } else if (p.y > hi) {
        p.y =
            (p.y - _upperBoundPos.y + _shiftBoundPos.y) + (_lowerBoundPos.y + _unitPos.y - _shiftBoundPos.y);
        t->SetLocalPosition(p);
        updateToNextContent();
    }
    updateXPosition();
}

void ListBox::updateToNextContent() {
    if (!lastListBox) {
        return;
    }
    // The id comes from the neighbour, not from the box's own old value, so neighbours stay
    // consecutive. After content 5 of a six-entry bank it returns to 0.
    _contentID = lastListBox->_contentID + 1;
    if (_contentID == ListLength()) {
        _contentID = 0;
    }
}

void ListBox::updateToLastContent() {
    if (!nextListBox) {
        return;
    }
    _contentID = nextListBox->_contentID - 1;
    if (_contentID < 0) {
        _contentID = ListLength() - 1;
    }
}

// Replaces any slide in progress instead of adding to it. Without a list the factor is 0, so the
// eased steps do not move the box.
void ListBox::setSlidingDistance(engine::Vec3 distance, int32_t frames) {
    const CarouselList* ctrl = CarouselList::Current();
    const float factor = ctrl ? Clamp01(ctrl->slidingFactor) : 0.0f;
    _keepSliding = true;
    _slidingFramesLeft = frames;
    _slidingDistanceLeft = distance;
    _slidingDistance = distance * factor;
}

void ListBox::unitMove(int32_t unit, bool up_right) {
    const CarouselList* ctrl = CarouselList::Current();
    if (!ctrl) {
        return;
    }
    engine::Vec2 d = _unitPos * static_cast<float>(unit);
    if (!up_right) {
        d = d * -1.0f;
    }
    if (ctrl->direction == Direction::HORIZONTAL) {
        setSlidingDistance({d.x, 0, 0}, ctrl->slidingFrames);
    } else {
        setSlidingDistance({0, d.y, 0}, ctrl->slidingFrames);
    }
}

void ListBox::Update() {
    CarouselList* ctrl = CarouselList::Current();
    if (!ctrl || !t) {
        return;
    }
    if (_keepSliding) {
        // Counting down before the test makes the last frame the closing one: 35 frames give 34
        // eased steps and then the ending below.
        --_slidingFramesLeft;
        if (_slidingFramesLeft <= 0) {
            // The slide ends; this frame does not restyle.
            _keepSliding = false;
            if (_needToAlignToCenter) {
                // The new slide is measured from where the box is now, so the old remainder is
                // dropped. This call sets _keepSliding again, which is why it was cleared first.
                setSlidingDistance(ctrl->findDeltaPositionToCenter(), ctrl->slidingFrames);
                _needToAlignToCenter = false;
            } else if (ctrl->alignToCenter || ctrl->controlByButton) {
                // The eased steps never cover the whole distance, so the remainder is added here
                // to land exactly. A freely dragged list skips this and rests where the easing
                // left it.
                updatePosition(_slidingDistanceLeft);
            }
            return;
        }
        updatePosition(_slidingDistance);
        _slidingDistanceLeft = _slidingDistanceLeft - _slidingDistance;
        // Each step is a share of what is left after the step just made. A distance of 10 with
        // factor 0.2 moves 2, then 1.6, then 1.28.
        _slidingDistance = _slidingDistanceLeft * Clamp01(ctrl->slidingFactor);
    }
    Restyle();
}

void ListBox::Restyle() {
    const engine::Vec3 p = t->LocalPosition();
    const Zone* zone = nullptr;
    if (p.x < kFrontMaxX && p.y <= kFrontMaxY) {
        // A box whose id has no entry in the table is still styled as the front one but leaves the
        // shop's card unchanged.
        if (listBoxID >= 0 && listBoxID < static_cast<int32_t>(kCardOfBox.size())) {
            if (ShopManager* shop = ShopManager::Instance()) {
                shop->idCardShow = kCardOfBox[static_cast<size_t>(listBoxID)];
            }
        }
        zone = &kFront;
    } else if (p.x < kFrontMaxX) {
        zone = &kFrontAbove;
    } else if (p.x <= kMiddleMaxX) {
        // The limits at -327 and -263 both belong to this zone, because the front tests are strict
        // and this one is not.
        zone = &kMiddle;
    } else if (p.x > kMiddleMaxX) {
        zone = &kBack;
    }
    if (!zone) {
        return; // not a number: no zone
    }
    t->SetLocalScale({zone->scale, zone->scale, zone->scale});
    Paint(zone->sortingOrder, zone->color);
}

void ListBox::Paint(int sortingOrder, engine::Color color) {
    for (const auto& renderer : renderers) {
        // An entry can be empty from the start or lose its renderer when a child object is
        // destroyed, so each is tested on every pass.
        if (renderer) {
            renderer->sortingOrder = sortingOrder;
            renderer->color = color;
        }
    }
}
