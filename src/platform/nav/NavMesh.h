#pragma once
// Walkable ground for people on foot: a navigation mesh baked from the shapes of a place (ground
// and boxes standing on it) with Recast, and paths over it found with Detour. A person of the given
// radius and height walks on it; it keeps clear of walls, crates and containers by that radius.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace nav {

/// What the mesh is built for.
struct BuildSettings {
    /// Metres per cell across and per step upwards of the voxel grid the shapes are laid on.
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    /// The person: radius, height and the highest step it walks up.
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float maxClimb = 0.4f;
    /// Degrees of the steepest walkable slope.
    float maxSlope = 40.f;
};

/// Triangles of the place, wound either way (Recast checks their slope, not their side).
struct Geometry {
    std::vector<engine::Vec3> vertices;
    std::vector<int> triangles;  // three vertex indexes each

    /// A flat floor at height `y` from `min` to `max` (x and z).
    void AddFloor(const engine::Vec2& min, const engine::Vec2& max, float y);
    /// A box of `size` around `center`, turned by `yawDegrees` about the vertical.
    void AddBox(const engine::Vec3& center, const engine::Vec3& size, float yawDegrees = 0);
    bool empty() const { return triangles.empty(); }
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Bakes `geometry`; null, with the reason in `error`, when nothing walkable comes of it.
    static std::shared_ptr<NavMesh> Build(const Geometry& geometry, const BuildSettings& settings = {},
                                          std::string* error = nullptr);

    /// The corners of the way from `from` to `to` on the mesh, both ends included. False (and
    /// `corners` empty) when either end is off the mesh or no way joins them, as for a goal shut
    /// in by walls.
    bool FindPath(const engine::Vec3& from, const engine::Vec3& to, std::vector<engine::Vec3>& corners) const;
    /// The point of the mesh nearest to `p` within `reach` metres across (and 2 m up or down).
    bool Nearest(const engine::Vec3& p, engine::Vec3& onMesh, float reach = 2.f) const;
    /// True when a person can walk straight from `from` to `to` without leaving the mesh.
    bool StraightWalk(const engine::Vec3& from, const engine::Vec3& to) const;
    /// Number of polygons (0 would be an empty mesh, which Build never returns).
    int polygonCount() const;
    const BuildSettings& settings() const { return settings_; }

private:
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl, const BuildSettings& settings);
    std::unique_ptr<Impl> impl_;
    BuildSettings settings_;
};

}  // namespace nav
