/*
 * Draws the engine's named textures from formulas and uploads them as the layers of one GL array
 * texture. Pixel gives the colour of a name at a point of the tile, built on hashed lattice noise,
 * so the same name and size produce the same bytes each time. PrepareProceduralTextures starts
 * drawing and mip-mapping on worker threads, and UploadProceduralTextureArray waits for that
 * result, or starts it if nobody has. Layers follow the order of engine::ProceduralTextureNames(),
 * which is also what ProceduralTextureLayer searches.
 */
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

// Mixes a lattice point and a seed into 32 bits. The arithmetic is unsigned, so overflow wraps in
// a defined way, and the shifts carry high bits down into the low ones that Lattice keeps.
uint32_t HashLattice(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// A fixed pseudo-random value from 0 to 1 for a lattice point. `period` must be positive.
float Lattice(int x, int y, int period, uint32_t seed) {
    // `%` keeps the sign of its left side, hence the second step: with period 8, -1 becomes 7 and
    // 8 becomes 0.
    x = ((x % period) + period) % period;  // wrapping makes the noise tile
    y = ((y % period) + period) % period;
    // 24 bits is what a float holds exactly, so the value reaches 1 but does not round past it.
    return static_cast<float>(HashLattice(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF);
}

// Smooth value noise over a `period`-cell lattice, u and v in cells.
float ValueNoise(float u, float v, int period, uint32_t seed) {
    // Floor, not a plain cast, so the cell is also right for negative coordinates.
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    float fx = u - x0, fy = v - y0;
    // Smoothstep makes the slope zero at the lattice points, which hides the grid. A fraction of
    // 0.25 becomes 0.0625 * 2.5 = 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
    const float c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    // Blends along u on the two rows, then between the rows along v.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves of value noise; s and t in 0..1 over one tile.
float Fbm(float s, float t, int baseCells, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    int cells = baseCells;
    for (int o = 0; o < octaves; ++o) {
        // The period equals the number of cells across the tile, so each octave wraps at the
        // tile's edge. The seed offset keeps the octaves from sharing lattice values.
        sum += amp * ValueNoise(s * cells, t * cells, cells, seed + o * 101u);
        norm += amp;
        amp *= 0.5f;
        cells *= 2;
    }
    // Dividing by the summed weights keeps the result in 0..1 for any octave count; two octaves
    // weigh 0.5 + 0.25 = 0.75.
    return sum / norm;
}

struct Rgb {
    float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }

// The colour of texture `name` at s, t in 0..1. Components may go above 1, as with highlights;
// MakeProceduralTexture clamps them. Each noise call has its own seed, so patterns within a
// texture do not line up.
Rgb Pixel(std::string_view name, float s, float t) {
    if (name == "black") return {0, 0, 0};
    if (name == "checker") {
        // Eight squares a side: s = 0.2 and t = 0.3 fall in squares 1 and 2, the sum 3 is odd, and
        // the texel is the darker grey.
        const bool odd = ((static_cast<int>(s * 8) + static_cast<int>(t * 8)) & 1) != 0;
        return odd ? Rgb{0.55f, 0.55f, 0.55f} : Rgb{0.95f, 0.95f, 0.95f};
    }
    if (name == "noise") {
        const float n = Fbm(s, t, 8, 4, 1);
        return {n, n, n};
    }
    if (name == "asphalt" || name == "road") {
        const float n = Fbm(s, t, 16, 3, 2);
        // One lattice value per cell of a 256 grid, without smoothing. About 7 in 100 cells pass
        // the threshold and become light specks.
        const float speck = Lattice(static_cast<int>(s * 256), static_cast<int>(t * 256), 256, 3) > 0.93f ? 0.08f : 0.f;
        Rgb c = Scale({0.24f, 0.24f, 0.26f}, 0.8f + 0.4f * n);
        c = {c.r + speck, c.g + speck, c.b + speck};
        if (name == "road") {
            // Solid edge lines across u, a dashed centre line along v.
            const float u = s;
            const bool edge = (u > 0.04f && u < 0.07f) || (u > 0.93f && u < 0.96f);
            // Four dashes per tile, each painted for half of its quarter. A whole number of dashes
            // keeps the pattern continuous when the tile repeats.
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
        // Twelve whole waves along t, so they meet at the tile's edge. The noise shifts their
        // phase and bends the ripples.
        const float ripple = 0.5f + 0.5f * std::sin((t * 12 + 0.6f * Fbm(s, t, 4, 2, 8)) * 6.2831853f);
        return Mix({0.78f, 0.68f, 0.48f}, {0.9f, 0.82f, 0.62f}, 0.6f * n + 0.4f * ripple);
    }
    if (name == "snow") {
        const float n = Fbm(s, t, 8, 3, 9);
        return Mix({0.86f, 0.9f, 0.96f}, {1.f, 1.f, 1.f}, n);
    }
    if (name == "rock") {
        const float n = Fbm(s, t, 4, 6, 10);
        // Dark lines appear where a second noise passes through 0.5: the band from 0.48 to 0.52
        // follows that contour.
        const float crack = std::abs(Fbm(s, t, 6, 3, 11) - 0.5f) < 0.02f ? 0.6f : 1.f;
        return Scale(Mix({0.35f, 0.34f, 0.33f}, {0.62f, 0.6f, 0.57f}, n), crack);
    }
    if (name == "concrete") {
        const float n = Fbm(s, t, 16, 3, 12);
        const bool joint = std::fmod(s * 2, 1.f) < 0.012f || std::fmod(t * 2, 1.f) < 0.012f;
        return Scale(Mix({0.6f, 0.6f, 0.58f}, {0.76f, 0.76f, 0.74f}, n), joint ? 0.7f : 1.f);
    }
    if (name == "gravel") {
        // Stones in a few sizes: each cell of a jittered grid holds one, lit from the top left.
        Rgb c = Mix({0.42f, 0.40f, 0.37f}, {0.52f, 0.50f, 0.46f}, Fbm(s, t, 16, 2, 13));
        const int cells = 24;
        const float u = s * cells, v = t * cells;
        const int cx = static_cast<int>(std::floor(u)), cy = static_cast<int>(std::floor(v));
        float best = 9, shade = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // The stone's centre sits between 0.2 and 0.8 of its cell. A stone can lie nearer
                // in a neighbouring cell, so all nine cells around the texel are searched.
                const float jx = Lattice(cx + dx, cy + dy, cells, 14), jy = Lattice(cx + dx, cy + dy, cells, 15);
                const float px = cx + dx + 0.2f + 0.6f * jx - u, py = cy + dy + 0.2f + 0.6f * jy - v;
                const float d = std::sqrt(px * px + py * py);
                if (d < best) best = d, shade = Lattice(cx + dx, cy + dy, cells, 16) + 0.6f * (py - px);
            }
        // A stone is a disc of radius 0.42 cells around the nearest centre, darkening from 1 in
        // the middle to 0.79 at the rim. Beyond that the ground shows.
        if (best < 0.42f) c = Scale(Mix({0.48f, 0.46f, 0.42f}, {0.74f, 0.72f, 0.68f}, std::clamp(shade, 0.f, 1.f)), 1.f - 0.5f * best);
        return c;
    }
    if (name == "water") {
        // Soft ripples; the renderer slides the texture over time, so the surface moves.
        const float n = Fbm(s, t, 6, 4, 17);
        // The factors 6 and 4 are whole numbers, so the slanted waves continue across both edges
        // of the tile.
        const float ripple = 0.5f + 0.5f * std::sin((s * 6 + t * 4 + 2.5f * n) * 6.2831853f);
        const float glint = Fbm(s, t, 24, 2, 18) > 0.72f ? 0.25f : 0.f;
        Rgb c = Mix({0.62f, 0.78f, 0.88f}, {0.88f, 0.96f, 1.f}, 0.5f * n + 0.5f * ripple * ripple);
        return {c.r + glint, c.g + glint, c.b + glint};
    }
    if (name == "facade") {
        // One storey and one window bay per tile: wall, window with frame and sill, a darker floor band.
        const float n = Fbm(s, t, 8, 3, 19);
        Rgb c = Scale({0.92f, 0.9f, 0.86f}, 0.9f + 0.1f * n);
        // `wx` runs from 0 to 1 twice across the tile, while `wy` runs once along t.
        const float wx = std::fmod(s * 2, 1.f), wy = t;
        if (wy > 0.88f) c = Scale(c, 0.82f);  // floor band
        const bool window = wx > 0.18f && wx < 0.82f && wy > 0.22f && wy < 0.78f;
        // This rectangle contains the window, so the frame is what remains when the window is
        // taken out, a border 0.04 wide.
        const bool frame = wx > 0.14f && wx < 0.86f && wy > 0.18f && wy < 0.82f;
        if (frame && !window) c = {0.35f, 0.36f, 0.38f};
        if (window) {
            // Glass: dark with the sky's light towards the top, a lit pane now and then.
            const bool lit = Lattice(static_cast<int>(s * 2), 0, 2, 20) > 0.8f;
            c = lit ? Rgb{0.95f, 0.85f, 0.55f} : Mix({0.16f, 0.22f, 0.3f}, {0.45f, 0.58f, 0.7f}, (wy - 0.22f) / 0.56f);
            if (std::abs(wx - 0.5f) < 0.015f) c = {0.35f, 0.36f, 0.38f};  // mullion
        }
        // Drawn last because it covers the strip of frame between 0.18 and 0.22.
        if (wy > 0.18f && wy < 0.22f && wx > 0.1f && wx < 0.9f) c = {0.8f, 0.8f, 0.78f};  // sill
        return c;
    }
    if (name == "metal") {
        // Brushed sheet with a seam at the tile's edge and a few rivets.
        const float brushed = Fbm(s * 0.05f, t, 64, 2, 21);
        Rgb c = Scale({0.78f, 0.8f, 0.82f}, 0.85f + 0.15f * brushed);
        if (std::fmod(t * 2, 1.f) < 0.02f) c = Scale(c, 0.6f);
        const float rx = std::fmod(s * 8, 1.f) - 0.5f, ry = std::fmod(t * 2, 1.f) - 0.06f;
        // rx is measured in eighths of the tile and ry in halves, four times as long. The factor
        // 16 makes up for that, so the rivets come out round.
        if (rx * rx + ry * ry * 16 < 0.02f) c = Scale(c, 1.15f);
        return c;
    }
    if (name == "kerb") {
        // Red and white blocks along the tile, a joint between them.
        const float u = std::fmod(s * 2, 1.f);
        Rgb c = u < 0.5f ? Rgb{0.85f, 0.16f, 0.12f} : Rgb{0.94f, 0.94f, 0.92f};
        if (u < 0.02f || std::abs(u - 0.5f) < 0.02f) c = Scale(c, 0.55f);
        return Scale(c, 0.9f + 0.1f * Fbm(s, t, 16, 2, 22));
    }
    if (name == "clouds") {
        // Heaps of cloud: billowy noise pushed towards 0 and 1 (the sky takes it as coverage).
        const float n = Fbm(s, t, 4, 5, 23);
        // Noise up to 0.35 gives 0 and from about 0.8 gives 1; a value of 0.5 gives 0.33.
        const float b = std::clamp((n - 0.35f) * 2.2f, 0.f, 1.f);
        return {b, b, b};
    }
    // Reached by a name without a branch above, which includes "white".
    return {1, 1, 1};
}

}  // namespace

// Returns size * size RGBA texels, opaque, with row 0 at the smallest t. The size is clamped, so
// the result can be smaller than asked for.
std::vector<uint8_t> MakeProceduralTexture(std::string_view name, int size) {
    size = std::clamp(size, 1, 2048);
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    const bool known = engine::IsProceduralTexture(name);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampling at texel centres keeps s and t strictly inside 0..1: at size 4 they are
            // 0.125, 0.375, 0.625 and 0.875. A name the engine does not know gives plain white.
            const Rgb c = known ? Pixel(name, (x + 0.5f) / size, (y + 0.5f) / size) : Rgb{1, 1, 1};
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            // Clamped before the cast, because converting an out-of-range float to a byte is
            // undefined. Adding 0.5 rounds to nearest, so 0.5 becomes 128.
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255.f + 0.5f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255.f + 0.5f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255.f + 0.5f);
            p[3] = 255;
        }
    return px;
}

std::vector<std::vector<uint8_t>> MakeAllProceduralTextures(int size) {
    const auto& names = engine::ProceduralTextureNames();
    // Sized up front and not grown afterwards, so each thread can write its own element without a
    // lock.
    std::vector<std::vector<uint8_t>> out(names.size());
    // Start-up time: each texture on its own thread (they share nothing).
    std::vector<std::thread> workers;
    workers.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        workers.emplace_back([&out, &names, i, size] { out[i] = MakeProceduralTexture(names[i], size); });
    // The threads refer to the locals here, so all of them must end before the function returns.
    for (auto& w : workers) w.join();
    return out;
}

// Halves the picture down to 1x1, each level made from the one before. `full` must hold size *
// size RGBA texels. A size of 256 gives 9 levels; 5 gives 5, 2 and 1.
MipChain MakeMipChain(std::vector<uint8_t> full, int size) {
    MipChain levels;
    levels.push_back(std::move(full));
    for (int s = size; s > 1;) {
        const int n = std::max(1, s / 2);
        // Refers into `levels`, so it must not be used after the push_back below, which may move
        // the elements.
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
                    // Adding 2 before dividing by 4 rounds instead of cutting off: 10, 11, 11 and
                    // 11 add up to 43 and give 11.
                    dst[(static_cast<size_t>(y) * n + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
                }
        levels.push_back(std::move(dst));
        s = n;
    }
    return levels;
}

namespace {

// Drawing and mip-mapping of one texture share a thread. `size` must already be within 1..2048:
// MakeProceduralTexture clamps it but MakeMipChain does not, and the two must agree.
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

// Returns the shared result for a size and starts the work on the first request. Search and insert
// happen under one lock, so two callers cannot start the same size twice. The lock is not held
// while drawing, and waiting is left to the caller.
std::shared_future<std::vector<MipChain>> Prepared(int size) {
    std::lock_guard lock(preparedMutex);
    auto it = prepared.find(size);
    if (it == prepared.end())
        it = prepared.emplace(size, std::async(std::launch::async, [size] { return MakeAllMipChains(size); }).share()).first;
    return it->second;
}

}  // namespace

// Clamps as the upload does, so a request for 4096 and one for 2048 find the same entry.
void PrepareProceduralTextures(int size) { Prepared(std::clamp(size, 1, 2048)); }

// Needs a current GL context with the target texture bound to GL_TEXTURE_2D_ARRAY. It fills the
// levels and leaves filtering and wrapping to the caller.
void UploadProceduralTextureArray(int size) {
    size = std::clamp(size, 1, 2048);
    // The reference outlives the temporary future because the map keeps the shared state.
    const std::vector<MipChain>& chains = Prepared(size).get();
    const auto layers = static_cast<GLsizei>(chains.size());
    std::vector<uint8_t> level;
    int s = size;
    // All chains come from the same size and so have the same number of levels, which is why the
    // first one can set the count. `s` follows the halving in MakeMipChain.
    for (size_t l = 0; !chains.empty() && l < chains.front().size(); ++l, s = std::max(1, s / 2)) {
        // One level of every layer in one call: the layers one after another.
        const size_t bytes = static_cast<size_t>(s) * s * 4;
        level.resize(bytes * chains.size());
        // Layer i starts at `bytes * i`, the layout glTexImage3D expects. At size 256, level 0
        // uses 262144 bytes per layer.
        for (size_t i = 0; i < chains.size(); ++i) std::copy(chains[i][l].begin(), chains[i][l].end(), level.begin() + static_cast<long>(bytes * i));
        glTexImage3D(GL_TEXTURE_2D_ARRAY, static_cast<GLint>(l), GL_RGBA8, s, s, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
    }
}

// The array layer for a name. Unknown names get the white layer, which leaves a tint unchanged
// when multiplied, and layer 0 if there is no white.
int ProceduralTextureLayer(std::string_view name) {
    const auto& names = engine::ProceduralTextureNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == "white") return static_cast<int>(i);
    return 0;
}

}  // namespace desktop
