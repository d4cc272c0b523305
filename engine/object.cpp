#include "engine/object.h"

#include "engine/component.h"
#include "engine/world.h"

#include <algorithm>

namespace engine {

Object* ObjectRef::Get() const {
    World* world = World::CurrentOrNull();
    return world ? world->Resolve(index, serial) : nullptr;
}

// --- Transform ---------------------------------------------------------------

namespace {
// A local point in the world of a pose: the one product a pose refresh and TransformPoint share.
Vec3 PointOf(const Transform::Pose& pose, bool unturned, Vec3 local) {
    return pose.position + Rotate(pose.rotation, unturned, pose.scale * local);
}
} // namespace

void Transform::Refresh() const {
    const Object* parent = owner.Parent();
    if (!parent) {
        world = {localPosition, localRotation, localScale};
        worldUnturned = localUnturned;
    } else {
        // The parent's TransformPoint, Rotation and LossyScale products, in that form.
        const Transform& above = parent->GetTransform();
        const Pose& p = above.WorldPose();
        world.position = PointOf(p, above.worldUnturned, localPosition);
        if (above.worldUnturned && localPlain) { // Compose's shortcut, on the kept flags
            world.rotation = localRotation;
            worldUnturned = localUnturned;
        } else {
            world.rotation = p.rotation * localRotation;
            worldUnturned = detail::OffIdentity(world.rotation) == 0;
        }
        world.scale = p.scale * localScale;
    }
    stale = false;
}

void Transform::MarkChildrenStale() {
    for (Object* child : owner.Children()) {
        child->GetTransform().MarkStale();
    }
}

// Adding a zero changes no finite coordinate but -0 (it becomes +0), and a
// zero divided by the parent's scale stays a zero unless the scale is 0 (the
// coordinate becomes 0) or NaN.
bool Transform::ZeroStepKeepsPlace() const {
    if ((detail::ZerosMatter(localPosition.x) | detail::ZerosMatter(localPosition.y) |
         detail::ZerosMatter(localPosition.z)) != 0) {
        return false;
    }
    const Object* parent = owner.Parent();
    if (!parent) {
        return true;
    }
    auto dividesAZero = [](float scale) { return scale != 0 && scale == scale; };
    const Vec3 s = parent->GetTransform().LossyScale();
    return dividesAZero(s.x) && dividesAZero(s.y) && dividesAZero(s.z);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const Pose& pose = WorldPose(); // refreshes worldUnturned too
    return PointOf(pose, worldUnturned, local);
}

namespace {
// An axis scaled to zero cannot be inverted; 0 stands in for the quotient so that no division by
// zero reaches a local pose.
float SafeDivide(float a, float b) {
    return b == 0 ? 0 : a / b;
}
} // namespace

void Transform::SetPosition(Vec3 worldPosition) {
    const Object* parent = owner.Parent();
    if (!parent) {
        SetLocalPosition(worldPosition);
        return;
    }
    const Transform& p = parent->GetTransform();
    // Undoes the parent's pose in reverse order. With an unrotated parent at x 1 and scale 2,
    // world x 5 becomes 4 here and local x 2 after the division.
    Vec3 unrotated = p.Rotation().Inverse() * (worldPosition - p.Position());
    Vec3 s = p.LossyScale();
    SetLocalPosition(
        {SafeDivide(unrotated.x, s.x), SafeDivide(unrotated.y, s.y), SafeDivide(unrotated.z, s.z)});
}

void Transform::SetRotation(Quat worldRotation) {
    const Object* parent = owner.Parent();
    // World rotation is parent times local, so the parent's inverse has to be multiplied on the
    // left.
    SetLocalRotation(parent ? parent->GetTransform().Rotation().Inverse() * worldRotation : worldRotation);
}

// --- Object --------------------------------------------------------------------

Object::Object(World& ownerWorld, std::string objectName, ObjectRef selfRef)
    : transform(*this), world(ownerWorld), self(selfRef), name(std::move(objectName)) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
    if (activeSelf == active) {
        return;
    }
    activeSelf = active;
    RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
}

void Object::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf;
    // Children depend on this object only through this flag, so when it is unchanged the whole
    // subtree can be skipped.
    if (now == activeInHierarchy) {
        return;
    }
    activeInHierarchy = now;
    if (now) {
        world.OnActivated(*this);
    } else {
        world.OnDeactivated(*this);
    }
    // Children copied: a handler may reparent while we walk. The copies share one
    // stack (each nested walk pushes after ours and pops back to where it began),
    // so a warm activation allocates nothing.
    static thread_local std::vector<Object*> snapshots;
    // Positions are kept as indices because a nested walk may grow the shared vector and move its
    // storage.
    const size_t begin = snapshots.size();
    snapshots.insert(snapshots.end(), children.begin(), children.end());
    const size_t end = snapshots.size();
    for (size_t i = begin; i < end; ++i) {
        Object* child = snapshots[i];
        // A child that a handler moved elsewhere had its flag refreshed by SetParent, so it is
        // skipped here.
        if (child->parent == this) {
            // Passes the member rather than now, since a handler may have switched this object
            // again during the walk.
            child->RefreshActiveInHierarchy(activeInHierarchy);
        }
    }
    snapshots.resize(begin);
}

void Object::SetParent(Object* newParent, bool keepWorld) {
    if (newParent == parent || newParent == this) {
        return;
    }
    // The world pose must be read before the parent changes; afterwards it would be worked out
    // from the new parent.
    Vec3 worldPosition = transform.Position();
    Quat worldRotation = transform.Rotation();
    Vec3 worldScale = transform.LossyScale();
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent = newParent;
    if (parent) {
        parent->children.push_back(this);
    }
    transform.MarkStale(); // the pose below a new parent is another one
    if (keepWorld) {
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
        Vec3 ps = parent ? parent->transform.LossyScale() : Vec3{1, 1, 1};
        transform.SetLocalScale(
            {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y), SafeDivide(worldScale.z, ps.z)});
    }
    // A root counts as having an active parent, so detaching from an inactive parent activates an
    // object whose own flag is set.
    RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
}

Object* Object::FindChild(const std::string& childName) const {
    for (Object* child : children) {
        if (child->name == childName) {
            return child;
        }
        if (Object* deeper = child->FindChild(childName)) {
            return deeper;
        }
    }
    return nullptr;
}

void Object::Attach(std::unique_ptr<Component> component, bool hasUpdate) {
    component->owner = this;
    component->hasUpdate = hasUpdate;
    // Taken before the move empties the pointer; the component itself keeps its address. The world
    // is told last, when owner, update flag and list entry are all in place.
    Component& c = *component;
    components.push_back(std::move(component));
    world.ComponentAttached(c);
}

} // namespace engine
