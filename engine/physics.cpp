#include "engine/physics.h"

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

namespace {

struct WorldShape {
    bool circle;
    float cx, cy;
    float hx, hy;     // box half extents
    float cosA, sinA; // box orientation
    float r;          // circle radius
    float ex, ey;     // bounding half extents
};

// The world position, rotation and scale of a transform, from one walk up its
// parents (the same products as Transform::Position, Rotation and LossyScale).
void WorldPose(const Transform& t, Vec3& position, Quat& rotation, Vec3& scale) {
    const Object* parent = t.GetObject().Parent();
    if (!parent) {
        position = t.LocalPosition();
        rotation = t.LocalRotation();
        scale = t.LocalScale();
        return;
    }
    Vec3 parentPosition, parentScale;
    Quat parentRotation;
    WorldPose(parent->GetTransform(), parentPosition, parentRotation, parentScale);
    position = parentPosition + parentRotation * (parentScale * t.LocalPosition());
    rotation = parentRotation * t.LocalRotation();
    scale = parentScale * t.LocalScale();
}

WorldShape ShapeOf(const Collider2D& c) {
    Vec3 position, scale;
    Quat rotation;
    WorldPose(c.GetTransform(), position, rotation, scale);
    const bool offset = c.offset.x != 0 || c.offset.y != 0;
    const Vec3 center = offset ? position + rotation * (scale * Vec3{c.offset.x, c.offset.y, 0}) : position;
    WorldShape s{};
    s.cx = center.x;
    s.cy = center.y;
    if (c.shape == Collider2D::Shape::Circle) {
        s.circle = true;
        s.r = c.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        s.ex = s.ey = s.r;
        return s;
    }
    // The box turns with the rotated x axis on the screen plane (no axis there: unturned);
    // that axis is the first column of the rotation's matrix.
    const Quat& q = rotation;
    const Vec3 axis{1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 0};
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
    s.cosA = length > 0 ? axis.x / length : 1.0f;
    s.sinA = length > 0 ? axis.y / length : 0.0f;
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

// What the sweep reads of a collider before the exact test.
struct SweepEntry {
    float minX, maxX, minY, maxY;
    int layer;
    uint32_t index; // into the colliders and their shapes
};

bool SweepsBefore(const SweepEntry& a, const SweepEntry& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.minX < b.minX;
}

// Sorts by layer, then left edge. The entries come nearly sorted (in the last
// step's order), so an insertion sort does little more than one pass; input
// that is far from sorted goes to std::sort instead.
void SortSweep(std::vector<SweepEntry>& entries) {
    const size_t budget = 8 * entries.size() + 64;
    size_t moves = 0;
    for (size_t i = 1; i < entries.size(); ++i) {
        const SweepEntry e = entries[i];
        size_t j = i;
        for (; j > 0 && SweepsBefore(e, entries[j - 1]); --j) {
            entries[j] = entries[j - 1];
        }
        entries[j] = e;
        moves += i - j;
        if (moves > budget) {
            std::sort(entries.begin(), entries.end(), SweepsBefore);
            return;
        }
    }
}

} // namespace

Physics2D::Physics2D() {
    matrix.fill(0xFFFFFFFFu);
}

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

bool Physics2D::Overlaps(const Collider2D& a, const Collider2D& b) {
    return ShapesOverlap(ShapeOf(a), ShapeOf(b));
}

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
    // The sweep holds only what the pair test reads before the exact one, sorted
    // by layer and then by left edge, so that only groups of layers that may touch
    // are swept against each other; the shapes stay in collider order. Both are
    // kept between steps, so a warm step allocates nothing.
    static thread_local std::vector<SweepEntry> entries;
    static thread_local std::vector<WorldShape> shapes;
    entries.clear();
    shapes.clear();
    for (size_t i = 0; i < colliders.size(); ++i) {
        const WorldShape s = ShapeOf(*colliders[i]);
        shapes.push_back(s);
        const int layer = colliders[i]->GetObject().Layer();
        if (layer >= 0 && layer < kLayerCount) { // another layer touches nothing
            entries.push_back(
                {s.cx - s.ex, s.cx + s.ex, s.cy - s.ey, s.cy + s.ey, layer, static_cast<uint32_t>(i)});
        }
    }
    SortSweep(entries);
    // The layers present, each with its run [first, last) of the sweep.
    struct Group {
        int layer;
        size_t first, last;
    };
    std::array<Group, kLayerCount> groups{};
    size_t groupCount = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (groupCount == 0 || groups[groupCount - 1].layer != entries[i].layer) {
            groups[groupCount++] = {entries[i].layer, i, i};
        }
        groups[groupCount - 1].last = i + 1;
    }

    current.clear();
    // a.minX <= b.minX <= a.maxX: the pair overlaps on x; the rest is tested here.
    auto consider = [&](const SweepEntry& a, const SweepEntry& b) {
        if (b.minY > a.maxY || b.maxY < a.minY) {
            return;
        }
        const Collider2D* ca = colliders[a.index];
        const Collider2D* cb = colliders[b.index];
        if (&ca->GetObject() == &cb->GetObject() || !ShapesOverlap(shapes[a.index], shapes[b.index])) {
            return;
        }
        current.push_back({std::min(ca->contactId, cb->contactId), std::max(ca->contactId, cb->contactId)});
    };
    for (size_t g = 0; g < groupCount; ++g) {
        const Group& ga = groups[g];
        if (LayersCollide(ga.layer, ga.layer)) {
            for (size_t i = ga.first; i < ga.last; ++i) {
                for (size_t j = i + 1; j < ga.last && entries[j].minX <= entries[i].maxX; ++j) {
                    consider(entries[i], entries[j]);
                }
            }
        }
        for (size_t h = g + 1; h < groupCount; ++h) {
            const Group& gb = groups[h];
            if (!LayersCollide(ga.layer, gb.layer)) {
                continue;
            }
            // Both runs in order of left edge: the one that begins first looks
            // ahead in the other run, so every overlapping pair is seen once.
            size_t i = ga.first, j = gb.first;
            while (i < ga.last && j < gb.last) {
                if (entries[i].minX <= entries[j].minX) {
                    for (size_t k = j; k < gb.last && entries[k].minX <= entries[i].maxX; ++k) {
                        consider(entries[i], entries[k]);
                    }
                    ++i;
                } else {
                    for (size_t k = i; k < ga.last && entries[k].minX <= entries[j].maxX; ++k) {
                        consider(entries[j], entries[k]);
                    }
                    ++j;
                }
            }
        }
    }
    std::sort(current.begin(), current.end());

    // The colliders take the sweep's order, so the next step's sweep starts
    // nearly sorted (objects move little between frames).
    static thread_local std::vector<Collider2D*> ordered;
    ordered.clear();
    for (const SweepEntry& e : entries) {
        ordered.push_back(colliders[e.index]);
    }
    for (Collider2D* c : colliders) {
        const int layer = c->GetObject().Layer();
        if (layer < 0 || layer >= kLayerCount) {
            ordered.push_back(c);
        }
    }
    std::copy(ordered.begin(), ordered.end(), colliders.begin());

    begun.clear();
    for (size_t i = 0, n = current.size(); i < n; ++i) {
        if (std::binary_search(touching.begin(), touching.end(), current[i])) {
            continue;
        }
        // Find both colliders again by id.
        ObjectRef first, second;
        for (const Collider2D* c : colliders) {
            if (c->contactId == current[i].a) {
                first = c->ObjectHandle();
            } else if (c->contactId == current[i].b) {
                second = c->ObjectHandle();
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
