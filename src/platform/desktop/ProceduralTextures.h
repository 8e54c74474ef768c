#pragma once
// The textures materials name ("checker", "asphalt", "road", "grass", ...), drawn in code as tiling
// RGBA pictures so the game needs no image files. Pure computation; the renderer uploads them.
#include <cstdint>
#include <string_view>
#include <vector>

namespace desktop {

/// RGBA8 pixels (size x size, rows top to bottom) of the procedural texture `name`; a name the engine
/// does not list as procedural gives plain white. Every texture tiles seamlessly.
std::vector<uint8_t> MakeProceduralTexture(std::string_view name, int size);

/// Every texture of engine::ProceduralTextureNames(), in that order, drawn on several threads.
std::vector<std::vector<uint8_t>> MakeAllProceduralTextures(int size);

/// Layer of `name` in the renderer's texture array: its place in engine::ProceduralTextureNames(),
/// or the white layer for an empty or unknown name.
int ProceduralTextureLayer(std::string_view name);

}  // namespace desktop
