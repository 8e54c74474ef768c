#pragma once
// The shaders the renderer knows, by id, with the properties each one declares. A material takes its
// property list from its shader; the desktop renderer maps each id to one GL program.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class PropertyKind : unsigned char { Float, Color, Vector, Texture };

/// Draw order buckets: the sky first, opaque geometry front to back, transparent geometry back to front.
enum class RenderQueue : int { Background = 1000, Geometry = 2000, Transparent = 3000 };

struct ShaderProperty {
    std::string name;
    PropertyKind kind = PropertyKind::Float;
    /// Float: x. Colour and vector: all four.
    Vec4 defaultValue{0.f};
    /// Texture: the texture name it starts with ("" draws as plain white).
    std::string defaultTexture;
};

struct Shader {
    std::string id;
    RenderQueue queue = RenderQueue::Geometry;
    /// Takes the scene's lights and ambient colour (otherwise the colour is drawn as it is).
    bool lit = true;
    std::vector<ShaderProperty> properties;

    const ShaderProperty* Find(std::string_view name) const {
        for (const auto& p : properties)
            if (p.name == name) return &p;
        return nullptr;
    }
};

// Property names used across the engine.
inline constexpr std::string_view kColorProperty = "_Color";
inline constexpr std::string_view kMainTexProperty = "_MainTex";
inline constexpr std::string_view kEmissionColorProperty = "_EmissionColor";
inline constexpr std::string_view kEmissionMapProperty = "_EmissionMap";
inline constexpr std::string_view kSkyTopProperty = "_TopColor";
inline constexpr std::string_view kSkyHorizonProperty = "_HorizonColor";
inline constexpr std::string_view kSkyBottomProperty = "_BottomColor";
inline constexpr std::string_view kSkyExponentProperty = "_Exponent";
/// 0..1: how strongly the sun's highlight shows (paint, glass, metal, water).
inline constexpr std::string_view kGlossinessProperty = "_Glossiness";
/// Metres per tile of the main texture, laid out in world space (ground, walls, roads) instead of
/// the mesh's own coordinates; missing or 0: the mesh's coordinates.
inline constexpr std::string_view kWorldTileProperty = "_WorldTile";
/// Texture lengths per second the main texture slides by itself (water).
inline constexpr std::string_view kTextureFlowProperty = "_Flow";

/// The table of shaders. Built-in: "Standard" (lit, colour, main texture, emission, glossiness),
/// "Unlit" (colour times texture, no lighting), "Transparent" (lit, blended by the colour's alpha)
/// and "Skybox/Gradient" (top, horizon and bottom colours for the sky). The table is the same for
/// every run of the process: shaders are code, not game state.
class Shaders {
public:
    /// The shader with this id, or null.
    static const Shader* Find(std::string_view id);
    /// "Standard".
    static const Shader& Default();
    /// Adds a shader; an id already in the table is refused with a warning (false). Pointers to
    /// shaders stay valid for the life of the process.
    static bool Register(Shader shader);
    static std::vector<std::string> Ids();

private:
    static std::vector<std::unique_ptr<Shader>>& Table();
};

/// Texture names the renderer draws procedurally. Other names are kept on materials as given (for
/// image files later); the renderer draws a texture it does not know as plain white.
const std::vector<std::string>& ProceduralTextureNames();
bool IsProceduralTexture(std::string_view name);

}  // namespace engine
