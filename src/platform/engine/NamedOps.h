#pragma once
// Operations that data calls by name, with one numeric argument. A component lists them once:
//
//   const engine::NamedOps* Operations() const override {
//       static const engine::NamedOps ops = engine::NamedOps::Of<RoadBlock>(
//           {{"Touch", &RoadBlock::Touch}, {"Score", &RoadBlock::Score}});
//       return &ops;
//   }
//
// Operations may take a float or nothing (the argument is then ignored).
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class GameObject;

class NamedOps {
public:
    using Call = std::function<void(Component&, float)>;

    template <class T>
    struct Entry {
        std::string name;
        std::variant<void (T::*)(float), void (T::*)()> op;
        Entry(std::string n, void (T::*f)(float)) : name(std::move(n)), op(f) {}
        Entry(std::string n, void (T::*f)()) : name(std::move(n)), op(f) {}
    };

    template <class T>
    static NamedOps Of(std::initializer_list<Entry<T>> entries) {
        NamedOps ops;
        for (const auto& e : entries) {
            if (auto* withArg = std::get_if<void (T::*)(float)>(&e.op)) {
                auto f = *withArg;
                ops.entries_.push_back({e.name, [f](Component& c, float v) { (static_cast<T&>(c).*f)(v); }});
            } else {
                auto f = std::get<void (T::*)()>(e.op);
                ops.entries_.push_back({e.name, [f](Component& c, float) { (static_cast<T&>(c).*f)(); }});
            }
        }
        return ops;
    }

    /// Runs the named operation on `target`; false when this table has no such name.
    bool Invoke(Component& target, std::string_view name, float arg) const {
        for (const auto& e : entries_)
            if (e.name == name) {
                e.call(target, arg);
                return true;
            }
        return false;
    }
    bool Has(std::string_view name) const {
        for (const auto& e : entries_)
            if (e.name == name) return true;
        return false;
    }

private:
    struct Named {
        std::string name;
        Call call;
    };
    std::vector<Named> entries_;
};

/// Calls `name` on every enabled-or-not component of `object` that lists it, in component order.
/// Returns how many components ran it; logs a warning when none did.
int SendByName(GameObject& object, std::string_view name, float arg = 0);

/// Calls `name` on the first active object tagged `tag` (see SendByName). Logs one warning, naming
/// the tag and the operation, when no active object carries the tag; returns how many components ran.
int SendByTag(std::string_view tag, std::string_view name, float arg = 0);

}  // namespace engine
