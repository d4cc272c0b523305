#include "engine/physics.h"

#include "engine/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Collider2D::OnEnable() { GetWorld().Physics().Register(this); }

void Collider2D::OnDisable() { GetWorld().Physics().Unregister(this); }

namespace {

struct WorldShape {
    bool circle;
    float cx, cy;
    float hx, hy;     // box half extents
    float cosA, sinA; // box orientation
    float r;          // circle radius
    float ex, ey;     // bounding half extents
};

WorldShape ShapeOf(const Collider2D& c) {
    const Transform& t = c.GetTransform();
    Vec3 center = t.TransformPoint({c.offset.x, c.offset.y, 0});
    Vec3 scale = t.LossyScale();
    WorldShape s{};
    s.cx = center.x;
    s.cy = center.y;
    if (c.shape == Collider2D::Shape::Circle) {
        s.circle = true;
        s.r = c.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        s.ex = s.ey = s.r;
        return s;
    }
    float angle = t.Rotation().ScreenAngle() * kDegToRad;
    s.cosA = std::cos(angle);
    s.sinA = std::sin(angle);
    s.hx = c.size.x * 0.5f * std::fabs(scale.x);
    s.hy = c.size.y * 0.5f * std::fabs(scale.y);
    s.ex = std::fabs(s.cosA) * s.hx + std::fabs(s.sinA) * s.hy;
    s.ey = std::fabs(s.sinA) * s.hx + std::fabs(s.cosA) * s.hy;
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

Physics2D::Physics2D() { matrix.fill(0xFFFFFFFFu); }

void Physics2D::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerB < 0 || layerA >= kLayerCount || layerB >= kLayerCount) {
        return;
    }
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

bool Physics2D::Overlaps(const Collider2D& a, const Collider2D& b) { return ShapesOverlap(ShapeOf(a), ShapeOf(b)); }

void Physics2D::Register(Collider2D* collider) {
    collider->contactId = nextContactId++;
    if (nextContactId == 0) {
        nextContactId = 1;
    }
    if (std::find(colliders.begin(), colliders.end(), collider) == colliders.end()) {
        colliders.push_back(collider);
    }
}

void Physics2D::Unregister(Collider2D* collider) {
    auto it = std::find(colliders.begin(), colliders.end(), collider);
    if (it != colliders.end()) {
        *it = colliders.back();
        colliders.pop_back();
    }
    collider->contactId = 0; // its pairs can never match again
}

void Physics2D::Step() {
    struct Entry {
        float minX, maxX, minY, maxY;
        Collider2D* collider;
        WorldShape shape;
    };
    static thread_local std::vector<Entry> entries;
    entries.clear();
    for (Collider2D* c : colliders) {
        WorldShape s = ShapeOf(*c);
        entries.push_back({s.cx - s.ex, s.cx + s.ex, s.cy - s.ey, s.cy + s.ey, c, s});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.minX < b.minX; });

    current.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& a = entries[i];
        int layerA = a.collider->GetObject().Layer();
        for (size_t j = i + 1; j < entries.size() && entries[j].minX <= a.maxX; ++j) {
            const Entry& b = entries[j];
            if (b.minY > a.maxY || b.maxY < a.minY) {
                continue;
            }
            if (&a.collider->GetObject() == &b.collider->GetObject()) {
                continue;
            }
            if (!LayersCollide(layerA, b.collider->GetObject().Layer()) || !ShapesOverlap(a.shape, b.shape)) {
                continue;
            }
            uint32_t ia = a.collider->contactId, ib = b.collider->contactId;
            current.push_back({std::min(ia, ib), std::max(ia, ib)});
        }
    }
    std::sort(current.begin(), current.end());

    begun.clear();
    for (size_t i = 0, n = current.size(); i < n; ++i) {
        if (std::binary_search(touching.begin(), touching.end(), current[i])) {
            continue;
        }
        // Find both colliders again by id (the entries are sorted by x, not id).
        ObjectRef first, second;
        for (const Entry& e : entries) {
            if (e.collider->contactId == current[i].a) {
                first = e.collider->ObjectHandle();
            } else if (e.collider->contactId == current[i].b) {
                second = e.collider->ObjectHandle();
            }
        }
        begun.emplace_back(first, second);
    }
    touching.swap(current);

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
