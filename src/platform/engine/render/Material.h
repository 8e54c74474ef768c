#pragma once
// Materials: a shader and its property values (colours, floats, textures with offset and scale).
// Materials are assets shared by reference (std::shared_ptr): every renderer that names the same
// material draws with the same values, so changing one shared material recolours every object that
// uses it. Named materials live in the Materials registry for the whole run (see below).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/engine/render/Shader.h"

namespace engine {

struct MaterialProperty {
    std::string name;
    PropertyKind kind = PropertyKind::Float;
    /// Float: x. Colour and vector: all four.
    Vec4 value{0.f};
    /// Texture properties only.
    std::string texture;
    Vec2 offset{0.f};
    Vec2 scale{1.f};
};

class Material {
public:
    /// A material that is not in the registry (instances, clones, throw-away looks). An unknown
    /// shader id is logged and the material uses "Standard".
    static std::shared_ptr<Material> Create(std::string name, std::string_view shaderId = "Standard");

    Material(std::string name, const Shader& shader);

    const std::string& name() const { return name_; }
    const Shader& shader() const { return *shader_; }
    const std::string& shaderId() const { return shader_->id; }
    /// Switches the shader. Properties keep their values; the new shader's properties the material
    /// lacks are added with their defaults. An unknown id is logged and the shader stays (false).
    bool SetShader(std::string_view shaderId);
    bool SetShader(const Shader& shader) { return SetShader(shader.id); }
    RenderQueue renderQueue() const { return shader_->queue; }

    /// Grows by one with every change of a value or the shader, so a renderer can keep what it
    /// derived from the material until the number moves.
    uint64_t version() const { return version_; }

    // Named properties. Setting a property the material lacks adds it; setting one of another kind
    // is logged and ignored. Reading one it lacks gives zero (a clear colour, no texture).
    bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, const Color& c);
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const Vec4& v);
    Vec4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, std::string_view texture);
    const std::string& GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vec2& offset);
    Vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vec2& scale);
    Vec2 GetTextureScale(std::string_view name) const;

    // The common properties by their usual names.
    Color color() const { return GetColor(kColorProperty); }
    void SetColor(const Color& c) { SetColor(kColorProperty, c); }
    const std::string& mainTexture() const { return GetTexture(kMainTexProperty); }
    void SetMainTexture(std::string_view texture) { SetTexture(kMainTexProperty, texture); }
    Vec2 mainTextureOffset() const { return GetTextureOffset(kMainTexProperty); }
    void SetMainTextureOffset(const Vec2& offset) { SetTextureOffset(kMainTexProperty, offset); }
    Vec2 mainTextureScale() const { return GetTextureScale(kMainTexProperty); }
    void SetMainTextureScale(const Vec2& scale) { SetTextureScale(kMainTexProperty, scale); }
    Color emissionColor() const { return GetColor(kEmissionColorProperty); }
    void SetEmissionColor(const Color& c) { SetColor(kEmissionColorProperty, c); }

    /// Copies every value of `other` that this material also has (same name and kind; textures with
    /// their offset and scale). Properties only one of the two has are left alone, and this material
    /// keeps its own shader.
    void CopyPropertiesFromMaterial(const Material& other);
    /// A new, unregistered material with the same shader and values.
    std::shared_ptr<Material> Clone(std::string name = {}) const;

    const std::vector<MaterialProperty>& properties() const { return properties_; }

private:
    const MaterialProperty* FindProperty(std::string_view name) const;
    MaterialProperty* Slot(std::string_view name, PropertyKind kind, bool create);
    void AddShaderDefaults();

    std::string name_;
    const Shader* shader_;
    std::vector<MaterialProperty> properties_;  // a handful each: a scan beats a map here
    uint64_t version_ = 1;
};

/// The named materials of the run. Scenes ask for their materials by name when they are built; the
/// first ask creates the material, every later ask (in this or any later scene) gets the same one,
/// with whatever the game has changed on it since. So a paint colour picked in one scene shows in
/// the next, and a fresh run (a new engine: a restart of the game, or the next test) starts from
/// the scenes' own values again. The registry is an engine System and is not touched by scene loads.
class Materials final : public System {
public:
    explicit Materials(Engine& engine) : System(engine) {}

    /// The material `name` of the running engine. Created on the first ask with `shaderId`, and
    /// `init` (if given) sets its starting values then; later asks return it untouched.
    static std::shared_ptr<Material> Define(std::string_view name, std::string_view shaderId = "Standard",
                                            const std::function<void(Material&)>& init = {});
    /// The material `name`, or null when no scene has defined it.
    static std::shared_ptr<Material> Find(std::string_view name);
    static size_t Count();

private:
    static Materials& Current();
    std::unordered_map<std::string, std::shared_ptr<Material>> byName_;
};

}  // namespace engine
