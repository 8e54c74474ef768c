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

/// One texture and its mip levels, each half the size of the one before down to 1x1 (2x2 box
/// filter), the full size first.
using MipChain = std::vector<std::vector<uint8_t>>;
MipChain MakeMipChain(std::vector<uint8_t> full, int size);

/// Starts drawing every texture with its mip levels at `size` in the background, so the window and
/// context can open meanwhile; the upload below takes the result. Once per size per process.
void PrepareProceduralTextures(int size);

/// Uploads every procedural texture with its mip levels (built on the texture workers, not by the
/// driver) into the GL_TEXTURE_2D_ARRAY bound now, one layer per texture.
void UploadProceduralTextureArray(int size);

/// Layer of `name` in the renderer's texture array: its place in engine::ProceduralTextureNames(),
/// or the white layer for an empty or unknown name.
int ProceduralTextureLayer(std::string_view name);

}  // namespace desktop
