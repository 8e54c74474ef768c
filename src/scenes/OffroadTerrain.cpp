#include "scenes/OffroadTerrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmorin::offroadterrain {

namespace {

using engine::Vec3;

float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

float Hash(int x, int z, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff) * 2.f - 1.f;
}

/// Smooth value noise, -1..1, features about `wave` metres apart.
float Noise(float x, float z, float wave, int seed) {
    const float fx = x / wave, fz = z / wave;
    const int ix = static_cast<int>(std::floor(fx)), iz = static_cast<int>(std::floor(fz));
    const float tx = Smooth(fx - float(ix)), tz = Smooth(fz - float(iz));
    const float a = Hash(ix, iz, seed), b = Hash(ix + 1, iz, seed);
    const float c = Hash(ix, iz + 1, seed), d = Hash(ix + 1, iz + 1, seed);
    return (a + (b - a) * tx) * (1 - tz) + (c + (d - c) * tx) * tz;
}

float Natural(const OffroadLevel& L, float x, float z) {
    const OffroadGround& g = L.ground;
    float h = g.base + g.roughness * (Noise(x, z, 19.f, g.seed) + 0.35f * Noise(x, z, 7.f, g.seed + 11));
    for (const world::Hill& hill : L.hills) {
        const float dx = x - hill.x, dz = z - hill.z;
        const float t = std::max(0.f, 1.f - (dx * dx + dz * dz) / (hill.radius * hill.radius));
        h += hill.height * t * t * (3 - 2 * t);
    }
    // Walls at the edge keep the course in.
    const float half = g.size * 0.5f;
    const float edge = std::min(half - std::abs(x - g.centerX), half - std::abs(z - g.centerZ));
    if (edge < 18.f) h += std::pow(18.f - std::max(edge, 0.f), 1.5f) * 0.55f;
    return h;
}

/// Distance from (x, z) to the track's middle line and the track's height there.
bool NearestOnTrack(const OffroadLevel& L, float x, float z, float& dist, float& y) {
    if (L.track.size() < 2) return false;
    dist = 1e9f;
    for (size_t i = 0; i + 1 < L.track.size(); ++i) {
        const Vec3 a = L.track[i], b = L.track[i + 1];
        const float abx = b.x - a.x, abz = b.z - a.z;
        const float len2 = abx * abx + abz * abz;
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
    const float dx = std::max(0.f, std::abs(x - b.position.x) - b.size.x * 0.5f);
    const float dz = std::max(0.f, std::abs(z - b.position.z) - b.size.z * 0.5f);
    return std::sqrt(dx * dx + dz * dz);
}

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

}  // namespace

float Surface(const OffroadLevel& L, float x, float z) {
    const float natural = Natural(L, x, z);
    float dist = 0, y = 0;
    if (!NearestOnTrack(L, x, z, dist, y)) return natural;
    // A little bump left on the track, so the wheels feel the ground.
    const float track = y + L.ground.roughness * 0.12f * Noise(x, z, 3.5f, L.ground.seed + 5);
    const float core = L.trackWidth * 0.5f, shoulder = 9.f;
    if (dist <= core) return track;
    return track + (natural - track) * Smooth((dist - core) / shoulder);
}

Heights Shape(const OffroadLevel& L) {
    Heights out;
    const OffroadGround& g = L.ground;
    out.cells = std::clamp(static_cast<int>(std::lround(g.size / g.cell)), 8, 256);
    out.cell = g.size / float(out.cells);
    out.corner = Vec3(g.centerX - g.size * 0.5f, 0.f, g.centerZ - g.size * 0.5f);
    const int n = out.cells + 1;
    out.heights.resize(static_cast<size_t>(n * n));
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            const float x = out.corner.x + float(ix) * out.cell, z = out.corner.z + float(iz) * out.cell;
            float h = Surface(L, x, z);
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
    const float fx = std::clamp((x - corner.x) / cell, 0.f, float(cells) - 0.001f);
    const float fz = std::clamp((z - corner.z) / cell, 0.f, float(cells) - 0.001f);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float tx = fx - float(ix), tz = fz - float(iz);
    auto h = [&](int a, int b) { return heights[static_cast<size_t>(b * n + a)]; };
    return (h(ix, iz) * (1 - tx) + h(ix + 1, iz) * tx) * (1 - tz) + (h(ix, iz + 1) * (1 - tx) + h(ix + 1, iz + 1) * tx) * tz;
}

}  // namespace velmorin::offroadterrain
