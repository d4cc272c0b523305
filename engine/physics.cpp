#include "engine/physics.h"

#include "engine/deterministic_math.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Collider2D::OnEnable() {
    GetWorld().Physics().Register(this);
}

void Collider2D::OnDisable() {
    GetWorld().Physics().Unregister(this);
}

namespace detail {

struct WorldShape {
    // Read by every pair the grid finds, so the pair test never goes back to the collider.
    const Object* object;
    uint32_t contactId;
    bool circle;
    float cx, cy;
    float hx, hy;     // box half extents
    float cosA, sinA; // box orientation
    float r;          // circle radius
    float ex, ey;     // bounding half extents
};

} // namespace detail

namespace {

using detail::WorldShape;

void ShapeOf(const Collider2D& c, WorldShape& s) {
    const Transform::Pose& pose = c.GetTransform().WorldPose();
    const Vec3& position = pose.position;
    const Vec3& scale = pose.scale;
    const bool offset = c.offset.x != 0 || c.offset.y != 0;
    const Vec3 center =
        offset ? position + pose.rotation * (scale * Vec3{c.offset.x, c.offset.y, 0}) : position;
    s.cx = center.x;
    s.cy = center.y;
    if (c.shape == Collider2D::Shape::Circle) {
        s.circle = true;
        s.r = c.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        s.ex = s.ey = s.r;
        s.hx = s.hy = s.cosA = s.sinA = 0;
        return;
    }
    // The box turns with the rotated x axis on the screen plane (no axis there: unturned);
    // that axis is the first column of the rotation's matrix.
    if (c.GetTransform().WorldUnturned()) { // what the products below give for (0, 0, 0, 1)
        s.cosA = 1;
        s.sinA = 0;
    } else {
        const Quat& q = pose.rotation;
        const Vec3 axis{1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 0};
        const float lengthSquared = axis.x * axis.x + axis.y * axis.y;
        if (lengthSquared == 1) { // a half turn: the root and the divisions change nothing
            s.cosA = axis.x;
            s.sinA = axis.y;
        } else {
            const float length = Sqrt(lengthSquared);
            s.cosA = length > 0 ? axis.x / length : 1.0f;
            s.sinA = length > 0 ? axis.y / length : 0.0f;
        }
    }
    s.circle = false;
    s.r = 0;
    s.hx = c.size.x * 0.5f * std::fabs(scale.x);
    s.hy = c.size.y * 0.5f * std::fabs(scale.y);
    s.ex = std::fabs(s.cosA) * s.hx + std::fabs(s.sinA) * s.hy;
    s.ey = std::fabs(s.sinA) * s.hx + std::fabs(s.cosA) * s.hy;
}

WorldShape ShapeOf(const Collider2D& c) {
    WorldShape s{};
    ShapeOf(c, s);
    return s;
}

bool CircleCircle(const WorldShape& a, const WorldShape& b) {
    float dx = a.cx - b.cx, dy = a.cy - b.cy, r = a.r + b.r;
    return dx * dx + dy * dy <= r * r;
}

bool CircleBox(const WorldShape& c, const WorldShape& box) {
    float dx = c.cx - box.cx, dy = c.cy - box.cy;
    float lx = dx * box.cosA + dy * box.sinA; // into the box's frame
    float ly = -dx * box.sinA + dy * box.cosA;
    // Clamping gives the box point nearest to the circle's center. A center inside the box is its
    // own nearest point, so the distance is 0 and the shapes overlap.
    float qx = std::clamp(lx, -box.hx, box.hx), qy = std::clamp(ly, -box.hy, box.hy);
    float ox = lx - qx, oy = ly - qy;
    return ox * ox + oy * oy <= c.r * c.r;
}

// Separating axis test of two oriented boxes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    const float axes[4][2] = {{a.cosA, a.sinA}, {-a.sinA, a.cosA}, {b.cosA, b.sinA}, {-b.sinA, b.cosA}};
    float dx = b.cx - a.cx, dy = b.cy - a.cy;
    for (const auto& axis : axes) {
        float ax = axis[0], ay = axis[1];
        float ra = a.hx * std::fabs(a.cosA * ax + a.sinA * ay) + a.hy * std::fabs(-a.sinA * ax + a.cosA * ay);
        float rb = b.hx * std::fabs(b.cosA * ax + b.sinA * ay) + b.hy * std::fabs(-b.sinA * ax + b.cosA * ay);
        // The strict comparison counts touching edges as overlap, as the circle tests do: unturned
        // unit boxes 1 apart give 1 > 0.5 + 0.5, which is false, so this axis does not separate
        // them.
        if (std::fabs(dx * ax + dy * ay) > ra + rb) {
            return false;
        }
    }
    return true;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.circle && b.circle) {
        return CircleCircle(a, b);
    }
    if (a.circle) {
        return CircleBox(a, b);
    }
    if (b.circle) {
        return CircleBox(b, a);
    }
    return BoxBox(a, b);
}

} // namespace

Physics2D::Physics2D() {
    matrix.fill(0xFFFFFFFFu);
}

Physics2D::~Physics2D() = default;

void Physics2D::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerB < 0 || layerA >= kLayerCount || layerB >= kLayerCount) {
        return;
    }
    // Both rows are written so the matrix stays symmetric and the order of the two layers never
    // matters.
    uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (collide) {
        matrix[layerA] |= bitB;
        matrix[layerB] |= bitA;
    } else {
        matrix[layerA] &= ~bitB;
        matrix[layerB] &= ~bitA;
    }
}

bool Physics2D::LayersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerB < 0 || layerA >= kLayerCount || layerB >= kLayerCount) {
        return false;
    }
    return (matrix[layerA] >> layerB) & 1u;
}

// Pure geometry: neither the layers nor whether the colliders are enabled is looked at.
bool Physics2D::Overlaps(const Collider2D& a, const Collider2D& b) {
    return ShapesOverlap(ShapeOf(a), ShapeOf(b));
}

void Physics2D::Register(Collider2D* collider) {
    // A new id on each call makes old pairs of this collider unrecognizable, so an overlap that
    // outlasts a disable and enable begins again as a new contact.
    collider->contactId = nextContactId++;
    // After the counter wraps, 0 is skipped because it marks a collider that is not registered.
    if (nextContactId == 0) {
        nextContactId = 1;
    }
    if (collider->slot == Collider2D::kNotRegistered) {
        collider->slot = static_cast<uint32_t>(colliders.size());
        colliders.push_back(collider);
    }
}

void Physics2D::Unregister(Collider2D* collider) {
    const uint32_t slot = collider->slot;
    if (slot != Collider2D::kNotRegistered) {
        // Removes in constant time by moving the last collider into the gap, so list order is not
        // kept. When the collider is itself the last, its slot is first rewritten here, which is
        // why kNotRegistered must be set afterwards.
        Collider2D* last = colliders.back();
        colliders[slot] = last;
        last->slot = slot;
        colliders.pop_back();
        collider->slot = Collider2D::kNotRegistered;
    }
    collider->contactId = 0; // its pairs can never match again
}

void Physics2D::Step() {
    // Every collider's shape in world space, and the bounding box of each one on
    // a layer (another layer touches nothing). Kept between steps: a warm step
    // allocates nothing.
    // Reads ahead: the colliders and their objects lie all over the heap.
    constexpr size_t kAhead = 8;
    const size_t count = colliders.size();
    detail::MakeRoom(shapes, count);
    detail::MakeRoom(boxes, count);
    detail::MakeRoom(boxCollider, count);
    shapes.resize(count);
    boxes.resize(count);
    boxCollider.resize(count);
    size_t boxCount = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const char* far = reinterpret_cast<const char*>(colliders[i + kAhead]);
            __builtin_prefetch(far);
            __builtin_prefetch(far + 64);
        }
        if (i + kAhead / 2 < count) {
            const char* near = reinterpret_cast<const char*>(&colliders[i + kAhead / 2]->GetObject());
            __builtin_prefetch(near);
            __builtin_prefetch(near + 64);
        }
        const Collider2D& c = *colliders[i];
        WorldShape& s = shapes[i];
        ShapeOf(c, s);
        s.object = &c.GetObject();
        s.contactId = c.contactId;
        const int layer = s.object->Layer();
        if (layer >= 0 && layer < kLayerCount) {
            boxes[boxCount] = {s.cx - s.ex, s.cy - s.ey, s.cx + s.ex, s.cy + s.ey, layer};
            boxCollider[boxCount] = static_cast<uint32_t>(i);
            ++boxCount;
        }
    }
    boxes.resize(boxCount);
    grid.Build(boxes, matrix);

    current.clear();
    grid.ForEachOverlap([this](uint32_t boxA, uint32_t boxB) {
        const uint32_t ia = boxCollider[boxA], ib = boxCollider[boxB];
        const WorldShape& a = shapes[ia];
        const WorldShape& b = shapes[ib];
        if (a.object == b.object || !ShapesOverlap(a, b)) {
            return;
        }
        if (a.contactId < b.contactId) {
            current.push_back({KeyOf(a.contactId, b.contactId), ia, ib});
        } else {
            current.push_back({KeyOf(b.contactId, a.contactId), ib, ia});
        }
    });
    // Contacts begin in the order of their contact ids, whatever order the grid found them in.
    std::sort(current.begin(), current.end(), [](const Found& x, const Found& y) { return x.ids < y.ids; });

    begun.clear();
    previous.swap(touching);
    touching.clear();
    size_t old = 0;
    for (const Found& f : current) {
        touching.push_back(f.ids);
        while (old < previous.size() && previous[old] < f.ids) {
            ++old;
        }
        if (old < previous.size() && previous[old] == f.ids) {
            continue; // still touching
        }
        begun.emplace_back(colliders[f.first]->ObjectHandle(), colliders[f.second]->ObjectHandle());
    }

    // Every contact found this step is delivered, even when an earlier handler
    // has since deactivated one side; destroyed objects are skipped.
    for (size_t i = 0; i < begun.size(); ++i) {
        Object* a = begun[i].first.Get();
        Object* b = begun[i].second.Get();
        if (!a || !b) {
            continue;
        }
        for (size_t k = 0; k < a->Components().size(); ++k) {
            a->Components()[k]->OnTriggerEnter2D(*b);
        }
        for (size_t k = 0; k < b->Components().size(); ++k) {
            b->Components()[k]->OnTriggerEnter2D(*a);
        }
    }
}

} // namespace engine
