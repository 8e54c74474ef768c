#pragma once
// Base of every behaviour. The engine calls the lifecycle callbacks below at the moments the runtime
// contract gives (see docs/ARCHITECTURE.md). Overrides of the callbacks must be public: the engine
// only puts a component on its per-frame lists when its class overrides the callback.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>

#include "platform/engine/Handles.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;
class NamedOps;

/// Identity of a member operation, for cancelling and querying timed calls.
struct OpKey {
    const std::type_info* type = nullptr;
    unsigned char bytes[2 * sizeof(void*)] = {};
    bool operator==(const OpKey& o) const {
        return type == o.type && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0;
    }
    template <class T>
    static OpKey Of(void (T::*op)()) {
        static_assert(sizeof(op) <= sizeof(bytes));
        OpKey k;
        k.type = &typeid(op);
        std::memcpy(k.bytes, &op, sizeof(op));
        return k;
    }
};

using RoutineId = uint64_t;

// Aligned so the flags the frame loops test share a cache line with the object's vtable pointer:
// a per-frame callback then costs the engine no more memory traffic than a plain virtual call.
class alignas(32) Component : public Entity {
public:
    Component() = default;
    ~Component() override = default;

    // Lifecycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contacts, delivered while the object is active even if this component is disabled.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    /// A press on this object's collider.
    virtual void OnMouseDown() {}
    /// Operations that data may call by name (see NamedOps.h); none by default.
    virtual const NamedOps* Operations() const { return nullptr; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    bool CompareTag(std::string_view tag) const;
    uint64_t creationOrder() const { return order_; }
    template <class T>
    T* GetComponent() const;

    // Timed calls of a member operation, in game (scaled) time. They keep running while the component
    // is disabled or its object inactive, and die with the object.
    template <class T>
    void Invoke(void (T::*op)(), float delay) {
        ScheduleTimer(OpKey::Of(op), MakeCall(op), delay, -1.f);
    }
    template <class T>
    void InvokeRepeating(void (T::*op)(), float delay, float rate) {
        ScheduleTimer(OpKey::Of(op), MakeCall(op), delay, rate);
    }
    template <class T>
    void CancelInvoke(void (T::*op)()) {
        CancelTimers(&OpKeyStorage(OpKey::Of(op)));
    }
    void CancelInvoke() { CancelTimers(nullptr); }
    template <class T>
    bool IsInvoking(void (T::*op)()) const {
        return HasTimers(&OpKeyStorage(OpKey::Of(op)));
    }
    bool IsInvoking() const { return HasTimers(nullptr); }

    // Routines. They stop when the object is deactivated or destroyed, or when stopped here.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

private:
    friend class GameObject;
    friend class Engine;

    template <class T>
    static std::function<void(Component&)> MakeCall(void (T::*op)()) {
        return [op](Component& c) { (static_cast<T&>(c).*op)(); };
    }
    static const OpKey& OpKeyStorage(const OpKey& k) { return k; }
    void ScheduleTimer(const OpKey& key, std::function<void(Component&)> call, float delay, float rate);
    void CancelTimers(const OpKey* key);
    bool HasTimers(const OpKey* key) const;

    // The flags first: they sit right behind the vtable pointer (see the alignment above).
    bool ticking_ = false;    // live and started: receives per-frame callbacks
    uint8_t callbacks_ = 0;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool live_ = false;       // enabled, active in hierarchy and awake
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    GameObject* owner_ = nullptr;
    uint64_t order_ = 0;  // creation order across the run, for callback order
    int timerCount_ = 0;
    int routineCount_ = 0;
};

}  // namespace engine
