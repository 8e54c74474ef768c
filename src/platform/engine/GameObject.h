#pragma once
// Game objects: name, tag, layer, active flag, a transform in a hierarchy and ordered components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Tracked.h"

namespace engine {

class GameObject;

/// Position, rotation and scale relative to the parent, and the ordered children.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    /// Child by name, or a path of names separated by '/'. Inactive children count.
    Transform* Find(std::string_view path) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;

    Tracked<Vec3> localPosition{Vec3(0.f)};
    Tracked<Quat> localRotation{Quat(1.f, 0.f, 0.f, 0.f)};
    Tracked<Vec3> localScale{Vec3(1.f)};

    /// A system that mirrors transforms (the physics scenery) watches the ones it depends on: from
    /// then on a write to this transform's local values, or a new parent, puts it once on the
    /// engine's list of moved transforms (`Engine::MovedTransforms`), so the system needs to look
    /// at no other. A watch lasts for the transform's life.
    void Watch();
    bool watched() const { return localPosition.owner_ != nullptr; }

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(EulerDegrees(deg)); }
    Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation); }
    void SetLocalEulerAngles(const Vec3& deg) { localRotation = EulerDegrees(deg); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    Vec3 TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.f)); }
    Vec3 InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.f)); }
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vec3& delta, bool world = false);
    /// Rotates by Euler degrees about the local axes (or the world axes).
    void Rotate(const Vec3& deg, bool world = false);
    void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

    const std::vector<GameObject*>& children() const { return children_; }

private:
    friend class GameObject;
    friend class Engine;
    friend void detail::NoteTransformWrite(Transform* t);
    static constexpr uint32_t kNotMoved = UINT32_MAX;
    void NoteMoved();
    GameObject* owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    uint32_t movedSlot_ = kNotMoved;  // in the engine's list of moved transforms
};

// glm's compound operators would take a tracked value for a scalar (`v *= t.localScale`); these
// read it as the vector or rotation it is.
inline Vec3& operator+=(Vec3& a, const Tracked<Vec3>& b) { return a += b.value(); }
inline Vec3& operator-=(Vec3& a, const Tracked<Vec3>& b) { return a -= b.value(); }
inline Vec3& operator*=(Vec3& a, const Tracked<Vec3>& b) { return a *= b.value(); }
inline Vec3& operator/=(Vec3& a, const Tracked<Vec3>& b) { return a /= b.value(); }
inline Quat& operator*=(Quat& a, const Tracked<Quat>& b) { return a *= b.value(); }

namespace detail {
inline void NoteTransformWrite(Transform* t) {
    if (t->movedSlot_ == Transform::kNotMoved) t->NoteMoved();
}
}  // namespace detail

class GameObject final : public Entity {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    /// Layer 0 to 31; masks are bit sets (layer 9 is mask 512).
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    /// Keep this object's root across scene loads.
    void SurviveLoads();
    bool survivesLoads() const;
    uint64_t creationOrder() const { return order_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Calls `f(T&)` for what GetComponentsInChildren lists, in the same order, without building a
    /// list (`f` must not add or remove components or children).
    template <class T, class F>
    void ForEachComponentInChildren(F&& f, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    void AttachComponent(std::unique_ptr<Component> c, uint8_t callbacks);
    void PropagateActive(bool parentActive);

    Engine* engine_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t order_ = 0;
    size_t listIndex_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool survive_ = false;
    bool destroyQueued_ = false;
};

namespace detail {
enum Callback : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
// A callback counts as overridden when &T::X no longer names the base class's member.
template <class T>
constexpr uint8_t CallbackMask() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kLateUpdate;
    return m;
}
}  // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c), detail::CallbackMask<T>());
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (c->Alive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (c->Alive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* child : transform_.children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (GameObject* child : transform_.children_)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T, class F>
void GameObject::ForEachComponentInChildren(F&& f, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (c->Alive())
            if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
    for (GameObject* child : transform_.children_) child->ForEachComponentInChildren<T>(f, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->transform_.parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
