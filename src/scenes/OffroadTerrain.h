#pragma once
// The ground of an offroad level as heights: natural bumps of the level's roughness and seed,
// its hills and dips, walls rising at the edge of the square, the track laid through it at its own
// heights with a little bump left under the wheels, then dug out under the fail zones and fords.
// It is drawn in square chunks, so what is off screen is skipped, each with coarser meshes that
// stand in for it where the difference is a few pixels (the collider always has every corner).
#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handles.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"
#include "scenes/OffroadLevels.h"

namespace velmorin::offroadterrain {

struct Heights {
    int cells = 0;
    float cell = 1;
    /// The square's corner at height 0.
    engine::Vec3 corner{0.f};
    /// (cells + 1)^2 corner heights, row by row along +Z, each row along +X.
    std::vector<float> heights;
    /// Bilinear height at a world point (clamped to the square).
    float At(float x, float z) const;
};

/// Cells along each side of one chunk of the seen ground.
constexpr int kChunkCells = 24;
/// Coarser meshes of a chunk: every `step`-th corner inside it.
constexpr int kDetailSteps[] = {1, 2, 4, 8};
constexpr int kDetailLevels = 4;

/// The seen surface of the `nx` x `nz` cells from corner (`x0`, `z0`) of `g`, in the ground's own
/// space: flat-shaded triangles through every `step`-th corner (cells split along the same diagonal
/// as the full field). Along the chunk's edge every corner is kept whatever the step, so chunks of
/// any two steps meet without a crack. `step` must divide `nx` and `nz` (1 always does).
std::shared_ptr<const engine::Mesh> ChunkMesh(const Heights& g, int x0, int z0, int nx, int nz, int step);

/// The largest height difference between the full field and the chunk's mesh at `step` (metres).
float ChunkError(const Heights& g, int x0, int z0, int nx, int nz, int step);

/// Picks, each frame, the coarsest mesh of every chunk whose height error stays under
/// `pixelTolerance` pixels from the nearest perspective camera. While the level starts it shows
/// each level of detail once, so every mesh is on the graphics card before play.
class GroundDetail : public engine::Component {
public:
    struct Chunk {
        engine::Ref<engine::MeshRenderer> renderer;
        /// The chunk's box in the world, taken while the level starts (the ground stands still).
        engine::Bounds bounds;
        std::array<std::shared_ptr<const engine::Mesh>, kDetailLevels> meshes;
        std::array<float, kDetailLevels> error{};
        int levels = 1;
        int current = 0;
    };
    std::vector<Chunk> chunks;
    float pixelTolerance = 3.f;
    /// Meshes swapped so far (a still camera swaps none).
    long long changes = 0;
    void LateUpdate() override;
    /// Shows each level of detail on the next frames again (a renderer that came up after the
    /// level was built then gets every mesh before play) and takes the chunks' boxes again.
    void Warm() { warm_ = kDetailLevels; }
    /// The level of detail chunk `i` draws (0: every corner).
    int LevelOf(size_t i) const { return chunks[i].current; }

private:
    void Show(Chunk& c, int level);
    int warm_ = kDetailLevels;
};

/// The ground under `parent`: "Ground" holds the heightfield collider over every corner and the
/// chunk picker; its children "Chunk<x>_<z>" draw the surface in chunks of `kChunkCells` cells.
engine::GameObject& BuildGround(engine::Engine& e, const Heights& g, std::shared_ptr<engine::Material> material,
                                engine::GameObject& parent);

/// The shaped ground of level `L`.
Heights Shape(const OffroadLevel& L);
/// The ground before it is dug out under water, mud, ravines and fords: where props, the start
/// and the goal stand (a bridge's ends on the track either side of a creek).
float Surface(const OffroadLevel& L, float x, float z);

}  // namespace velmorin::offroadterrain
