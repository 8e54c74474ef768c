/*
 * Describes shapes by their parameters and turns them into triangles on request. The factory
 * functions repair bad input and store it, then give the mesh its id and bounds; BuildGeometry
 * later expands the stored values into unshared vertices. Primitives pass through Shared, which
 * hands out one live mesh per set of parameters, while Terrain and Custom make a new mesh on each
 * call. Faces of the built-in shapes are turned outward by Builder, so their corner order is free,
 * but custom triangles are taken as given. ComputeBounds needs the final values, so it runs last
 * in each path.
 */
#include "platform/engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/engine/Console.h"

namespace engine {

namespace {
// Ids count up and are not handed out again, so a shape that died and is asked for anew gets a
// different id even with equal parameters.
uint64_t nextMeshId = 1;

bool Finite(float v) {
    return std::isfinite(v);
}

// Returns v if it is finite and above zero, else logs and returns the fallback. Zero, negatives,
// NaN and infinities all take the fallback, so later divisions by a cell size and comparisons of
// keys are well defined.
float Positive(float v, float fallback, const char* what) {
    if (Finite(v) && v > 0) return v;
    LogWarning(std::string("mesh: ") + what + " must be a positive number, not " + std::to_string(v) +
               "; using " + std::to_string(fallback));
    return fallback;
}

// Limits a count to lo..256 and logs when it had to: with lo 3, a request for 2 gives 3 and one
// for 1000 gives 256. The upper limit bounds the triangle count, which for a plane grows with the
// square.
int Segments(int s, int lo) {
    if (s >= lo && s <= 256) return s;
    const int fixed = std::clamp(s, lo, 256);
    LogWarning("mesh: " + std::to_string(s) + " segments is out of range; using " + std::to_string(fixed));
    return fixed;
}

// Appends flat-shaded triangles, turning each so that its face normal points away from `inside`
// (or along `up` for open surfaces).
struct Builder {
    MeshGeometry g;
    void Tri(const Vec3& a, const Vec3& b, const Vec3& c, const Vec2& ua, const Vec2& ub, const Vec2& uc,
             const Vec3& outward) {
        // The cross product's length is twice the triangle's area, and its direction follows the
        // corner order. For a (0,0,0), b (1,0,0), c (0,0,1) it is (0,-1,0); with outward +Y the
        // dot product is negative, so the corners go out as a, c, b with normal +Y. That order is
        // clockwise seen from above in the left-handed axes, the front side.
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The negated test also drops a NaN length, and it must come before the division.
        if (!(len > 1e-9f)) return;  // degenerate (a pole of a sphere, a zero-height band)
        n /= len;
        const bool flip = glm::dot(n, outward) < 0;
        // Taken before the pushes, so it is the index of this triangle's first vertex. Vertices
        // are not shared between triangles, since each face needs its own normal.
        const auto base = static_cast<uint32_t>(g.positions.size());
        if (flip) {
            Push(a, ua, -n);
            Push(c, uc, -n);
            Push(b, ub, -n);
        } else {
            Push(a, ua, n);
            Push(b, ub, n);
            Push(c, uc, n);
        }
        g.indices.insert(g.indices.end(), {base, base + 1, base + 2});
    }
    // The vector from the inside point to the triangle's centroid serves as the outward direction.
    // Its dot product with the normal tells which side of the face's plane the point is on, so the
    // point must not lie in that plane.
    void TriAround(const Vec3& a, const Vec3& b, const Vec3& c, const Vec2& ua, const Vec2& ub,
                   const Vec2& uc, const Vec3& inside) {
        Tri(a, b, c, ua, ub, uc, (a + b + c) / 3.f - inside);
    }
    // a, b, c, d in order around the face.
    void QuadAround(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& inside) {
        // The quad is cut along the a-c diagonal, and the texture runs from (0,0) at a to (1,1) at
        // c, so the choice of the first corner sets how the texture is turned.
        TriAround(a, b, c, {0, 0}, {1, 0}, {1, 1}, inside);
        TriAround(a, c, d, {0, 0}, {1, 1}, {0, 1}, inside);
    }
    void Push(const Vec3& p, const Vec2& uv, const Vec3& n) {
        g.positions.push_back(p);
        g.normals.push_back(n);
        g.uvs.push_back(uv);
    }
    MeshGeometry Done() {
        // One submesh covers everything built. The geometry is moved out, so the builder is
        // finished after this call.
        g.submeshes = {{0, static_cast<uint32_t>(g.indices.size())}};
        return std::move(g);
    }
};

// A surface of revolution about +Y: profile points (y, radius) from top to bottom.
void Revolve(Builder& b, const std::vector<Vec2>& profile, int segments) {
    const float step = 2.f * std::numbers::pi_v<float> / static_cast<float>(segments);
    // In a profile point, x holds the height and y the radius. The modulo brings the last column
    // back to angle 0, giving exactly the first column's positions, so the seam closes without a
    // gap.
    auto at = [&](size_t i, int k) {
        const float a = step * static_cast<float>(k % segments);
        return Vec3(profile[i].y * std::cos(a), profile[i].x, profile[i].y * std::sin(a));
    };
    const float rows = static_cast<float>(profile.size() - 1);
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int k = 0; k < segments; ++k) {
            const Vec3 p0 = at(i, k), p1 = at(i, k + 1), p2 = at(i + 1, k + 1), p3 = at(i + 1, k);
            const float u0 = static_cast<float>(k) / static_cast<float>(segments);
            // Unlike the angle, u is not wrapped: the last column ends at 1 instead of 0, so the
            // texture does not run backwards across the seam.
            const float u1 = static_cast<float>(k + 1) / static_cast<float>(segments);
            // v falls from 1 at the top to 0 at the bottom by point number, not by distance. A
            // cylinder has four points, so its wall runs from 2/3 to 1/3.
            const float v0 = 1.f - static_cast<float>(i) / rows, v1 = 1.f - static_cast<float>(i + 1) / rows;
            // Every revolved shape here is convex around the origin, so facing away from it is outward.
            const Vec3 centre(0.f);
            // Where one ring has radius 0, two corners coincide and one of these two triangles has
            // no area. Tri drops it, leaving a fan around the pole.
            b.TriAround(p0, p1, p2, {u0, v0}, {u1, v0}, {u1, v1}, centre);
            b.TriAround(p0, p2, p3, {u0, v0}, {u1, v1}, {u0, v1}, centre);
        }
}
}  // namespace

Mesh::Mesh(MeshKind kind) : kind_(kind) {}

struct Mesh::Key {
    MeshKind kind;
    Vec3 size;
    float radius, height;
    int segments;
    bool operator==(const Key&) const = default;
};

std::shared_ptr<const Mesh> Mesh::Shared(const Mesh& proto) {
    // Primitives are immutable, so equal parameters can share one mesh. Entries whose mesh has gone
    // are reused, which keeps the table as small as the set of shapes in use.
    struct Entry {
        Key key;
        std::weak_ptr<const Mesh> mesh;
    };
    // The table holds weak pointers, so it does not keep a mesh alive; the callers' shared
    // pointers do.
    static std::vector<Entry> table;
    const Key key{proto.kind_, proto.size_, proto.radius_, proto.height_, proto.segments_};
    Entry* freeSlot = nullptr;
    for (auto& e : table) {
        // A matching key is not enough, since its mesh may have gone. In that case the scan goes
        // on and the entry counts as free.
        if (e.key == key)
            if (auto live = e.mesh.lock()) return live;
        // This pointer into the vector stays valid because nothing is appended until the scan is
        // over.
        if (e.mesh.expired()) freeSlot = &e;
    }
    // The prototype lives on the factory's stack, so the shared mesh is a heap copy. Id and bounds
    // are set before it is returned as const.
    auto m = std::shared_ptr<Mesh>(new Mesh(proto));
    m->id_ = nextMeshId++;
    m->ComputeBounds();
    if (freeSlot)
        *freeSlot = {key, m};
    else
        table.push_back({key, m});
    return m;
}

std::shared_ptr<const Mesh> Mesh::Box(const Vec3& size) {
    Mesh p(MeshKind::Box);
    p.size_ = {Positive(size.x, 1, "box width"), Positive(size.y, 1, "box height"),
               Positive(size.z, 1, "box depth")};
    return Shared(p);
}

std::shared_ptr<const Mesh> Mesh::Wedge(const Vec3& size) {
    Mesh p(MeshKind::Wedge);
    p.size_ = {Positive(size.x, 1, "ramp width"), Positive(size.y, 1, "ramp height"),
               Positive(size.z, 1, "ramp depth")};
    return Shared(p);
}

std::shared_ptr<const Mesh> Mesh::Plane(const Vec2& size, int divisions) {
    Mesh p(MeshKind::Plane);
    // A plane has no thickness, so y is a fixed 0 that does not go through Positive, which would
    // refuse it.
    p.size_ = {Positive(size.x, 10, "plane width"), 0.f, Positive(size.y, 10, "plane depth")};
    p.segments_ = Segments(divisions, 1);
    return Shared(p);
}

std::shared_ptr<const Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    Mesh p(MeshKind::Cylinder);
    p.radius_ = Positive(radius, 0.5f, "cylinder radius");
    p.height_ = Positive(height, 2, "cylinder height");
    p.segments_ = Segments(segments, 3);
    return Shared(p);
}

std::shared_ptr<const Mesh> Mesh::Capsule(float radius, float height, int segments) {
    Mesh p(MeshKind::Capsule);
    p.radius_ = Positive(radius, 0.5f, "capsule radius");
    // The height includes both caps, so it can't be below the diameter. Radius 1 with height 1
    // becomes height 2, a capsule with no straight part.
    p.height_ = std::max(Positive(height, 2, "capsule height"), 2 * p.radius_);
    p.segments_ = Segments(segments, 4);
    return Shared(p);
}

std::shared_ptr<const Mesh> Mesh::Sphere(float radius, int segments) {
    Mesh p(MeshKind::Sphere);
    p.radius_ = Positive(radius, 0.5f, "sphere radius");
    p.segments_ = Segments(segments, 4);
    return Shared(p);
}

std::shared_ptr<const Mesh> Mesh::Terrain(int columns, int rows, const Vec2& cellSize,
                                          std::vector<float> heights) {
    auto m = std::shared_ptr<Mesh>(new Mesh(MeshKind::Terrain));
    if (columns < 1 || rows < 1) {
        LogError("terrain: " + std::to_string(columns) + " x " + std::to_string(rows) +
                 " cells is not a field; using 1 x 1");
        columns = std::max(columns, 1);
        rows = std::max(rows, 1);
    }
    m->columns_ = columns;
    m->rows_ = rows;
    m->cell_ = {Positive(cellSize.x, 1, "terrain cell width"), Positive(cellSize.y, 1, "terrain cell depth")};
    // Samples sit on the cell corners, one more than the cells each way: 2 x 3 cells need 3 x 4 =
    // 12 heights.
    const size_t want = static_cast<size_t>(columns + 1) * static_cast<size_t>(rows + 1);
    if (heights.size() != want) {
        LogError("terrain: " + std::to_string(heights.size()) + " height samples for " +
                 std::to_string(columns) + " x " + std::to_string(rows) + " cells (needs " +
                 std::to_string(want) + "); the missing samples read as 0");
        // Pads the end of a short list with zeros and cuts the surplus off a long one, so every
        // later lookup by cell corner stays inside the list.
        heights.resize(want, 0.f);
    }
    int bad = 0;
    // This has to come before ComputeBounds, as a NaN has no order and would upset the search for
    // the lowest and highest sample.
    for (float& h : heights)
        if (!Finite(h)) {
            h = 0;
            ++bad;
        }
    if (bad) LogError("terrain: " + std::to_string(bad) + " height samples are not numbers; they read as 0");
    m->heights_ = std::move(heights);
    m->id_ = nextMeshId++;
    m->ComputeBounds();
    return m;
}

std::shared_ptr<const Mesh> Mesh::Custom(std::vector<Vec3> vertices, std::vector<uint32_t> indices,
                                         std::vector<Vec2> uvs, std::vector<SubMesh> submeshes,
                                         std::vector<Vec3> normals) {
    auto m = std::shared_ptr<Mesh>(new Mesh(MeshKind::Custom));
    if (!normals.empty() && normals.size() != vertices.size()) {
        LogWarning("custom mesh: " + std::to_string(normals.size()) + " normals for " +
                   std::to_string(vertices.size()) + " vertices; the faces are shaded flat");
        normals.clear();
    }
    // Normals are brought to unit length. One that is zero or not finite becomes straight up, as
    // it has no direction to keep.
    for (Vec3& n : normals) {
        const float len = glm::length(n);
        n = Finite(len) && len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
    if (!uvs.empty() && uvs.size() != vertices.size()) {
        LogWarning("custom mesh: " + std::to_string(uvs.size()) + " texture coordinates for " +
                   std::to_string(vertices.size()) + " vertices; the coordinates are ignored");
        uvs.clear();
    }
    // No submeshes given means one range over all indices.
    if (submeshes.empty()) submeshes.push_back({0, static_cast<uint32_t>(indices.size())});
    int dropped = 0;
    for (const SubMesh& s : submeshes) {
        // Kept triangles are packed into a new index list, so a range starts where that list ends
        // now, not at the caller's firstIndex.
        SubMesh out{static_cast<uint32_t>(m->indices_.size()), 0};
        // The sum is made in 64 bits so that a large start plus count can't wrap, then cut to the
        // end of the index list.
        const uint64_t end = std::min<uint64_t>(uint64_t{s.firstIndex} + s.indexCount, indices.size());
        uint64_t i = s.firstIndex;
        for (; i + 3 <= end; i += 3) {
            const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
                ++dropped;
                continue;
            }
            m->indices_.insert(m->indices_.end(), {a, b, c});
            out.indexCount += 3;
        }
        // Counts one for whatever is left over, however long it is. With 6 indices and a range of
        // 7 from 0, the loop stops at 6, and 6 < 7 adds one to the count.
        if (i < uint64_t{s.firstIndex} + s.indexCount)
            ++dropped;  // a partial triangle or a range past the end
        // A range that lost all its triangles is still added, so submesh numbers stay those of the
        // caller.
        m->submeshes_.push_back(out);
    }
    if (dropped)
        LogError("custom mesh: dropped " + std::to_string(dropped) +
                 " triangles with vertex indexes out of range or incomplete index ranges");
    int bad = 0;
    // Bad vertices are moved rather than removed, because removal would shift the indices already
    // checked against the vertex count.
    for (Vec3& v : vertices)
        if (!Finite(v.x) || !Finite(v.y) || !Finite(v.z)) {
            v = Vec3(0.f);
            ++bad;
        }
    if (bad)
        LogError("custom mesh: " + std::to_string(bad) +
                 " vertices are not numbers; they are put at the origin");
    m->vertices_ = std::move(vertices);
    m->uvs_ = std::move(uvs);
    m->normals_ = std::move(normals);
    m->id_ = nextMeshId++;
    m->ComputeBounds();
    return m;
}

int Mesh::subMeshCount() const {
    return kind_ == MeshKind::Custom ? static_cast<int>(submeshes_.size()) : 1;
}

void Mesh::ComputeBounds() {
    switch (kind_) {
        case MeshKind::Box:
        case MeshKind::Wedge:
            bounds_ = {Vec3(0.f), size_ * 0.5f};
            break;
        case MeshKind::Plane:
            bounds_ = {Vec3(0.f), Vec3(size_.x * 0.5f, 0.f, size_.z * 0.5f)};
            break;
        case MeshKind::Cylinder:
        case MeshKind::Capsule:
            bounds_ = {Vec3(0.f), Vec3(radius_, height_ * 0.5f, radius_)};
            break;
        case MeshKind::Sphere:
            bounds_ = {Vec3(0.f), Vec3(radius_)};
            break;
        case MeshKind::Terrain: {
            const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
            // A terrain starts at its local origin and extends along +X and +Z, unlike the
            // primitives, which are centred on theirs.
            bounds_ = Bounds::FromMinMax(Vec3(0.f, *lo, 0.f), Vec3(static_cast<float>(columns_) * cell_.x,
                                                                   *hi, static_cast<float>(rows_) * cell_.y));
            break;
        }
        case MeshKind::Custom: {
            // Without vertices there is no first one to start the search from, so the box is empty
            // at the origin.
            if (vertices_.empty()) {
                bounds_ = {};
                break;
            }
            Vec3 lo = vertices_[0], hi = vertices_[0];
            for (const Vec3& v : vertices_) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            bounds_ = Bounds::FromMinMax(lo, hi);
            break;
        }
    }
}

// Height of the terrain's surface at a local x, z. Points outside the field get the height of the
// nearest edge, and other kinds of mesh give 0.
float Mesh::HeightAt(float x, float z) const {
    if (kind_ != MeshKind::Terrain) return 0;
    const float fx = std::clamp(x / cell_.x, 0.f, static_cast<float>(columns_));
    const float fz = std::clamp(z / cell_.y, 0.f, static_cast<float>(rows_));
    // On the far edge the cell index is held to the last cell. With 4 columns, fx 4 gives cell 3
    // and tx 1, so the sample at i + 1 is still the last column.
    const int i = std::min(static_cast<int>(fx), columns_ - 1);
    const int j = std::min(static_cast<int>(fz), rows_ - 1);
    const float tx = fx - static_cast<float>(i), tz = fz - static_cast<float>(j);
    const float h00 = Sample(i, j), h10 = Sample(i + 1, j), h01 = Sample(i, j + 1),
                h11 = Sample(i + 1, j + 1);
    // Each cell is two flat triangles that meet along the diagonal from (i, j) to (i+1, j+1), the
    // same cut BuildGeometry makes; change both together, or objects will float above or sink into
    // the drawn ground. With h00 0, h10 2, h11 4, h01 0, the point tx 0.5, tz 0.25 gives 0 + 0.5 *
    // 2 + 0.25 * 2 = 1.5, and tx 0.25, tz 0.5 falls in the other triangle and gives 1.
    if (tx >= tz) return h00 + tx * (h10 - h00) + tz * (h11 - h10);
    return h00 + tz * (h01 - h00) + tx * (h11 - h01);
}

// Builds the whole geometry anew on each call and keeps nothing, so a caller that draws repeatedly
// should hold on to the result.
MeshGeometry Mesh::BuildGeometry() const {
    Builder b;
    switch (kind_) {
        case MeshKind::Box: {
            const Vec3 h = size_ * 0.5f;
            const Vec3 c[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                               {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
            const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                                     {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
            // The origin is inside the box, so it can orient all six faces. Each face becomes two
            // triangles, 36 vertices in total.
            for (const auto& f : faces) b.QuadAround(c[f[0]], c[f[1]], c[f[2]], c[f[3]], Vec3(0.f));
            break;
        }
        case MeshKind::Wedge: {
            const Vec3 h = size_ * 0.5f;
            // The origin can't be used here, because the slope passes through it and neither side
            // would be outward. At z = h.z / 2 the slope is at h.y / 2, and this point is at -h.y
            // / 2.
            const Vec3 inside(0.f, -h.y * 0.5f, h.z * 0.5f);          // strictly under the slope
            const Vec3 fl{-h.x, -h.y, -h.z}, fr{h.x, -h.y, -h.z};     // front (low) edge
            const Vec3 bl{-h.x, -h.y, h.z}, br{h.x, -h.y, h.z};       // back floor edge
            const Vec3 tl{-h.x, h.y, h.z}, tr{h.x, h.y, h.z};         // top edge
            b.QuadAround(fl, fr, br, bl, inside);                     // floor
            b.QuadAround(bl, br, tr, tl, inside);                     // upright back
            b.QuadAround(fl, fr, tr, tl, inside);                     // slope
            b.TriAround(fl, bl, tl, {0, 0}, {1, 0}, {1, 1}, inside);  // sides
            b.TriAround(fr, br, tr, {0, 0}, {1, 0}, {1, 1}, inside);
            break;
        }
        case MeshKind::Plane: {
            const int n = segments_;
            const float w = size_.x, d = size_.z;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
                    const float v0 = static_cast<float>(j) / n, v1 = static_cast<float>(j + 1) / n;
                    const Vec3 p00((u0 - 0.5f) * w, 0, (v0 - 0.5f) * d),
                        p10((u1 - 0.5f) * w, 0, (v0 - 0.5f) * d);
                    const Vec3 p01((u0 - 0.5f) * w, 0, (v1 - 0.5f) * d),
                        p11((u1 - 0.5f) * w, 0, (v1 - 0.5f) * d);
                    // A flat sheet has no inside, so both triangles are turned to face +Y. The
                    // plane therefore has a front side on top alone, with 2 * n * n triangles.
                    b.Tri(p00, p10, p11, {u0, v0}, {u1, v0}, {u1, v1}, Vec3(0, 1, 0));
                    b.Tri(p00, p11, p01, {u0, v0}, {u1, v1}, {u0, v1}, Vec3(0, 1, 0));
                }
            break;
        }
        case MeshKind::Cylinder: {
            const float h = height_ * 0.5f;
            // Four profile points give three bands: top cap, wall and bottom cap. The caps have a
            // zero radius at one end and become fans, so 20 segments make 20 + 40 + 20 = 80
            // triangles.
            Revolve(b, {{h, 0.f}, {h, radius_}, {-h, radius_}, {-h, 0.f}}, segments_);
            break;
        }
        case MeshKind::Sphere:
        case MeshKind::Capsule: {
            // Rings from the top pole to the bottom one; a capsule stretches the equator into a band.
            const int rings = std::max(2, segments_ / 4 * 2);  // even, so there is an equator ring
            // Half the length of the straight part: radius 0.5 and height 2 give 1 - 0.5 = 0.5.
            const float band = kind_ == MeshKind::Capsule ? height_ * 0.5f - radius_ : 0.f;
            std::vector<Vec2> profile;
            for (int j = 0; j <= rings; ++j) {
                const float t = std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(rings);
                // At the poles the radius is set to exactly 0, as the sine of a rounded pi is not
                // quite 0 and would leave slivers that Tri might keep.
                const float y = radius_ * std::cos(t), r = j == 0 || j == rings ? 0.f : radius_ * std::sin(t);
                // The equator is written with exact values instead of the rounded cosine. A
                // capsule gets it twice, at +band and -band, which forms the straight wall; a
                // sphere gets it once, since a second equal ring would add an empty row and shift
                // v.
                if (j == rings / 2) {
                    profile.push_back({band, radius_});
                    if (band > 0) profile.push_back({-band, radius_});
                } else {
                    // Rings above the equator move up by band and those below move down. With 4
                    // rings, radius 0.5 and band 0.5, the heights are 1, 0.854, 0.5, -0.5, -0.854,
                    // -1.
                    profile.push_back({y + (j < rings / 2 ? band : -band), r});
                }
            }
            Revolve(b, profile, segments_);
            break;
        }
        case MeshKind::Terrain: {
            for (int j = 0; j < rows_; ++j)
                for (int i = 0; i < columns_; ++i) {
                    auto p = [&](int x, int z) {
                        return Vec3(static_cast<float>(x) * cell_.x, Sample(x, z),
                                    static_cast<float>(z) * cell_.y);
                    };
                    auto uv = [&](int x, int z) {
                        return Vec2(static_cast<float>(x) / columns_, static_cast<float>(z) / rows_);
                    };
                    // Both triangles share the (i, j) to (i+1, j+1) diagonal that HeightAt relies
                    // on. The texture covers the whole field once, not once per cell.
                    b.Tri(p(i, j), p(i + 1, j), p(i + 1, j + 1), uv(i, j), uv(i + 1, j), uv(i + 1, j + 1),
                          Vec3(0, 1, 0));
                    b.Tri(p(i, j), p(i + 1, j + 1), p(i, j + 1), uv(i, j), uv(i + 1, j + 1), uv(i, j + 1),
                          Vec3(0, 1, 0));
                }
            break;
        }
        case MeshKind::Custom: {
            // Custom triangles keep the winding they were given.
            MeshGeometry g;
            for (const SubMesh& s : submeshes_) {
                g.submeshes.push_back({static_cast<uint32_t>(g.indices.size()), 0});
                // Custom has already dropped incomplete triangles and indices out of range, so the
                // lookups below need no checks.
                for (uint32_t i = s.firstIndex; i + 3 <= s.firstIndex + s.indexCount; i += 3) {
                    const uint32_t t[3] = {indices_[i], indices_[i + 1], indices_[i + 2]};
                    Vec3 n = glm::cross(vertices_[t[1]] - vertices_[t[0]], vertices_[t[2]] - vertices_[t[0]]);
                    const float len = glm::length(n);
                    // A triangle without area is kept here, unlike in Builder, and gets an upward
                    // normal to avoid dividing by zero.
                    n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
                    for (uint32_t k : t) {
                        // Corners are copied even where the source shares a vertex, so that each
                        // face can carry its own normal when none were supplied.
                        g.indices.push_back(static_cast<uint32_t>(g.positions.size()));
                        g.positions.push_back(vertices_[k]);
                        g.normals.push_back(normals_.empty() ? n : normals_[k]);
                        g.uvs.push_back(uvs_.empty() ? Vec2(0.f) : uvs_[k]);
                    }
                    g.submeshes.back().indexCount += 3;
                }
            }
            return g;
        }
    }
    return b.Done();
}

}  // namespace engine
