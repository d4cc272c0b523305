// Objects, their transforms and handles.
//
// An object has a name, a tag, a layer, its own active flag, a parent and
// ordered children, a transform and components. It is active in the scene when
// it and all its parents are. The world owns every object; game code keeps
// `ObjectRef` handles across frames (a handle of a destroyed object reads as
// empty) and raw `Object*` only within one frame.
//
//   ObjectRef boss = world.CreateObject("Boss");
//   boss->GetTransform().SetPosition({3, 0, 0});
//   boss->AddComponent<BossManager>();
//   boss->SetActive(false);            // ends the routines of its components
//
// Lifetime: Destroy() is deferred to the end of the frame; until then the
// object is still alive (and can still be found).
#pragma once

#include "engine/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Object;
class World;

namespace detail {
// One address per component class: a final class is found by comparing it.
template <class T> inline constexpr char kComponentKey = 0;
// The component's key; a template, so that Component need not be complete here.
template <class C> const void* KeyOf(const C& component) {
    return component.ComponentKey();
}
} // namespace detail

// A handle: slot index plus a serial number that no other object ever gets.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(uint32_t slotIndex, uint32_t objectSerial) : index(slotIndex), serial(objectSerial) {}

    // The object, or nullptr when it has been destroyed (or the handle is empty).
    [[nodiscard]] Object* Get() const;
    Object* operator->() const { return Get(); }
    Object& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
        return a.index == b.index && a.serial == b.serial;
    }
    uint32_t Serial() const { return serial; }
    uint32_t Index() const { return index; }

private:
    uint32_t index = UINT32_MAX;
    uint32_t serial = 0;
};

// Position, rotation and scale relative to the parent, with world-space views.
//
// The world pose (position, rotation and scale in the world) is cached: a
// write to a transform marks it and everything below it stale, and the next
// read works the pose out again from the parent's, with the same products as
// a walk up the parents would make, so the values read are the same to the bit.
// A stale transform's children are always stale too, so marking stops early.
class Transform {
public:
    explicit Transform(Object& ownerObject) : owner(ownerObject) {}

    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) {
        localPosition = p;
        MarkStale();
    }
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat q) {
        localRotation = q;
        localUnturned = detail::OffIdentity(q) == 0;
        localPlain =
            (detail::ZerosMatter(q.x) | detail::ZerosMatter(q.y) | detail::ZerosMatter(q.z) | detail::ZerosMatter(q.w)) ==
            0;
        MarkStale();
    }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) {
        localScale = s;
        MarkStale();
    }

    Vec3 Position() const { return WorldPose().position; }
    void SetPosition(Vec3 worldPosition);
    Quat Rotation() const { return WorldPose().rotation; }
    void SetRotation(Quat worldRotation);
    // Product of the scales up the parent chain (rotations ignored).
    Vec3 LossyScale() const { return WorldPose().scale; }
    // Moves along the object's own axes (a bullet flies along its local x).
    // Inline: every flying shot calls it every frame.
    inline void Translate(Vec3 localDelta);
    // Local point to world point.
    Vec3 TransformPoint(Vec3 local) const;
    Object& GetObject() const { return owner; }

    struct Pose {
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{1, 1, 1};
    };
    // Position, rotation and scale in the world, worked out at most once per change.
    const Pose& WorldPose() const {
        if (stale) {
            Refresh();
        }
        return world;
    }
    // True when the world rotation is exactly the identity (0, 0, 0, 1).
    bool WorldUnturned() const {
        WorldPose();
        return worldUnturned;
    }
    // True until the world pose is read after a change (for tests).
    bool IsStale() const { return stale; }

private:
    friend class Object;
    friend class World;
    // Marks this transform and every transform below it stale (inline: a
    // moving shot has no children to walk).
    inline void MarkStale();
    void MarkChildrenStale();
    // Whether a step of zeros leaves the local position's bits as they are.
    bool ZeroStepKeepsPlace() const;
    void Refresh() const;

    Object& owner;
    mutable bool stale = true;
    // Kept with the rotations for the identity shortcuts of every move and
    // pose refresh (see Rotate in math.h): the local rotation is exactly the
    // identity; it holds no -0 and nothing that is not finite; the world
    // rotation is exactly the identity (with the pose).
    bool localUnturned = true;
    bool localPlain = true;
    mutable bool worldUnturned = true;
    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale{1, 1, 1};
    mutable Pose world;
};

class alignas(64) Object {
public:
    Object(World& world, std::string name, ObjectRef self);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string newTag) { tag = std::move(newTag); }
    bool CompareTag(const std::string& t) const { return tag == t; }
    int Layer() const { return layer; }
    void SetLayer(int newLayer) { layer = newLayer; }

    [[nodiscard]] ObjectRef Handle() const { return self; }
    World& GetWorld() const { return world; }
    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    // Activation. Going inactive in the scene ends the routines of every
    // component below; going active again starts nothing by itself.
    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }

    // Hierarchy. SetParent keeps the world position when keepWorld is true.
    Object* Parent() const { return parent; }
    void SetParent(Object* newParent, bool keepWorld = true);
    const std::vector<Object*>& Children() const { return children; }
    size_t ChildCount() const { return children.size(); }
    Object* Child(size_t i) const { return i < children.size() ? children[i] : nullptr; }
    // First descendant (depth first) with that name, or nullptr.
    Object* FindChild(const std::string& childName) const;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), HasOwnUpdate<T>());
        return raw;
    }
    // A final class is found by its key, without a walk through the class
    // hierarchy; any other by a cast.
    template <class T> T* GetComponent() const {
        if constexpr (std::is_final_v<T>) {
            static_assert(std::is_same_v<decltype(&T::ComponentKey), const void* (T::*)() const>,
                          "a final component declares its key with BOSSFALL_COMPONENT");
            for (const auto& c : components) {
                if (detail::KeyOf(*c) == &detail::kComponentKey<T>) {
                    return static_cast<T*>(c.get());
                }
            }
        } else {
            for (const auto& c : components) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T> T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) {
            return t;
        }
        for (Object* child : children) {
            if (auto* t = child->GetComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Survives scene loads (only roots can).
    void KeepAcrossScenes() { keepAcrossScenes = true; }
    bool KeptAcrossScenes() const { return keepAcrossScenes; }
    bool IsDestroyPending() const { return destroyPending; }

private:
    friend class World;
    // False only when T keeps the component's empty frame update: the world then
    // never visits it in the update phase.
    template <class T> static constexpr bool HasOwnUpdate() {
        if constexpr (requires { &T::Update; }) {
            return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        } else {
            return true; // not visible from here: assume it has one
        }
    }
    void Attach(std::unique_ptr<Component> component, bool hasUpdate);
    void RefreshActiveInHierarchy(bool parentActive);

    // What every frame reads and writes (the transform, the parent, the flags,
    // the layer) comes first, so it shares the object's first two cache lines.
    Transform transform;
    Object* parent = nullptr;
    bool activeSelf = true;
    bool activeInHierarchy = false; // set when the world registers the object
    bool keepAcrossScenes = false;
    bool destroyPending = false;
    bool wakeQueued = false; // waits for the end of a template or scene build
    int layer = 0;
    std::vector<Object*> children;
    std::vector<std::unique_ptr<Component>> components;
    World& world;
    ObjectRef self;
    std::string name;
    std::string tag = "Untagged";
};

inline void Transform::MarkStale() {
    if (!stale) {
        stale = true;
        if (!owner.Children().empty()) {
            MarkChildrenStale();
        }
    }
}

// The same as SetPosition(Position() + Rotation() * localDelta), worked out in the
// parent's space: the parent's rotation cancels, so only its scale is needed.
// A step of zeros (an effect standing where it was shown) that leaves the
// place as it is, to the bit, is skipped, so the pose stays worked out.
inline void Transform::Translate(Vec3 localDelta) {
    const Vec3 step = Rotate(localRotation, localUnturned, localDelta);
    const bool zeroStep = ((detail::Bits(step.x) | detail::Bits(step.y) | detail::Bits(step.z)) << 1) == 0;
    const Object* parent = owner.Parent();
    const Vec3 s = parent ? parent->GetTransform().LossyScale() : Vec3{1, 1, 1};
    if (s.x == 1 && s.y == 1 && s.z == 1) { // the usual parent: a division by 1 changes nothing
        // Adding a zero changes no finite coordinate but -0 (it becomes +0).
        if (zeroStep && (detail::ZerosMatter(localPosition.x) | detail::ZerosMatter(localPosition.y) |
                         detail::ZerosMatter(localPosition.z)) == 0) {
            return;
        }
        SetLocalPosition(localPosition + step);
        return;
    }
    if (zeroStep && ZeroStepKeepsPlace()) {
        return;
    }
    auto along = [](float from, float by, float scale) { return scale == 0 ? 0 : from + by / scale; };
    SetLocalPosition({along(localPosition.x, step.x, s.x), along(localPosition.y, step.y, s.y),
                      along(localPosition.z, step.z, s.z)});
}

// Activates or deactivates the handle's object; an empty handle is left alone.
inline void SetActive(const ObjectRef& object, bool active) {
    if (Object* o = object.Get()) {
        o->SetActive(active);
    }
}

} // namespace engine
