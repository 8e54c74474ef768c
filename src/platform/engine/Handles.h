#pragma once
// Generation-checked handles: every object and component owns a slot; a handle to a freed slot or an
// older generation resolves to nothing. The table is process-wide so that a reference kept past the
// end of a run (or a scene) reads as empty instead of dangling.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Entity;

struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live slot
    constexpr bool operator==(const HandleId&) const = default;
};

class HandleTable {
public:
    static HandleId Allocate(Entity* target);
    static void Release(HandleId id);
    static Entity* Resolve(HandleId id) {
        if (id.index < slots_.size() && slots_[id.index].generation == id.generation) return slots_[id.index].target;
        return nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        Entity* target = nullptr;
        uint32_t generation = 1;
    };
    // Constant-initialised, so a lookup (every Ref, every tween) tests no guard for a first use.
    static inline constinit std::vector<Slot> slots_{};
    static std::vector<Slot>& Slots() { return slots_; }
    static std::vector<uint32_t>& FreeList() {
        static std::vector<uint32_t> free;
        return free;
    }
};

/// Base of everything a Ref can name.
class Entity {
public:
    Entity() : handle_(HandleTable::Allocate(this)) {}
    virtual ~Entity() { HandleTable::Release(handle_); }
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    HandleId Handle() const { return handle_; }
    /// False once destroyed (the memory may live on until the end of the frame).
    bool Alive() const { return alive_; }

private:
    friend class Engine;
    /// Frees the handle early so references read as empty before the memory goes.
    void Kill() {
        alive_ = false;
        HandleTable::Release(handle_);
        handle_ = {};
    }

    HandleId handle_;
    bool alive_ = true;
};

/// Weak reference to an object or component; empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Entity*>(target)->Handle() : HandleId{}) {}
    Ref(T& target) : id_(static_cast<const Entity&>(target).Handle()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    T* Get() const { return static_cast<T*>(HandleTable::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_ || (!Get() && !o.Get()); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    HandleId Id() const { return id_; }
    void Reset() { id_ = {}; }

private:
    HandleId id_;
};

}  // namespace engine
