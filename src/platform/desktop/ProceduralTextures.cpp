#include "platform/desktop/ProceduralTextures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "platform/engine/render/Shader.h"

namespace desktop {

namespace {

uint32_t HashLattice(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Lattice(int x, int y, int period, uint32_t seed) {
    x = ((x % period) + period) % period;  // wrapping makes the noise tile
    y = ((y % period) + period) % period;
    return static_cast<float>(HashLattice(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF);
}

// Smooth value noise over a `period`-cell lattice, u and v in cells.
float ValueNoise(float u, float v, int period, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    float fx = u - x0, fy = v - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
    const float c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves of value noise; s and t in 0..1 over one tile.
float Fbm(float s, float t, int baseCells, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    int cells = baseCells;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * ValueNoise(s * cells, t * cells, cells, seed + o * 101u);
        norm += amp;
        amp *= 0.5f;
        cells *= 2;
    }
    return sum / norm;
}

struct Rgb {
    float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }

Rgb Pixel(std::string_view name, float s, float t) {
    if (name == "black") return {0, 0, 0};
    if (name == "checker") {
        const bool odd = ((static_cast<int>(s * 8) + static_cast<int>(t * 8)) & 1) != 0;
        return odd ? Rgb{0.55f, 0.55f, 0.55f} : Rgb{0.95f, 0.95f, 0.95f};
    }
    if (name == "noise") {
        const float n = Fbm(s, t, 8, 4, 1);
        return {n, n, n};
    }
    if (name == "asphalt" || name == "road") {
        const float n = Fbm(s, t, 16, 3, 2);
        const float speck = Lattice(static_cast<int>(s * 256), static_cast<int>(t * 256), 256, 3) > 0.93f ? 0.08f : 0.f;
        Rgb c = Scale({0.24f, 0.24f, 0.26f}, 0.8f + 0.4f * n);
        c = {c.r + speck, c.g + speck, c.b + speck};
        if (name == "road") {
            // Solid edge lines across u, a dashed centre line along v.
            const float u = s;
            const bool edge = (u > 0.04f && u < 0.07f) || (u > 0.93f && u < 0.96f);
            const bool centre = std::abs(u - 0.5f) < 0.015f && std::fmod(t * 4.f, 1.f) < 0.5f;
            if (edge) c = {0.92f, 0.92f, 0.9f};
            if (centre) c = {0.95f, 0.8f, 0.2f};
        }
        return c;
    }
    if (name == "grass") {
        const float n = Fbm(s, t, 8, 4, 4);
        const float blade = Lattice(static_cast<int>(s * 128), static_cast<int>(t * 64), 64, 5);
        return Mix({0.25f, 0.5f, 0.18f}, {0.42f, 0.68f, 0.26f}, 0.6f * n + 0.4f * blade);
    }
    if (name == "dirt") {
        const float n = Fbm(s, t, 8, 5, 6);
        return Mix({0.38f, 0.27f, 0.17f}, {0.58f, 0.44f, 0.3f}, n);
    }
    if (name == "sand") {
        const float n = Fbm(s, t, 32, 2, 7);
        const float ripple = 0.5f + 0.5f * std::sin((t * 12 + 0.6f * Fbm(s, t, 4, 2, 8)) * 6.2831853f);
        return Mix({0.78f, 0.68f, 0.48f}, {0.9f, 0.82f, 0.62f}, 0.6f * n + 0.4f * ripple);
    }
    if (name == "snow") {
        const float n = Fbm(s, t, 8, 3, 9);
        return Mix({0.86f, 0.9f, 0.96f}, {1.f, 1.f, 1.f}, n);
    }
    if (name == "rock") {
        const float n = Fbm(s, t, 4, 6, 10);
        const float crack = std::abs(Fbm(s, t, 6, 3, 11) - 0.5f) < 0.02f ? 0.6f : 1.f;
        return Scale(Mix({0.35f, 0.34f, 0.33f}, {0.62f, 0.6f, 0.57f}, n), crack);
    }
    if (name == "concrete") {
        const float n = Fbm(s, t, 16, 3, 12);
        const bool joint = std::fmod(s * 2, 1.f) < 0.012f || std::fmod(t * 2, 1.f) < 0.012f;
        return Scale(Mix({0.6f, 0.6f, 0.58f}, {0.76f, 0.76f, 0.74f}, n), joint ? 0.7f : 1.f);
    }
    return {1, 1, 1};
}

}  // namespace

std::vector<uint8_t> MakeProceduralTexture(std::string_view name, int size) {
    size = std::clamp(size, 1, 2048);
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    const bool known = engine::IsProceduralTexture(name);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgb c = known ? Pixel(name, (x + 0.5f) / size, (y + 0.5f) / size) : Rgb{1, 1, 1};
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255.f + 0.5f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255.f + 0.5f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255.f + 0.5f);
            p[3] = 255;
        }
    return px;
}

std::vector<std::vector<uint8_t>> MakeAllProceduralTextures(int size) {
    const auto& names = engine::ProceduralTextureNames();
    std::vector<std::vector<uint8_t>> out(names.size());
    // Start-up time: each texture on its own thread (they share nothing).
    std::vector<std::thread> workers;
    workers.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        workers.emplace_back([&out, &names, i, size] { out[i] = MakeProceduralTexture(names[i], size); });
    for (auto& w : workers) w.join();
    return out;
}

MipChain MakeMipChain(std::vector<uint8_t> full, int size) {
    MipChain levels;
    levels.push_back(std::move(full));
    for (int s = size; s > 1;) {
        const int n = std::max(1, s / 2);
        const std::vector<uint8_t>& src = levels.back();
        std::vector<uint8_t> dst(static_cast<size_t>(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                for (int c = 0; c < 4; ++c) {
                    // The 2x2 block above this texel (clamped for odd sizes), rounded to nearest.
                    const int x0 = std::min(2 * x, s - 1), x1 = std::min(2 * x + 1, s - 1);
                    const int y0 = std::min(2 * y, s - 1), y1 = std::min(2 * y + 1, s - 1);
                    auto at = [&](int px, int py) { return src[(static_cast<size_t>(py) * s + px) * 4 + c]; };
                    const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    dst[(static_cast<size_t>(y) * n + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
                }
        levels.push_back(std::move(dst));
        s = n;
    }
    return levels;
}

namespace {

std::vector<MipChain> MakeAllMipChains(int size) {
    const auto& names = engine::ProceduralTextureNames();
    std::vector<MipChain> out(names.size());
    std::vector<std::thread> workers;
    workers.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        workers.emplace_back([&out, &names, i, size] { out[i] = MakeMipChain(MakeProceduralTexture(names[i], size), size); });
    for (auto& w : workers) w.join();
    return out;
}

std::mutex preparedMutex;
std::map<int, std::shared_future<std::vector<MipChain>>> prepared;

std::shared_future<std::vector<MipChain>> Prepared(int size) {
    std::lock_guard lock(preparedMutex);
    auto it = prepared.find(size);
    if (it == prepared.end())
        it = prepared.emplace(size, std::async(std::launch::async, [size] { return MakeAllMipChains(size); }).share()).first;
    return it->second;
}

}  // namespace

void PrepareProceduralTextures(int size) { Prepared(std::clamp(size, 1, 2048)); }

void UploadProceduralTextureArray(int size) {
    size = std::clamp(size, 1, 2048);
    const std::vector<MipChain>& chains = Prepared(size).get();
    const auto layers = static_cast<GLsizei>(chains.size());
    std::vector<uint8_t> level;
    int s = size;
    for (size_t l = 0; !chains.empty() && l < chains.front().size(); ++l, s = std::max(1, s / 2)) {
        // One level of every layer in one call: the layers one after another.
        const size_t bytes = static_cast<size_t>(s) * s * 4;
        level.resize(bytes * chains.size());
        for (size_t i = 0; i < chains.size(); ++i) std::copy(chains[i][l].begin(), chains[i][l].end(), level.begin() + static_cast<long>(bytes * i));
        glTexImage3D(GL_TEXTURE_2D_ARRAY, static_cast<GLint>(l), GL_RGBA8, s, s, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
    }
}

int ProceduralTextureLayer(std::string_view name) {
    const auto& names = engine::ProceduralTextureNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == "white") return static_cast<int>(i);
    return 0;
}

}  // namespace desktop
