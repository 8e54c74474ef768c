/*
 * Keeps the process's table of shaders and the list of procedural texture names. BuiltIns() fills
 * the table on first use, Register() appends to it, and Find() walks it by id. The entries sit
 * behind unique_ptr, so a pointer from Find() stays good when the vector grows.
 */
#include "platform/engine/render/Shader.h"

#include <algorithm>

#include "platform/engine/Console.h"

namespace engine {

namespace {
ShaderProperty ColorProp(std::string_view name, Vec4 v) {
    return {std::string(name), PropertyKind::Color, v, {}};
}
ShaderProperty FloatProp(std::string_view name, float v) {
    // A float default travels in x; the other three components are zero.
    return {std::string(name), PropertyKind::Float, Vec4(v, 0, 0, 0), {}};
}
ShaderProperty TextureProp(std::string_view name) {
    return {std::string(name), PropertyKind::Texture, Vec4(0.f), {}};
}

std::vector<std::unique_ptr<Shader>> BuiltIns() {
    std::vector<std::unique_ptr<Shader>> t;
    auto add = [&](Shader s) { t.push_back(std::make_unique<Shader>(std::move(s))); };
    // This entry has to stay first, because Default() returns the front of the table.
    add({"Standard",
         RenderQueue::Geometry,
         true,
         {ColorProp(kColorProperty, Vec4(1.f)), TextureProp(kMainTexProperty),
          ColorProp(kEmissionColorProperty, Vec4(0, 0, 0, 1)), TextureProp(kEmissionMapProperty),
          FloatProp("_Glossiness", 0.3f), FloatProp("_Metallic", 0.f)}});
    add({"Unlit",
         RenderQueue::Geometry,
         false,
         {ColorProp(kColorProperty, Vec4(1.f)), TextureProp(kMainTexProperty)}});
    add({"Transparent",
         RenderQueue::Transparent,
         true,
         {ColorProp(kColorProperty, Vec4(1.f)), TextureProp(kMainTexProperty)}});
    add({"Skybox/Gradient",
         RenderQueue::Background,
         false,
         {ColorProp(kSkyTopProperty, Vec4(0.25f, 0.47f, 0.85f, 1)),
          ColorProp(kSkyHorizonProperty, Vec4(0.75f, 0.85f, 0.95f, 1)),
          ColorProp(kSkyBottomProperty, Vec4(0.45f, 0.45f, 0.42f, 1)),
          FloatProp(kSkyExponentProperty, 1.f)}});
    return t;
}
}  // namespace

std::vector<std::unique_ptr<Shader>>& Shaders::Table() {
    // Built on the first call, so code that runs during static initialisation can already use the
    // table.
    static std::vector<std::unique_ptr<Shader>> table = BuiltIns();
    return table;
}

const Shader* Shaders::Find(std::string_view id) {
    for (const auto& s : Table())
        if (s->id == id) return s.get();
    return nullptr;
}

const Shader& Shaders::Default() {
    return *Table().front();
}

bool Shaders::Register(Shader shader) {
    // The check comes before the move below, so the warning can still read the id. An empty id is
    // refused like a duplicate.
    if (shader.id.empty() || Find(shader.id)) {
        LogWarning("shader \"" + shader.id +
                   "\" is already known or has no id; the table keeps the first one");
        return false;
    }
    Table().push_back(std::make_unique<Shader>(std::move(shader)));
    return true;
}

std::vector<std::string> Shaders::Ids() {
    std::vector<std::string> ids;
    for (const auto& s : Table()) ids.push_back(s->id);
    return ids;
}

const std::vector<std::string>& ProceduralTextureNames() {
    static const std::vector<std::string> names = {"white",  "black",  "checker", "asphalt", "road",   "grass",
                                                   "dirt",   "sand",   "snow",    "rock",    "concrete", "noise",
                                                   "gravel", "water",  "facade",  "metal",   "kerb",   "clouds"};
    return names;
}

bool IsProceduralTexture(std::string_view name) {
    const auto& n = ProceduralTextureNames();
    // The match is exact, case included: "grass" is found, "Grass" is not.
    return std::find(n.begin(), n.end(), name) != n.end();
}

}  // namespace engine
