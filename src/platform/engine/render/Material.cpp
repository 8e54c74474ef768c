/*
 * Stores a material's values as a short list of named, typed properties on top of a shader, and
 * keeps the named materials of the running engine. Setters go through Slot, which finds or adds
 * the entry and refuses a kind mismatch; they then compare with the stored value and raise
 * version_ on a real difference, so repeating a value costs a renderer nothing. Getters go through
 * FindProperty and give a neutral value when the name or kind does not fit. Materials looks up the
 * current engine's table on each call, so its contents belong to that engine.
 */
#include "platform/engine/render/Material.h"

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"

namespace engine {

namespace {
const char* KindName(PropertyKind k) {
    switch (k) {
        case PropertyKind::Float:
            return "a float";
        case PropertyKind::Color:
            return "a colour";
        case PropertyKind::Vector:
            return "a vector";
        case PropertyKind::Texture:
            return "a texture";
    }
    return "?";
}
Vec4 ToVec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
// GetTexture returns a reference, so the no-texture answer needs a string that outlives the call.
const std::string& NoTexture() {
    static const std::string none;
    return none;
}
}  // namespace

std::shared_ptr<Material> Material::Create(std::string name, std::string_view shaderId) {
    const Shader* s = Shaders::Find(shaderId);
    if (!s) {
        LogWarning("material \"" + name + "\": unknown shader \"" + std::string(shaderId) +
                   "\"; using Standard");
        s = &Shaders::Default();
    }
    return std::make_shared<Material>(std::move(name), *s);
}

Material::Material(std::string name, const Shader& shader) : name_(std::move(name)), shader_(&shader) {
    AddShaderDefaults();
}

// Property names stay unique in the list, because both this method and Slot add an entry after
// finding none of that name.
void Material::AddShaderDefaults() {
    for (const auto& p : shader_->properties) {
        // The test is by name alone: an entry of the same name but another kind is kept, and the
        // shader's default for it is not added.
        if (FindProperty(p.name)) continue;
        MaterialProperty m;
        m.name = p.name;
        m.kind = p.kind;
        m.value = p.defaultValue;
        m.texture = p.defaultTexture;
        properties_.push_back(std::move(m));
    }
}

bool Material::SetShader(std::string_view shaderId) {
    const Shader* s = Shaders::Find(shaderId);
    if (!s) {
        LogWarning("material \"" + name_ + "\": unknown shader \"" + std::string(shaderId) + "\"; keeping " +
                   shader_->id);
        return false;
    }
    // Shaders are compared by address. Choosing the current one again counts as success and leaves
    // the version as it was.
    if (s == shader_) return true;
    shader_ = s;
    AddShaderDefaults();
    ++version_;
    return true;
}

const MaterialProperty* Material::FindProperty(std::string_view name) const {
    for (const auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

// Finds the entry to write to, or null if the name is taken by another kind or is absent and
// create is false. The pointer goes into properties_, so it holds until the next entry is added;
// the setters use it at once.
MaterialProperty* Material::Slot(std::string_view name, PropertyKind kind, bool create) {
    for (auto& p : properties_)
        if (p.name == name) {
            if (p.kind == kind) return &p;
            LogWarning("material \"" + name_ + "\": property " + std::string(name) + " is " +
                       KindName(p.kind) + ", not " + KindName(kind) + "; the value is ignored");
            return nullptr;
        }
    if (!create) return nullptr;
    MaterialProperty p;
    p.name = std::string(name);
    p.kind = kind;
    properties_.push_back(std::move(p));
    return &properties_.back();
}

void Material::SetFloat(std::string_view name, float v) {
    // A new entry starts at zero, which is also what GetFloat gives for an absent one. Setting 0
    // on an absent name therefore adds the entry without raising the version.
    if (auto* p = Slot(name, PropertyKind::Float, true); p && p->value.x != v) {
        p->value.x = v;
        ++version_;
    }
}

float Material::GetFloat(std::string_view name) const {
    const auto* p = FindProperty(name);
    return p && p->kind == PropertyKind::Float ? p->value.x : 0.f;
}

void Material::SetColor(std::string_view name, const Color& c) {
    if (auto* p = Slot(name, PropertyKind::Color, true); p && p->value != ToVec(c)) {
        p->value = ToVec(c);
        ++version_;
    }
}

Color Material::GetColor(std::string_view name) const {
    const auto* p = FindProperty(name);
    // A kind mismatch reads the same as an absent property, without a log line.
    if (!p || p->kind != PropertyKind::Color) return Color::Clear();
    return {p->value.r, p->value.g, p->value.b, p->value.a};
}

void Material::SetVector(std::string_view name, const Vec4& v) {
    if (auto* p = Slot(name, PropertyKind::Vector, true); p && p->value != v) {
        p->value = v;
        ++version_;
    }
}

Vec4 Material::GetVector(std::string_view name) const {
    const auto* p = FindProperty(name);
    return p && p->kind == PropertyKind::Vector ? p->value : Vec4(0.f);
}

void Material::SetTexture(std::string_view name, std::string_view texture) {
    if (auto* p = Slot(name, PropertyKind::Texture, true); p && p->texture != texture) {
        p->texture = std::string(texture);
        ++version_;
    }
}

const std::string& Material::GetTexture(std::string_view name) const {
    const auto* p = FindProperty(name);
    return p && p->kind == PropertyKind::Texture ? p->texture : NoTexture();
}

void Material::SetTextureOffset(std::string_view name, const Vec2& offset) {
    if (auto* p = Slot(name, PropertyKind::Texture, true); p && p->offset != offset) {
        p->offset = offset;
        ++version_;
    }
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
    const auto* p = FindProperty(name);
    return p && p->kind == PropertyKind::Texture ? p->offset : Vec2(0.f);
}

// An added entry starts at scale 1, matching what GetTextureScale gives for an absent one, so
// setting (1, 1) first leaves the version alone.
void Material::SetTextureScale(std::string_view name, const Vec2& scale) {
    if (auto* p = Slot(name, PropertyKind::Texture, true); p && p->scale != scale) {
        p->scale = scale;
        ++version_;
    }
}

Vec2 Material::GetTextureScale(std::string_view name) const {
    const auto* p = FindProperty(name);
    return p && p->kind == PropertyKind::Texture ? p->scale : Vec2(1.f);
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    // The version rises once for the whole copy, however many properties differ, and not at all
    // when the values already match.
    bool changed = false;
    for (const auto& src : other.properties_) {
        MaterialProperty* dst = nullptr;
        for (auto& p : properties_)
            if (p.name == src.name && p.kind == src.kind) dst = &p;
        if (!dst) continue;
        if (dst->value != src.value || dst->texture != src.texture || dst->offset != src.offset ||
            dst->scale != src.scale) {
            dst->value = src.value;
            dst->texture = src.texture;
            dst->offset = src.offset;
            dst->scale = src.scale;
            changed = true;
        }
    }
    if (changed) ++version_;
}

std::shared_ptr<Material> Material::Clone(std::string name) const {
    // The constructor fills in the shader's defaults, which the next line replaces with the
    // source's full list, including properties the shader does not declare. The copy's version
    // starts at 1 again rather than following the source.
    auto m = std::make_shared<Material>(name.empty() ? name_ + " (Instance)" : std::move(name), *shader_);
    m->properties_ = properties_;
    return m;
}

// ---------------------------------------------------------------- registry

Materials& Materials::Current() {
    return Engine::Current().GetSystem<Materials>();
}

std::shared_ptr<Material> Materials::Define(std::string_view name, std::string_view shaderId,
                                            const std::function<void(Material&)>& init) {
    // An empty name never reaches the table, so two such calls give two separate materials.
    if (name.empty()) {
        LogError("a material needs a name to be shared; this one is private to its caller");
        auto m = Material::Create("", shaderId);
        if (init) init(*m);
        return m;
    }
    auto& byName = Current().byName_;
    auto it = byName.find(std::string(name));
    // An existing entry wins over the arguments: shaderId and init are ignored here, even if they
    // differ from those of the first call.
    if (it != byName.end()) return it->second;
    auto m = Material::Create(std::string(name), shaderId);
    // init runs before the material is entered, so Find does not see a half-set one. The iterator
    // above is not used again, so init may define other materials even if that makes the table
    // rehash.
    if (init) init(*m);
    byName.emplace(std::string(name), m);
    return m;
}

std::shared_ptr<Material> Materials::Find(std::string_view name) {
    auto& byName = Current().byName_;
    auto it = byName.find(std::string(name));
    return it == byName.end() ? nullptr : it->second;
}

size_t Materials::Count() {
    return Current().byName_.size();
}

}  // namespace engine
