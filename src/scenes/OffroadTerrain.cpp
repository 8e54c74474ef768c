/*
 * Turns a level's description into a height grid, a collider and the drawn ground. Surface gives
 * the height at a point from noise, hills and edge walls, blended into the track; Shape samples it
 * over a grid and then digs out the water, mud, ravines and fords. BuildGround makes one collider
 * from the full grid and splits the picture into chunks, each with meshes of several coarseness
 * levels. GroundDetail then picks a level per chunk from the camera views, so what is drawn may
 * get coarser while the collider stays exact.
 */
#include "scenes/OffroadTerrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "world/Build.h"
#include "world/Kit.h"

namespace velmorin::offroadterrain {

namespace {

using engine::Vec3;

// An S-curve that is flat at both ends, so blends built on it meet their surroundings without a
// crease. Input outside 0..1 is clamped: 0.25 gives about 0.16, 0.5 gives 0.5, and 3 gives 1.
float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

float Hash(int x, int z, int seed) {
    // Unsigned arithmetic is needed here, since it wraps on overflow where signed overflow would
    // be undefined. Negative corners work too. The result depends only on the inputs, so a level
    // gets the same ground each time.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff) * 2.f - 1.f;
}

/// Smooth value noise, -1..1, features about `wave` metres apart.
float Noise(float x, float z, float wave, int seed) {
    const float fx = x / wave, fz = z / wave;
    // Floor, not a plain cast, keeps the pattern continuous below zero: x = -3 with a wave of 7
    // gives -0.43, which belongs to cell -1 at fraction 0.57. A cast would give cell 0 and a
    // negative fraction.
    const int ix = static_cast<int>(std::floor(fx)), iz = static_cast<int>(std::floor(fz));
    const float tx = Smooth(fx - float(ix)), tz = Smooth(fz - float(iz));
    const float a = Hash(ix, iz, seed), b = Hash(ix + 1, iz, seed);
    const float c = Hash(ix, iz + 1, seed), d = Hash(ix + 1, iz + 1, seed);
    return (a + (b - a) * tx) * (1 - tz) + (c + (d - c) * tx) * tz;
}

float Natural(const OffroadLevel& L, float x, float z) {
    const OffroadGround& g = L.ground;
    // The finer noise uses another seed so that its pattern does not line up with the broad one.
    // Together they stay within 1.35 times the roughness either side of the base.
    float h = g.base + g.roughness * (Noise(x, z, 19.f, g.seed) + 0.35f * Noise(x, z, 7.f, g.seed + 11));
    for (const world::Hill& hill : L.hills) {
        const float dx = x - hill.x, dz = z - hill.z;
        // t falls from 1 at the hill's centre to 0 at its radius and stays 0 beyond. Halfway out
        // it is 0.75, which the curve turns into 0.84 of the height. Overlapping hills add up.
        const float t = std::max(0.f, 1.f - (dx * dx + dz * dz) / (hill.radius * hill.radius));
        h += hill.height * t * t * (3 - 2 * t);
    }
    // Walls at the edge keep the course in.
    const float half = g.size * 0.5f;
    const float edge = std::min(half - std::abs(x - g.centerX), half - std::abs(z - g.centerZ));
    // The wall begins 18 m inside the border and steepens outward: about 15 m high at 9 m from the
    // edge and 42 m at the edge itself. Points past the edge keep the 42 m.
    if (edge < 18.f) h += std::pow(18.f - std::max(edge, 0.f), 1.5f) * 0.55f;
    return h;
}

/// Distance from (x, z) to the track's middle line and the track's height there.
bool NearestOnTrack(const OffroadLevel& L, float x, float z, float& dist, float& y) {
    // With fewer than two points there is no segment to measure; dist and y are left alone, so
    // callers must check the result first.
    if (L.track.size() < 2) return false;
    dist = 1e9f;
    for (size_t i = 0; i + 1 < L.track.size(); ++i) {
        const Vec3 a = L.track[i], b = L.track[i + 1];
        const float abx = b.x - a.x, abz = b.z - a.z;
        const float len2 = abx * abx + abz * abz;
        // Two equal track points give a length of 0, and t = 0 then avoids dividing by it. The
        // clamp keeps the nearest point on the segment instead of on the endless line through it.
        const float t = len2 > 0 ? std::clamp(((x - a.x) * abx + (z - a.z) * abz) / len2, 0.f, 1.f) : 0.f;
        const float px = a.x + abx * t - x, pz = a.z + abz * t - z;
        const float d = std::sqrt(px * px + pz * pz);
        if (d < dist) {
            dist = d;
            y = a.y + (b.y - a.y) * t;
        }
    }
    return true;
}

/// How far (x, z) lies outside box `b`'s footprint (0 inside).
float Outside(const world::Box& b, float x, float z) {
    // Distances combine at the corners, which rounds the banks there: for a 4 by 4 box at the
    // origin, the point (5, 6) is 3 and 4 outside, so 5 away.
    const float dx = std::max(0.f, std::abs(x - b.position.x) - b.size.x * 0.5f);
    const float dz = std::max(0.f, std::abs(z - b.position.z) - b.size.z * 0.5f);
    return std::sqrt(dx * dx + dz * dz);
}

// Lowers the height toward each box's bottom, fully inside the footprint and fading out over
// `bank` metres, which must be above 0. It never raises ground: a bottom at or above h is skipped.
// With h 0, bottom -4 and bank 2.5, a point 1.25 m outside ends at -2. Each box works on the
// height left by the one before.
float Dig(const std::vector<world::Box>& boxes, float h, float x, float z, float bank) {
    for (const world::Box& b : boxes) {
        const float out = Outside(b, x, z);
        if (out >= bank) continue;
        const float bottom = b.position.y - b.size.y * 0.5f;
        if (bottom >= h) continue;
        h = bottom + (h - bottom) * Smooth(out / bank);
    }
    return h;
}

/// Builds one chunk's triangles over the ground's corners, each corner once.
struct ChunkBuilder {
    // Held by reference, so the height field has to outlive the builder.
    const Heights& g;
    int x0, z0, nx, nz;
    std::vector<Vec3> vertices;
    std::vector<engine::Vec2> uvs;
    std::vector<uint32_t> indices;
    // Vertex number for each corner of the chunk, -1 until V first needs it. Corners that a coarse
    // mesh skips never become vertices.
    std::vector<int> slot;

    ChunkBuilder(const Heights& field, int x, int z, int w, int d)
        : g(field), x0(x), z0(z), nx(w), nz(d), slot(static_cast<size_t>((w + 1) * (d + 1)), -1) {}

    float H(int gx, int gz) const { return g.heights[static_cast<size_t>(gz * (g.cells + 1) + gx)]; }
    /// The corner (x, z) of the chunk (0..nx, 0..nz).
    uint32_t V(int x, int z) {
        int& s = slot[static_cast<size_t>(z * (nx + 1) + x)];
        if (s < 0) {
            s = static_cast<int>(vertices.size());
            const int gx = x0 + x, gz = z0 + z;
            // Positions are relative to the whole ground, not the chunk, and the texture
            // coordinates also run 0..1 across the whole ground. That keeps the texture continuous
            // from chunk to chunk.
            vertices.emplace_back(float(gx) * g.cell, H(gx, gz), float(gz) * g.cell);
            uvs.emplace_back(float(gx) / float(g.cells), float(gz) / float(g.cells));
        }
        return static_cast<uint32_t>(s);
    }
    /// A triangle facing up (the engine's front faces: cross(b - a, c - a) points out).
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (n.y < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    /// The cell of `step` x `step` corners at (x, z): two triangles along the field's diagonal, or,
    /// on the chunk's edge, a fan from its middle through every corner of the edge.
    void Cell(int x, int z, int step) {
        // Edge cells keep every corner along the chunk's border at any step. Neighbours drawn at
        // different levels therefore share the same border points and no cracks open between them.
        const bool bottom = z == 0, top = z + step == nz, left = x == 0, right = x + step == nx;
        if (step == 1 || !(bottom || top || left || right)) {
            Tri(V(x, z), V(x + step, z + step), V(x + step, z));
            Tri(V(x, z), V(x, z + step), V(x + step, z + step));
            return;
        }
        // Sized for steps up to 8, where four fine sides need 32 entries; ChunkMesh keeps larger
        // steps out. Each side leaves its last corner to the next side, so no corner is listed
        // twice. With step 4, a cell in the chunk's corner lists 4 + 4 + 1 + 1 = 10 points and
        // gives 10 triangles.
        uint32_t ring[4 * 8 + 4];
        int count = 0;
        auto edge = [&](bool fine, int ax, int az, int dx, int dz) {
            for (int k = 0; k < (fine ? step : 1); ++k) ring[count++] = V(ax + dx * k, az + dz * k);
        };
        edge(bottom, x, z, 1, 0);
        edge(right, x + step, z, 0, 1);
        edge(top, x + step, z + step, -1, 0);
        edge(left, x, z + step, 0, -1);
        const uint32_t mid = V(x + step / 2, z + step / 2);
        for (int k = 0; k < count; ++k) Tri(mid, ring[k], ring[(k + 1) % count]);
    }
};

/// Metres from `p` to the box `b` (0 inside).
float DistanceTo(const engine::Bounds& b, const Vec3& p) {
    const Vec3 d = glm::max(glm::abs(p - b.center) - b.extents, Vec3(0.f));
    return glm::length(d);
}

}  // namespace

std::shared_ptr<const engine::Mesh> ChunkMesh(const Heights& g, int x0, int z0, int nx, int nz, int step) {
    // An unusable step falls back to full detail. It has to divide both sides, or cells would run
    // past the chunk, and has to be even so that the fan's middle falls on a real corner. A chunk
    // 12 cells wide asked for step 8 gets step 1.
    if (step < 1 || step > 8 || nx % step != 0 || nz % step != 0 || (step > 1 && step % 2 != 0)) step = 1;
    ChunkBuilder b(g, x0, z0, nx, nz);
    for (int z = 0; z < nz; z += step)
        for (int x = 0; x < nx; x += step) b.Cell(x, z, step);
    return engine::Mesh::Custom(std::move(b.vertices), std::move(b.indices), std::move(b.uvs));
}

// Returns the largest height difference, in metres, between the full grid and the flat triangles
// of a coarser step. LateUpdate turns it into pixels to decide whether that step may be drawn.
float ChunkError(const Heights& g, int x0, int z0, int nx, int nz, int step) {
    if (step <= 1) return 0;
    const ChunkBuilder b(g, x0, z0, nx, nz);
    float worst = 0;
    for (int z = 0; z < nz; z += step)
        for (int x = 0; x < nx; x += step) {
            const float h00 = b.H(x0 + x, z0 + z), h10 = b.H(x0 + x + step, z0 + z);
            const float h01 = b.H(x0 + x, z0 + z + step), h11 = b.H(x0 + x + step, z0 + z + step);
            for (int j = 0; j <= step; ++j)
                for (int i = 0; i <= step; ++i) {
                    const float tx = float(i) / float(step), tz = float(j) / float(step);
                    // Splits the cell along the same diagonal as ChunkBuilder::Cell, so the two
                    // must change together. With corners h00 = 0, h10 = 1 and h11 = 3, the point
                    // tx 0.5, tz 0.25 gives 0.5 + 0.5 = 1.
                    const float flat = tx >= tz ? h00 + tx * (h10 - h00) + tz * (h11 - h10)
                                                : h00 + tz * (h01 - h00) + tx * (h11 - h01);
                    worst = std::max(worst, std::abs(b.H(x0 + x + i, z0 + z + j) - flat));
                }
        }
    return worst;
}

void GroundDetail::Show(Chunk& c, int level) {
    // Chunks at the border can have fewer levels than the rest, so a request beyond their last one
    // settles on their coarsest.
    level = std::clamp(level, 0, c.levels - 1);
    if (level == c.current) return;
    if (engine::MeshRenderer* r = c.renderer.Get()) r->mesh = c.meshes[static_cast<size_t>(level)];
    c.current = level;
    ++changes;
}

void GroundDetail::LateUpdate() {
    // Before choosing by distance, the first frames show each level in turn, coarsest first: from
    // 3, the levels shown are 2, 1 and 0. The bounds are read once, at the start of this run.
    if (warm_ > 0) {
        if (warm_ == kDetailLevels)
            for (Chunk& c : chunks)
                if (engine::MeshRenderer* r = c.renderer.Get()) c.bounds = r->bounds();
        --warm_;
        for (Chunk& c : chunks) Show(c, warm_);
        return;
    }
    // Each perspective camera: where it stands and its pixels per metre at one metre away.
    constexpr int kMaxViews = 8;
    Vec3 eye[kMaxViews];
    float perMetre[kMaxViews];
    int views = 0;
    for (engine::Camera* cam : engine::Camera::allCameras()) {
        if (views == kMaxViews) break;
        // An orthographic camera shows things at one size whatever the distance, so this measure
        // does not apply to it.
        if (cam->orthographic) continue;
        const float tanHalf = std::tan(std::clamp(cam->fieldOfView, 1.f, 179.f) * 0.5f * engine::kDeg2Rad);
        eye[views] = cam->transform().position();
        // For a view 1080 pixels high with a 60 degree field of view this is 540 / 0.577, about
        // 935 pixels per metre at 1 m, and so about 9.4 at 100 m.
        perMetre[views++] = cam->pixelRect().height * 0.5f / tanHalf;
    }
    if (views == 0) return;
    for (Chunk& c : chunks) {
        float pixelsPerMetre = 0;
        for (int v = 0; v < views; ++v)
            pixelsPerMetre = std::max(pixelsPerMetre, perMetre[v] / std::max(1.f, DistanceTo(c.bounds, eye[v])));
        // Coarser only well inside the tolerance, so a chunk near the limit does not flicker.
        int want = 0;
        // Tries the coarsest level first and takes the first that fits; level 0 remains if none
        // does. With a tolerance of 2 pixels, an error of 1.9 keeps the current level, but moving
        // to a coarser one needs 1.5 or less.
        for (int l = c.levels - 1; l > 0; --l) {
            const float allowed = pixelTolerance * (l > c.current ? 0.75f : 1.f);
            if (c.error[static_cast<size_t>(l)] * pixelsPerMetre <= allowed) {
                want = l;
                break;
            }
        }
        Show(c, want);
    }
}

engine::GameObject& BuildGround(engine::Engine& e, const Heights& g, std::shared_ptr<engine::Material> material,
                                engine::GameObject& parent) {
    engine::GameObject& ground = world::Empty(e, "Ground", &parent, g.corner);
    const float side = g.cell * float(g.cells);
    // The collider takes corners, not cells, hence the + 1 on each side.
    ground.AddComponent<engine::TerrainCollider>().SetHeights(g.cells + 1, g.cells + 1, g.heights, side, side);
    auto& detail = ground.AddComponent<GroundDetail>();
    for (int z0 = 0; z0 < g.cells; z0 += kChunkCells)
        for (int x0 = 0; x0 < g.cells; x0 += kChunkCells) {
            const int nx = std::min(kChunkCells, g.cells - x0), nz = std::min(kChunkCells, g.cells - z0);
            GroundDetail::Chunk c;
            for (int l = 0; l < kDetailLevels; ++l) {
                const int step = kDetailSteps[l];
                // Stops at the first step that does not divide the chunk, so the levels kept have
                // no gaps. A leftover chunk 6 cells wide can use step 2 but not step 4.
                if (step > 1 && (nx % step != 0 || nz % step != 0)) break;
                c.meshes[static_cast<size_t>(l)] = ChunkMesh(g, x0, z0, nx, nz, step);
                c.error[static_cast<size_t>(l)] = ChunkError(g, x0, z0, nx, nz, step);
                c.levels = l + 1;
            }
            engine::GameObject& o =
                kit::Prop(e, "Chunk" + std::to_string(x0 / kChunkCells) + "_" + std::to_string(z0 / kChunkCells),
                          c.meshes[0], material, Vec3(0.f), {}, &ground);
            c.renderer = o.GetComponent<engine::MeshRenderer>();
            detail.chunks.push_back(std::move(c));
        }
    return ground;
}

float Surface(const OffroadLevel& L, float x, float z) {
    const float natural = Natural(L, x, z);
    float dist = 0, y = 0;
    if (!NearestOnTrack(L, x, z, dist, y)) return natural;
    // A little bump left on the track, so the wheels feel the ground.
    const float track = y + L.ground.roughness * 0.12f * Noise(x, z, 3.5f, L.ground.seed + 5);
    const float core = L.trackWidth * 0.5f, shoulder = 9.f;
    if (dist <= core) return track;
    // Beyond the flat core the ground eases from track to natural height over 9 m. On a track 6 m
    // wide, a point 7.5 m from the middle is 4.5 m into the shoulder and gets the average of the
    // two.
    return track + (natural - track) * Smooth((dist - core) / shoulder);
}

Heights Shape(const OffroadLevel& L) {
    Heights out;
    const OffroadGround& g = L.ground;
    out.cells = std::clamp(static_cast<int>(std::lround(g.size / g.cell)), 8, 256);
    // The cell size is worked out again after rounding and clamping, so the grid spans the ground
    // exactly. A size of 300 with cells of 1 is held to 256 cells of about 1.17.
    out.cell = g.size / float(out.cells);
    out.corner = Vec3(g.centerX - g.size * 0.5f, 0.f, g.centerZ - g.size * 0.5f);
    const int n = out.cells + 1;
    out.heights.resize(static_cast<size_t>(n * n));
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            const float x = out.corner.x + float(ix) * out.cell, z = out.corner.z + float(iz) * out.cell;
            float h = Surface(L, x, z);
            // Digging comes after the track is blended in, so a ravine or ford also cuts through
            // the track where it crosses.
            h = Dig(L.water, h, x, z, 2.5f);
            h = Dig(L.mud, h, x, z, 2.5f);
            h = Dig(L.ravines, h, x, z, 1.5f);
            h = Dig(L.fords, h, x, z, 4.f);
            out.heights[static_cast<size_t>(iz * n + ix)] = h;
        }
    return out;
}

float Heights::At(float x, float z) const {
    const int n = cells + 1;
    // Stopping just short of the last corner keeps ix + 1 inside the grid. Points outside the
    // ground get the height at its nearest edge.
    const float fx = std::clamp((x - corner.x) / cell, 0.f, float(cells) - 0.001f);
    const float fz = std::clamp((z - corner.z) / cell, 0.f, float(cells) - 0.001f);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float tx = fx - float(ix), tz = fz - float(iz);
    auto h = [&](int a, int b) { return heights[static_cast<size_t>(b * n + a)]; };
    return (h(ix, iz) * (1 - tx) + h(ix + 1, iz) * tx) * (1 - tz) + (h(ix, iz + 1) * (1 - tx) + h(ix + 1, iz + 1) * tx) * tz;
}

}  // namespace velmorin::offroadterrain
