// The look book of the model kit: every recipe in data/models on a turntable grid, each turned a
// little further than the last and scaled to its cell, in one picture taken in the desktop window.
// Run under xvfb-run:  model_lookbook OUT.png [WIDTH HEIGHT]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/Harness.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Renderer.h"
#include "world/Kit.h"
#include "world/models/ModelBuilder.h"

// Lays the kit's models out on one grid under a single sun and camera, then saves the last frame
// drawn. The window opens first, so a machine without a display fails before any model is built.
// The scene is then built in one block, each model being measured at full size and scaled
// afterwards. Exit codes are 2 for missing arguments, 1 when the window or the picture fails, and
// 0 once the file is written.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: model_lookbook OUT.png [WIDTH HEIGHT]\n");
        return 2;
    }
    namespace kit = velmorin::kit;
    harness::Harness h;
    engine::Engine& e = h.engine();
    // Declared after the harness, so it is destroyed first, while the engine it was given still
    // exists.
    desktop::DesktopGame game(e);
    desktop::DesktopConfig cfg;
    cfg.audio = false;
    cfg.vsync = false;
    // A width without a height is ignored and the default size stays.
    if (argc > 3) cfg.width = std::atoi(argv[2]), cfg.height = std::atoi(argv[3]);
    std::string error;
    if (!game.Start(cfg, &error)) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    const auto names = velmorin::models::RecipeNames();
    // Makes the grid wider than deep: 20 recipes give ceil(sqrt(32)) = 6 columns and, rounding up,
    // 4 rows.
    const int cols = static_cast<int>(std::ceil(std::sqrt(names.size() * 1.6)));
    const float cell = 6.f;
    const int rows = static_cast<int>((names.size() + cols - 1) / cols);
    {
        engine::Engine::BuildScope scope(e);
        auto& rs = engine::RenderSettings::Get();
        rs.ambientLight = {0.5f, 0.52f, 0.56f, 1};
        kit::Sun(e, {48, -40, 0}, {1.f, 0.96f, 0.88f, 1}, 1.15f);
        kit::Prop(e, "Floor", engine::Mesh::Box({cols * cell + 8, 0.2f, rows * cell + 8}),
                  kit::Surface("Lookbook/Floor", {0.9f, 0.9f, 0.9f, 1}, {"concrete", 4.f}), {0, -0.1f, 0});
        for (size_t i = 0; i < names.size(); ++i) {
            const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
            engine::GameObject& table = e.CreateObject("Turntable " + names[i]);
            // Centres the grid on the origin with the first row farthest from the camera: with 6
            // columns and 4 rows, x runs from -15 to 15 and z from 9 down to -9.
            table.transform().localPosition = {(c - (cols - 1) * 0.5f) * cell, 0, ((rows - 1) * 0.5f - r) * cell};
            table.transform().SetLocalEulerAngles({0, 150.f + 25.f * float(i), 0});
            kit::Prop(e, "Disc", engine::Mesh::Cylinder(cell * 0.45f, 0.08f, 32),
                      kit::Material("Lookbook/Disc", {0.35f, 0.38f, 0.45f, 1}), {0, 0.04f, 0}, {}, &table);
            // A node of its own, so the fitting scale reaches the model and its mounts but not the
            // disc.
            engine::GameObject& holder = e.CreateObject("Holder", &table);
            holder.transform().localPosition = {0, 0.08f, 0};
            // Wheel mounts where a car's wheels are, scaled with the body below.
            std::vector<engine::GameObject*> mounts;
            const auto& recipe = velmorin::models::LoadRecipe(names[i]);
            if (!recipe.wheel.empty()) {
                const bool big = names[i] == "long_truck" || names[i] == "car_carrier";
                const float track = big ? 2.0f : 1.56f, base = big ? 9.f : (names[i] == "forklift" ? 1.6f : 2.6f);
                const float radius = big ? 0.5f : (names[i] == "forklift" ? 0.32f : names[i] == "jeep" ? 0.38f : names[i] == "suv" ? 0.42f : 0.36f);
                for (int k = 0; k < 4; ++k) {
                    engine::GameObject& m = e.CreateObject("Mount", &holder);
                    // Order is front pair, then rear pair, negative x first. The default car gets
                    // x of ±0.78 and z of ±1.3; the long ones shift back to 3 and -6.
                    m.transform().localPosition = {(k % 2 ? 0.5f : -0.5f) * track, radius, (k < 2 ? 0.5f : -0.5f) * base + (big ? -1.5f : 0.f)};
                    mounts.push_back(&m);
                }
            }
            auto built = velmorin::models::BuildModel(e, names[i], holder, mounts);
            // Fit the model to its cell.
            engine::Bounds all;
            bool first = true;
            for (auto* mr : holder.GetComponentsInChildren<engine::MeshRenderer>(true)) {
                const engine::Bounds b = mr->bounds();
                // The first box replaces the default one, which would otherwise be merged into the
                // union.
                all = first ? b : engine::Bounds::FromMinMax(glm::min(all.min(), b.min()), glm::max(all.max(), b.max()));
                first = false;
            }
            // Extents are half sizes, hence the doubling; height counts for less, so a 6 m tall
            // model still fits unscaled.
            const float size = std::max({all.extents.x, all.extents.z, all.extents.y * 0.8f}) * 2.f;
            // Shrinks to 4.8 m at most and doubles anything under 2 m: size 12 gives 0.4, size 3
            // gives 1, size 1.5 gives 2.
            const float k = std::min(1.f, cell * 0.8f / std::max(size, 0.1f)) * (size < 2.f ? 2.f : 1.f);
            holder.transform().localScale = engine::Vec3(k);
            (void)built;
        }
        // Height and distance grow with the rows, keeping the same angle on any grid.
        auto& cam = kit::Camera(e, "Camera", {0, rows * cell * 0.95f, -rows * cell * 0.95f}, {42, 0, 0}, true, 50.f, 500.f);
        (void)cam;
    }
    game.SetCaptureFrames(true);
    for (int i = 0; i < 5; ++i) game.RunFrame(1.0 / 60);
    if (!game.SaveScreenshot(argv[1], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s: %zu models\n", argv[1], names.size());
    return 0;
}
