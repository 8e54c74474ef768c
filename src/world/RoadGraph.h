#pragma once
// Which places of a level the roads join up: the network of a level's roads, for checking that
// every goal (route point, marker, truck, bay) can be driven to from the start, and for anything
// that needs to know whether a point lies on a road.
#include <vector>

#include "world/Ground.h"

namespace velmorin::world {

class RoadGraph {
public:
    /// Two roads are joined where a point of one lies on the other or where their centre lines
    /// cross at the same height (a bridge over a road joins nothing).
    explicit RoadGraph(const std::vector<Road>& roads);

    /// The road whose surface holds `p` (within `slack` metres beyond its edge and 2 m of its
    /// height), or -1.
    int RoadAt(const Vec3& p, float slack = 0) const;
    /// Metres from `p` to the nearest road's surface on the ground plane (0 on a road); roads more
    /// than 2 m above or below `p` do not count. A large number when there is none.
    float DistanceToRoad(const Vec3& p) const;
    /// True when roads `a` and `b` are joined through the network.
    bool Joined(int a, int b) const;
    /// The group of joined roads that road `i` belongs to.
    int Group(int i) const;
    /// True when `to` lies within `slack` of a road joined to the road under `from`.
    bool Reachable(const Vec3& from, const Vec3& to, float slack = 0) const;
    int size() const { return static_cast<int>(roads_.size()); }

private:
    /// Distance on the ground from `p` to road `i`'s centre line, and the line's height there.
    float Near(int i, const Vec3& p, float* height) const;
    std::vector<Road> roads_;
    std::vector<int> group_;
};

}  // namespace velmorin::world
