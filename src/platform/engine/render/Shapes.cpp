/*
 * Builds meshes from simple solids. A shape function adds corners with MeshBuilder::Vertex(),
 * which transforms them at once, and hands their indices to Triangle() or Quad(), which append to
 * the current slot's list. Build() then joins the slot lists into one index buffer. The matrix and
 * the slot are builder state and affect what is added after they are set. Triangulate() works on
 * bare outlines and supplies the end caps of Extrude().
 */
#include "platform/engine/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::shapes {

namespace {
constexpr float kTau = 6.2831853f;

Vec3 Normalized(Vec3 v, Vec3 fallback) {
    // Dividing by a length near zero would give infinities or NaN, hence the fallback.
    const float len = glm::length(v);
    return len > 1e-12f ? v / len : fallback;
}

// A face's texture coordinates: its position seen along its main axis.
Vec2 BoxUv(Vec3 p, Vec3 n) {
    // Ties go to Y first, then X: an edge normal of about (0.7, 0.7, 0) takes its coordinates from
    // x and z.
    const Vec3 a = glm::abs(n);
    if (a.y >= a.x && a.y >= a.z) return {p.x, p.z};
    return a.x >= a.z ? Vec2(p.z, p.y) : Vec2(p.x, p.y);
}

// Positive when b lies counter-clockwise of a. Summed over the points of a closed outline it gives
// twice the signed area.
float Cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

void MeshBuilder::SetSlot(int slot) {
    slot_ = std::clamp(slot, 0, 15);
    // Lower slots are created as well: slot 3 on a new builder leaves slots 0 to 2 present but
    // empty.
    if (slots_.size() <= static_cast<size_t>(slot_)) slots_.resize(static_cast<size_t>(slot_) + 1);
}

void MeshBuilder::SetTransform(const Mat4& m) {
    m_ = m;
    // The inverse transpose keeps normals square to their surface under uneven scaling. It needs
    // an invertible matrix, so no axis may be scaled to zero.
    n_ = glm::transpose(glm::inverse(glm::mat3(m)));
}

uint32_t MeshBuilder::Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    positions_.push_back(Vec3(m_ * Vec4(p, 1.f)));
    normals_.push_back(Normalized(n_ * n, Vec3(0, 1, 0)));
    uvs_.push_back(uv);
    return static_cast<uint32_t>(positions_.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    // Both directions are compared after the transform, which is what makes mirrors work. Take
    // corners (0,0), (1,0), (0,1) in the XY plane with outward +Z. Unmirrored, the cross product
    // is +Z and the order stays. Mirrored in X it becomes -Z while want is still +Z, so b and c
    // are swapped.
    const Vec3 want = n_ * outward;
    const Vec3 got = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    if (glm::length(got) < 1e-14f) return;  // no area
    auto& list = slots_[static_cast<size_t>(slot_)];
    if (glm::dot(got, want) >= 0) list.insert(list.end(), {a, b, c});
    else list.insert(list.end(), {a, c, b});
}

void MeshBuilder::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward) {
    // Split along a-c. When two neighbouring corners coincide, as at the tip of a lathed cone, one
    // half has no area and is dropped while the other remains.
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
}

bool MeshBuilder::empty() const { return triangleCount() == 0; }

size_t MeshBuilder::triangleCount() const {
    size_t n = 0;
    for (const auto& s : slots_) n += s.size() / 3;
    return n;
}

std::shared_ptr<const Mesh> MeshBuilder::Build() const {
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subs;
    for (const auto& s : slots_) {
        // The start is read before the slot's indices are appended: slots of 6, 0 and 3 indices
        // give the ranges (0, 6), (6, 0) and (6, 3).
        subs.push_back({static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(s.size())});
        indices.insert(indices.end(), s.begin(), s.end());
    }
    return Mesh::Custom(positions_, std::move(indices), uvs_, std::move(subs), normals_);
}

void BevelBox(MeshBuilder& b, Vec3 size, float bevel) {
    // Half extents, floored so that a flat box still has volume. The bevel stays below half of the
    // smallest one, which keeps the inset positive: size (2, 1, 4) has half extents (1, 0.5, 2)
    // and allows a bevel of 0.245 at most.
    const Vec3 h = glm::max(glm::abs(size) * 0.5f, Vec3(1e-4f));
    const float r = std::clamp(bevel, 0.f, std::min({h.x, h.y, h.z}) * 0.49f);
    const Vec3 in = h - Vec3(r);
    auto vert = [&](Vec3 p, Vec3 n) { return b.Vertex(p, n, BoxUv(p, n)); };
    // The six faces, inset by the bevel.
    for (int a = 0; a < 3; ++a)
        for (float s : {-1.f, 1.f}) {
            // u and v are the two axes across the face. k visits (-,-), (+,-), (+,+), (-,+), the
            // order round the edge that Quad() expects.
            const int u = (a + 1) % 3, v = (a + 2) % 3;
            Vec3 n(0.f);
            n[a] = s;
            uint32_t q[4];
            for (int k = 0; k < 4; ++k) {
                Vec3 p;
                p[a] = s * h[a];
                p[u] = (k == 0 || k == 3 ? -1.f : 1.f) * in[u];
                p[v] = (k < 2 ? -1.f : 1.f) * in[v];
                q[k] = vert(p, n);
            }
            b.Quad(q[0], q[1], q[2], q[3], n);
        }
    // Without a bevel the faces already meet, and strips and corners would have no area.
    if (r <= 0) return;
    // The twelve edge strips.
    for (int e = 0; e < 3; ++e) {
        const int a = (e + 1) % 3, c = (e + 2) % 3;
        for (float sa : {-1.f, 1.f})
            for (float sc : {-1.f, 1.f}) {
                Vec3 n(0.f);
                n[a] = sa, n[c] = sc;
                n = glm::normalize(n);
                uint32_t q[4];
                for (int k = 0; k < 4; ++k) {
                    Vec3 p;
                    p[e] = (k < 2 ? -1.f : 1.f) * in[e];
                    // Corners 0 and 3 lie on the edge of the face along a, 1 and 2 on that of the
                    // face along c. They repeat the faces' positions but need their own vertices
                    // to carry the slanted normal.
                    const bool onA = k == 0 || k == 3;
                    p[a] = sa * (onA ? h[a] : in[a]);
                    p[c] = sc * (onA ? in[c] : h[c]);
                    q[k] = vert(p, n);
                }
                b.Quad(q[0], q[1], q[2], q[3], n);
            }
    }
    // The eight corner triangles.
    for (int k = 0; k < 8; ++k) {
        // The bits of k choose the signs: k = 5 gives (+, -, +).
        const Vec3 s(k & 1 ? 1.f : -1.f, k & 2 ? 1.f : -1.f, k & 4 ? 1.f : -1.f);
        const Vec3 n = glm::normalize(s);
        uint32_t t[3];
        for (int a = 0; a < 3; ++a) {
            Vec3 p = s * in;
            // Pushing one axis out to its full extent lands on a corner of that axis's face, so
            // the triangle closes the hole between three strips.
            p[a] = s[a] * h[a];
            t[a] = vert(p, n);
        }
        b.Triangle(t[0], t[1], t[2], n);
    }
}

void Lathe(MeshBuilder& b, const std::vector<Vec2>& profile, int segments, bool smooth) {
    if (profile.size() < 2) return;
    segments = std::clamp(segments, 3, 128);
    const size_t n = profile.size();
    // The profile's outward direction at each point (smooth) and along each edge (flat).
    std::vector<Vec2> edgeN(n - 1), pointN(n);
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec2 d = profile[i + 1] - profile[i];
        // From (1, 0) up to (1, 2), d is (0, 2) and nn is (2, 0), away from the axis. A profile
        // listed from top to bottom would turn its normals inwards.
        const Vec2 nn(d.y, -d.x);  // up the profile, the outside is to the right
        edgeN[i] = glm::length(nn) > 1e-9f ? glm::normalize(nn) : Vec2(1, 0);
    }
    for (size_t i = 0; i < n; ++i) {
        // An inner point blends the directions of the edges on both sides; the first and last have
        // one edge each.
        Vec2 s = (i > 0 ? edgeN[i - 1] : Vec2(0.f)) + (i + 1 < n ? edgeN[i] : Vec2(0.f));
        pointN[i] = glm::length(s) > 1e-9f ? glm::normalize(s) : Vec2(1, 0);
    }
    auto dir = [&](int j) {
        // Angles start on +Z and turn towards +X, which a quarter of the segments reaches.
        const float a = kTau * float(j) / float(segments);
        return Vec2(std::sin(a), std::cos(a));
    };
    auto at = [&](Vec2 rp, int j) {
        const Vec2 d = dir(j);
        return Vec3(rp.x * d.x, rp.y, rp.x * d.y);
    };
    // j is a float so that a half step can name the middle of a side.
    auto normal = [&](Vec2 pn, float j) {
        const float a = kTau * j / float(segments);
        return Vec3(pn.x * std::sin(a), pn.y, pn.x * std::cos(a));
    };
    for (size_t i = 0; i + 1 < n; ++i)
        for (int j = 0; j < segments; ++j) {
            const Vec2 p0 = profile[i], p1 = profile[i + 1];
            const float v0 = float(i) / float(n - 1), v1 = float(i + 1) / float(n - 1);
            const float u0 = float(j) / float(segments), u1 = float(j + 1) / float(segments);
            // Every quad gets its own corners. The last column can therefore end at u = 1 instead
            // of sharing the first column's u = 0, which would squeeze the whole texture backwards
            // into one side.
            uint32_t q[4];
            if (smooth) {
                q[0] = b.Vertex(at(p0, j), normal(pointN[i], float(j)), {u0, v0});
                q[1] = b.Vertex(at(p0, j + 1), normal(pointN[i], float(j + 1)), {u1, v0});
                q[2] = b.Vertex(at(p1, j + 1), normal(pointN[i + 1], float(j + 1)), {u1, v1});
                q[3] = b.Vertex(at(p1, j), normal(pointN[i + 1], float(j)), {u0, v1});
            } else {
                const Vec3 fn = normal(edgeN[i], float(j) + 0.5f);
                q[0] = b.Vertex(at(p0, j), fn, {u0, v0});
                q[1] = b.Vertex(at(p0, j + 1), fn, {u1, v0});
                q[2] = b.Vertex(at(p1, j + 1), fn, {u1, v1});
                q[3] = b.Vertex(at(p1, j), fn, {u0, v1});
            }
            b.Quad(q[0], q[1], q[2], q[3], normal(edgeN[i], float(j) + 0.5f));
        }
    // Close ends that stand off the axis.
    for (size_t end : {size_t{0}, n - 1}) {
        const Vec2 p = profile[end];
        // An end on the axis is already closed by the wall itself.
        if (p.x <= 1e-5f) continue;
        const Vec3 cn(0, end == 0 ? -1.f : 1.f, 0);
        const uint32_t c = b.Vertex({0, p.y, 0}, cn, {0.5f, 0.5f});
        for (int j = 0; j < segments; ++j) {
            const Vec2 d0 = dir(j), d1 = dir(j + 1);
            // The directions lie on the unit circle, so halving and adding 0.5 fits the disc into
            // the texture's 0..1 square.
            b.Triangle(c, b.Vertex(at(p, j), cn, d0 * 0.5f + 0.5f), b.Vertex(at(p, j + 1), cn, d1 * 0.5f + 0.5f), cn);
        }
    }
}

void Cylinder(MeshBuilder& b, float radius, float height, int segments, float bevel) {
    const float r = std::max(radius, 1e-4f), h = std::max(height, 1e-4f) * 0.5f;
    const float c = std::clamp(bevel, 0.f, std::min(r, h) * 0.49f);
    // The ends of this profile stand off the axis, so Lathe() closes them with discs that have
    // their own normals, and the rims stay sharp.
    if (c <= 0) {
        Lathe(b, {{r, -h}, {r, h}}, segments, true);
        return;
    }
    // With a bevel the profile runs from axis to axis. The caps are then part of the smooth wall,
    // and no discs are added.
    Lathe(b, {{0, -h}, {r - c, -h}, {r, -h + c}, {r, h - c}, {r - c, h}, {0, h}}, segments, true);
}

void Tyre(MeshBuilder& b, float radius, float width, int segments) {
    const float r = std::max(radius, 0.02f), w = std::max(width, 0.02f) * 0.5f;
    const float inner = r * 0.64f, shoulder = std::min(r * 0.12f, w * 0.6f);
    const std::vector<Vec2> profile = {{inner, -w * 0.9f},     {r - shoulder, -w},       {r - shoulder * 0.3f, -w + shoulder * 0.3f},
                                       {r, -w + shoulder},     {r, w - shoulder},        {r - shoulder * 0.3f, w - shoulder * 0.3f},
                                       {r - shoulder, w},      {inner, w * 0.9f}};
    // Lathed about Y, then turned a quarter about Z so the axle is X.
    const Mat4 outer = b.transform();
    // Multiplied on the right, the turn acts on the tyre before the caller's matrix does.
    b.SetTransform(outer * glm::rotate(Mat4(1.f), kTau * 0.25f, Vec3(0, 0, 1)));
    Lathe(b, profile, segments, true);
    // Put back so that the caller's next shapes are not turned as well.
    b.SetTransform(outer);
}

void Extrude(MeshBuilder& b, const std::vector<Vec2>& outline, float depth) {
    if (outline.size() < 3) return;
    const float z = std::max(depth, 1e-4f) * 0.5f;
    float area = 0;
    for (size_t i = 0; i < outline.size(); ++i) area += Cross2(outline[i], outline[(i + 1) % outline.size()]);
    const float turn = area >= 0 ? 1.f : -1.f;  // counter-clockwise: the outside is to the right of each edge
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p0 = outline[i], p1 = outline[(i + 1) % outline.size()];
        const Vec2 d = p1 - p0;
        // A repeated point, such as a last one equal to the first, has no direction and gets no
        // wall.
        if (glm::length(d) < 1e-6f) continue;
        const Vec3 n = glm::normalize(Vec3(d.y * turn, -d.x * turn, 0));
        const float len = glm::length(d);
        // Along each wall u restarts at 0 and runs to the edge's length, so the texture keeps its
        // scale on long and short edges.
        const uint32_t a = b.Vertex({p0, -z}, n, {0, -z}), c = b.Vertex({p1, -z}, n, {len, -z});
        const uint32_t e = b.Vertex({p1, z}, n, {len, z}), f = b.Vertex({p0, z}, n, {0, z});
        b.Quad(a, c, e, f, n);
    }
    // The triples index the outline, so one result serves both ends. If it is empty, the walls are
    // left without caps.
    const std::vector<uint32_t> tris = Triangulate(outline);
    for (float s : {-1.f, 1.f}) {
        const Vec3 n(0, 0, s);
        std::vector<uint32_t> idx(outline.size());
        for (size_t i = 0; i < outline.size(); ++i) idx[i] = b.Vertex({outline[i], s * z}, n, outline[i]);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) b.Triangle(idx[tris[t]], idx[tris[t + 1]], idx[tris[t + 2]], n);
    }
}

// Each cut emits one triangle and removes one corner, so n points give n - 2 triangles. A
// counter-clockwise square 0, 1, 2, 3 is first cut at corner 0 as (3, 0, 1), and the remaining 1,
// 2, 3 form the second triangle.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& outline) {
    std::vector<uint32_t> out;
    const size_t n = outline.size();
    if (n < 3) return out;
    float area = 0;
    for (size_t i = 0; i < n; ++i) area += Cross2(outline[i], outline[(i + 1) % n]);
    const float turn = area >= 0 ? 1.f : -1.f;
    std::vector<uint32_t> left(n);
    for (size_t i = 0; i < n; ++i) left[i] = static_cast<uint32_t>(i);
    auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
        const float d1 = Cross2(b - a, p - a), d2 = Cross2(c - b, p - b), d3 = Cross2(a - c, p - c);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        // Mixed signs mean outside, for either winding. Zeros do not count as mixed, so a corner
        // lying on the triangle's edge also blocks the cut.
        return !(neg && pos);
    };
    // Ear clipping: cut off a convex corner with no other corner inside, until a triangle is left.
    size_t guard = 0;
    while (left.size() > 3 && guard++ < n * n) {
        bool cut = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            const Vec2 a = outline[ia], bb = outline[ib], c = outline[ic];
            // turn makes convex corners positive for both windings.
            if (Cross2(bb - a, c - bb) * turn <= 1e-9f) continue;  // reflex or flat corner
            bool clear = true;
            for (uint32_t k : left)
                if (k != ia && k != ib && k != ic && inside(outline[k], a, bb, c)) {
                    clear = false;
                    break;
                }
            if (!clear) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
            break;
        }
        // Triangles cut so far are dropped, so the caller gets a complete fill or nothing.
        if (!cut) return {};
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

}  // namespace engine::shapes
