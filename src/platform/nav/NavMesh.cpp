/*
 * Turns raw triangles into a walkable polygon mesh with Recast, then answers point, path and
 * straight-line questions on it with Detour. Geometry gathers the triangles; Build checks them,
 * voxelises them, shapes polygons and hands one finished tile to a NavMesh, so a mesh that exists
 * is ready to search. The queries first snap their start to a nearby polygon and give up when
 * there is none. They share one dtNavMeshQuery, whose search nodes are rewritten even by const
 * methods, so two threads must not query the same mesh at once.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nav {

using engine::Vec3;

// `min.y` and `max.y` are z here. `min` must be the lower corner on both axes: swapping just one
// turns the winding over, and the floor then faces down and is not marked walkable.
void Geometry::AddFloor(const engine::Vec2& min, const engine::Vec2& max, float y) {
    const int base = int(vertices.size());
    vertices.push_back({min.x, y, min.y});
    vertices.push_back({max.x, y, min.y});
    vertices.push_back({max.x, y, max.y});
    vertices.push_back({min.x, y, max.y});
    // Counter-clockwise seen from above, as Recast reads an upward face.
    for (int i : {0, 2, 1, 0, 3, 2}) triangles.push_back(base + i);
}

// The bits of a corner's index pick its side: 1 for right, 2 for up, 4 for forward, so corner 5 is
// right, bottom, forward. kFaces relies on that numbering. A yaw of 90 turns right to (0, 0, -1)
// and forward to (1, 0, 0).
void Geometry::AddBox(const Vec3& center, const Vec3& size, float yawDegrees) {
    const int base = int(vertices.size());
    const float a = yawDegrees * engine::kDeg2Rad;
    const Vec3 right(std::cos(a), 0, -std::sin(a)), forward(std::sin(a), 0, std::cos(a));
    const Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const float sx = (i & 1) ? 1.f : -1.f, sy = (i & 2) ? 1.f : -1.f, sz = (i & 4) ? 1.f : -1.f;
        vertices.push_back(center + right * (sx * h.x) + Vec3(0, sy * h.y, 0) + forward * (sz * h.z));
    }
    // Six faces, two triangles each; Recast only needs them solid, so both windings serve.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : kFaces)
        for (int i : {f[0], f[2], f[1], f[0], f[3], f[2]}) triangles.push_back(base + i);
}

// Keeps the Detour types out of the header. The query points into the mesh, so it is freed first;
// either may still be null when Build gives up halfway.
struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polygons = 0;
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

namespace {

// Build puts this flag on each polygon and the filter asks for it; a polygon with no flags would
// be passed over by the searches.
constexpr unsigned short kWalkFlag = 1;
// Longest corridor of polygons a search can return. A longer one is cut off before the goal's
// polygon, which FindPath reports as no way.
constexpr int kMaxPolys = 512;
constexpr int kMaxCorners = 128;

// Recast's working data, each freed when the build is done.
struct Work {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* poly = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~Work() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

NavMesh::NavMesh(std::unique_ptr<Impl> impl, const BuildSettings& settings)
    : impl_(std::move(impl)), settings_(settings) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
NavMesh::~NavMesh() = default;

std::shared_ptr<NavMesh> NavMesh::Build(const Geometry& g, const BuildSettings& s, std::string* error) {
    const auto fail = [&](const std::string& why) {
        Fail(error, why);
        return std::shared_ptr<NavMesh>();
    };
    if (g.empty()) return fail("no ground to walk on");
    // Written as a negated "all in range", so a NaN size fails as well.
    if (!(s.cellSize > 0.01f && s.cellHeight > 0.01f && s.agentRadius >= 0 && s.agentHeight > 0))
        return fail("cell or person sizes out of range");
    const int nv = int(g.vertices.size()), nt = int(g.triangles.size() / 3);
    for (int i : g.triangles)
        if (i < 0 || i >= nv) return fail("a triangle names a vertex that is not there");
    std::vector<float> verts;
    verts.reserve(size_t(nv) * 3);
    for (const Vec3& v : g.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return fail("a vertex is not a number");
        verts.insert(verts.end(), {v.x, v.y, v.z});
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Metres become whole cells, rounded to the strict side: height and radius up, climb down. The
    // defaults give 1.8 / 0.1 = 18 cells of headroom, 0.4 / 0.1 = 4 of climb and 0.4 / 0.2 = 2 of
    // radius.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas count cells: at 0.2 m a cell, 64 cells are 2.56 square metres, and separate patches
    // below that are dropped. Regions under 400 cells (16 square metres) are merged into
    // neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is the most corners Detour accepts in a polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // At the default cell size the limit is about 819 m a side. A place under half a cell wide
    // rounds to 0 cells and is refused too.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 4096 || cfg.height > 4096)
        return fail("the place is " + std::to_string(cfg.width) + " by " + std::to_string(cfg.height) +
                    " cells; at most 4096 by 4096");

    rcContext ctx(false);
    Work w;
    if (!w.solid || !w.compact || !w.contours || !w.poly || !w.detail) return fail("out of memory");
    if (!rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("could not lay out the voxel grid");
    // Zero means not walkable; the next call raises only triangles gentle enough to walk. The
    // steep ones are still rasterised, so they stand as obstacles.
    std::vector<unsigned char> areas(size_t(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, g.triangles.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, g.triangles.data(), areas.data(), nt, *w.solid,
                              cfg.walkableClimb))
        return fail("could not lay the shapes on the grid");
    // This filter goes first because it makes low steps walkable again and would undo what the
    // ledge filter removes.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);
    // Each stage reads the one before it, and the chain stops at the first failure. Erosion pulls
    // the ground back from walls by the person's radius, so paths can treat the person as a point.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.compact) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.compact) || !rcBuildDistanceField(&ctx, *w.compact) ||
        !rcBuildRegions(&ctx, *w.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *w.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.contours) ||
        !rcBuildPolyMesh(&ctx, *w.contours, cfg.maxVertsPerPoly, *w.poly) ||
        !rcBuildPolyMeshDetail(&ctx, *w.poly, *w.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *w.detail))
        return fail("could not shape the walkable ground into polygons");
    if (w.poly->npolys == 0) return fail("nothing walkable: no floor wide and high enough for a person");
    for (int i = 0; i < w.poly->npolys; ++i) w.poly->flags[i] = kWalkFlag;

    dtNavMeshCreateParams params{};
    params.verts = w.poly->verts;
    params.vertCount = w.poly->nverts;
    params.polys = w.poly->polys;
    params.polyAreas = w.poly->areas;
    params.polyFlags = w.poly->flags;
    params.polyCount = w.poly->npolys;
    params.nvp = w.poly->nvp;
    params.detailMeshes = w.detail->meshes;
    params.detailVerts = w.detail->verts;
    params.detailVertsCount = w.detail->nverts;
    params.detailTris = w.detail->tris;
    params.detailTriCount = w.detail->ntris;
    // Detour takes these three in metres, unlike the cell counts in `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, w.poly->bmin);
    rcVcopy(params.bmax, w.poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("too many polygons for one tile");

    auto impl = std::make_unique<Impl>();
    impl->mesh = dtAllocNavMesh();
    impl->query = dtAllocNavMeshQuery();
    // The tile data has no owner until init succeeds, so leaving early must free it by hand.
    if (!impl->mesh || !impl->query) {
        dtFree(data);
        return fail("out of memory");
    }
    // The mesh owns the data from here and frees it with itself.
    if (dtStatusFailed(impl->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("Detour refused the mesh");
    }
    // 2048 caps the nodes of one search. A search that runs out returns a partial corridor, which
    // FindPath turns down.
    if (dtStatusFailed(impl->query->init(impl->mesh, 2048))) return fail("Detour could not search the mesh");
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->filter.setExcludeFlags(0);
    impl->polygons = w.poly->npolys;
    // The constructor is private, so make_shared cannot call it.
    return std::shared_ptr<NavMesh>(new NavMesh(std::move(impl), s));
}

int NavMesh::polygonCount() const { return impl_->polygons; }

// Finding nothing still counts as success in Detour, with a zero `ref`, hence the second test.
// `onMesh` is left untouched on false. Passing `&p.x` relies on Vec3 being three floats in a row.
bool NavMesh::Nearest(const Vec3& p, Vec3& onMesh, float reach) const {
    const float ext[3] = {reach, 2.f, reach};
    dtPolyRef ref = 0;
    float out[3];
    if (dtStatusFailed(impl_->query->findNearestPoly(&p.x, ext, &impl_->filter, &ref, out)) || !ref) return false;
    onMesh = Vec3(out[0], out[1], out[2]);
    return true;
}

// Works in two steps: a corridor of polygons from start to goal, then the corners of the tightest
// line through it. Both ends are first snapped to the mesh, up to 1.5 m along x and z, so the
// first corner may differ from `from`.
bool NavMesh::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    const float ext[3] = {1.5f, 2.f, 1.5f};
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    dtNavMeshQuery& q = *impl_->query;
    if (dtStatusFailed(q.findNearestPoly(&from.x, ext, &impl_->filter, &a, pa)) || !a) return false;
    if (dtStatusFailed(q.findNearestPoly(&to.x, ext, &impl_->filter, &b, pb)) || !b) return false;
    dtPolyRef polys[kMaxPolys];
    int n = 0;
    const dtStatus st = q.findPath(a, b, pa, pb, &impl_->filter, polys, &n, kMaxPolys);
    // A search that ends anywhere but the goal's own polygon found no way there.
    if (dtStatusFailed(st) || n == 0 || polys[n - 1] != b) return false;
    float pts[kMaxCorners * 3];
    int count = 0;
    if (dtStatusFailed(q.findStraightPath(pa, pb, polys, n, pts, nullptr, nullptr, &count, kMaxCorners)) ||
        count == 0)
        return false;
    // Room for the longest path at once, so a caller's reused list stops growing.
    if (corners.capacity() < size_t(kMaxCorners)) corners.reserve(size_t(kMaxCorners));
    for (int i = 0; i < count; ++i) corners.emplace_back(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
    return true;
}

// Only the start is snapped; the ray heads for `to` as given and ignores its height. `t` is the
// share of the way covered before a wall, so 0.6 means blocked at 60 percent.
bool NavMesh::StraightWalk(const Vec3& from, const Vec3& to) const {
    const float ext[3] = {1.5f, 2.f, 1.5f};
    dtPolyRef a = 0;
    float pa[3];
    dtNavMeshQuery& q = *impl_->query;
    if (dtStatusFailed(q.findNearestPoly(&from.x, ext, &impl_->filter, &a, pa)) || !a) return false;
    float t = 0, normal[3];
    dtPolyRef polys[kMaxPolys];
    int n = 0;
    if (dtStatusFailed(q.raycast(a, pa, &to.x, &impl_->filter, &t, normal, polys, &n, kMaxPolys))) return false;
    return t > 1.f;  // FLT_MAX: the ray reached its end without crossing a wall
}

}  // namespace nav
