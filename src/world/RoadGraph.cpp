/*
 * Sorts a level's roads into groups that can be driven between and answers where a point stands
 * relative to them. The constructor copies the roads, tests each pair for a meeting and merges the
 * groups of those that meet. The queries then only read the roads and the finished group numbers.
 * Near does the measuring for all of it, in the ground plane, and hands back the line's height so
 * that callers can tell a bridge from the road beneath it.
 */
#include "world/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velmorin::world {

namespace {

constexpr float kHeightSlack = 2.f;  // metres between a point and the road surface it stands on

float Cross(float ax, float az, float bx, float bz) { return ax * bz - az * bx; }

// Where segments ab and cd cross on the ground: the share along ab, or -1.
float Crossing(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    // With ab from (0, 0) to (10, 0) and cd from (4, -5) to (4, 5), den is 100, t is 0.4 and u is
    // 0.5, so they cross 4 m along ab. Parallel or zero-length segments give a den near 0 and
    // count as not crossing.
    const float rx = b.x - a.x, rz = b.z - a.z, sx = d.x - c.x, sz = d.z - c.z;
    const float den = Cross(rx, rz, sx, sz);
    if (std::abs(den) < 1e-6f) return -1;
    const float t = Cross(c.x - a.x, c.z - a.z, sx, sz) / den;
    const float u = Cross(c.x - a.x, c.z - a.z, rx, rz) / den;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1 ? t : -1;
}

}  // namespace

// A road with fewer than two points has no stretch to measure, so it reports 1e9 metres and height
// 0 and fails the distance tests made on it.
float RoadGraph::Near(int i, const Vec3& p, float* height) const {
    const std::vector<Vec3>& pts = roads_[static_cast<size_t>(i)].points;
    float best = 1e9f, y = 0;
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        const Vec3 a = pts[k], b = pts[k + 1];
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float len2 = dx * dx + dz * dz;
        // The share is clamped so that a point past an end is measured to that end; two points on
        // the same spot would divide by zero and use the first instead.
        const float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.f, 1.f) : 0.f;
        const float d = std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
        const float h = a.y + (b.y - a.y) * t;
        // Of two stretches equally near (a bridge over a road), the one at the point's height.
        if (d < best - 1e-3f || (d < best + 1e-3f && std::abs(h - p.y) < std::abs(y - p.y))) best = d, y = h;
    }
    if (height) *height = y;
    return best;
}

RoadGraph::RoadGraph(const std::vector<Road>& roads) : roads_(roads), group_(roads.size()) {
    std::iota(group_.begin(), group_.end(), 0);
    const auto root = [&](int i) {
        while (group_[static_cast<size_t>(i)] != i) i = group_[static_cast<size_t>(i)];
        return i;
    };
    // Hanging one root under the other merges both whole groups, not just the two roads.
    const auto join = [&](int a, int b) { group_[static_cast<size_t>(root(a))] = root(b); };
    const int n = size();
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            bool met = false;
            // A point of one on the other's surface, at its height.
            for (int pass = 0; pass < 2 && !met; ++pass) {
                // Both directions are needed: a side road may end on the middle of a long road
                // whose own points are all far away.
                const int from = pass ? b : a, onto = pass ? a : b;
                for (const Vec3& p : roads_[static_cast<size_t>(from)].points) {
                    float y = 0;
                    if (Near(onto, p, &y) <= roads_[static_cast<size_t>(onto)].width * 0.5f &&
                        std::abs(y - p.y) <= kHeightSlack) {
                        met = true;
                        break;
                    }
                }
            }
            // Centre lines that cross at the same height.
            const auto& pa = roads_[static_cast<size_t>(a)].points;
            const auto& pb = roads_[static_cast<size_t>(b)].points;
            for (size_t i = 0; !met && i + 1 < pa.size(); ++i)
                for (size_t k = 0; !met && k + 1 < pb.size(); ++k) {
                    const float t = Crossing(pa[i], pa[i + 1], pb[k], pb[k + 1]);
                    if (t < 0) continue;
                    const Vec3 at = pa[i] + (pa[i + 1] - pa[i]) * t;
                    float y = 0;
                    Near(b, at, &y);
                    met = std::abs(y - at.y) <= kHeightSlack;
                }
            if (met) join(a, b);
        }
    // Flattening the chains lets Joined and Group compare one stored number per road.
    for (int i = 0; i < n; ++i) group_[static_cast<size_t>(i)] = root(i);
}

int RoadGraph::RoadAt(const Vec3& p, float slack) const {
    int best = -1;
    float bestEdge = 1e9f;
    for (int i = 0; i < size(); ++i) {
        float y = 0;
        // The edge value is negative on the road, so where roads overlap the one that holds the
        // point deepest inside its edge wins.
        const float edge = Near(i, p, &y) - roads_[static_cast<size_t>(i)].width * 0.5f;
        if (edge <= slack && std::abs(y - p.y) <= kHeightSlack && edge < bestEdge) best = i, bestEdge = edge;
    }
    return best;
}

float RoadGraph::DistanceToRoad(const Vec3& p) const {
    float best = 1e9f;
    for (int i = 0; i < size(); ++i) {
        float y = 0;
        const float edge = Near(i, p, &y) - roads_[static_cast<size_t>(i)].width * 0.5f;
        if (std::abs(y - p.y) <= kHeightSlack) best = std::min(best, std::max(0.f, edge));
    }
    return best;
}

bool RoadGraph::Joined(int a, int b) const {
    // The range test lets a -1 from RoadAt come in and simply give false.
    return a >= 0 && b >= 0 && a < size() && b < size() && group_[static_cast<size_t>(a)] == group_[static_cast<size_t>(b)];
}

int RoadGraph::Group(int i) const { return i >= 0 && i < size() ? group_[static_cast<size_t>(i)] : -1; }

bool RoadGraph::Reachable(const Vec3& from, const Vec3& to, float slack) const {
    const int a = RoadAt(from);
    if (a < 0) return false;
    for (int i = 0; i < size(); ++i) {
        // Every road of the group is tried, since the road nearest to the goal may belong to
        // another group. The slack applies to the goal only; the start must be on a surface.
        if (!Joined(a, i)) continue;
        float y = 0;
        const float edge = Near(i, to, &y) - roads_[static_cast<size_t>(i)].width * 0.5f;
        if (edge <= slack && std::abs(y - to.y) <= kHeightSlack) return true;
    }
    return false;
}

}  // namespace velmorin::world
