#pragma once
// A mode's prefabs by the type names its level table uses ("house", "tree", "ramp", ...): one list
// that the level reader checks a prop's type against and that the scene builder builds from, so a
// name can never be readable but unbuildable, or the other way round.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace velmorin::world {

/// One prop of a level table: its type name and where it stands.
struct PropSpot {
    std::string type;
    engine::Vec3 position{0.f};
    float yaw = 0;
};

/// The type names alone: what a level reader needs.
class PrefabNames {
public:
    virtual ~PrefabNames() = default;
    virtual bool Has(std::string_view type) const = 0;
    virtual std::vector<std::string> Names() const = 0;
};

/// `Site` is what a mode's builders get besides the prop: its engine, the level being built and
/// whatever shared parts the mode's prefabs hook into.
template <class Site>
class PrefabRegistry final : public PrefabNames {
public:
    /// Builds prop number `n` of the level.
    using Builder = std::function<void(Site&, const PropSpot&, int n)>;

    PrefabRegistry(std::initializer_list<std::pair<std::string_view, Builder>> entries) {
        for (const auto& [name, build] : entries) Add(name, build);
    }
    /// Adds or replaces the builder of `type`.
    void Add(std::string_view type, Builder build) {
        for (auto& entry : entries_)
            if (entry.first == type) {
                entry.second = std::move(build);
                return;
            }
        entries_.emplace_back(std::string(type), std::move(build));
    }
    bool Has(std::string_view type) const override { return Find(type) != nullptr; }
    std::vector<std::string> Names() const override {
        std::vector<std::string> names;
        for (const auto& entry : entries_) names.push_back(entry.first);
        return names;
    }
    /// Builds `spot` through its type's builder; false (and nothing built) for an unknown type.
    bool Build(Site& site, const PropSpot& spot, int n) const {
        const Builder* build = Find(spot.type);
        if (!build) return false;
        (*build)(site, spot, n);
        return true;
    }

private:
    const Builder* Find(std::string_view type) const {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const auto& entry) { return entry.first == type; });
        return it == entries_.end() ? nullptr : &it->second;
    }
    std::vector<std::pair<std::string, Builder>> entries_;
};

}  // namespace velmorin::world
