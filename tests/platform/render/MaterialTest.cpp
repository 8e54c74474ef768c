/*
 * Checks how materials are shared, copied, validated and kept by name. Renderers given the same
 * named material see each other's changes until one asks for its own copy. A version number tells
 * whether a write changed anything, and the tests use it to prove that equal or rejected values
 * leave a material alone. The registry is tested last, across scene loads and a restart.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"

using engine::Color;
using engine::Material;
using engine::Materials;
using engine::MeshRenderer;
using engine::Vec2;

namespace {

MeshRenderer& Prop(engine::Engine& e, const char* name, std::shared_ptr<Material> m) {
    auto& r = e.CreateObject(name).AddComponent<MeshRenderer>();
    r.mesh = engine::Mesh::Box();
    r.SetSharedMaterial(std::move(m));
    return r;
}

}  // namespace

TEST(Material, OneSharedMaterialRecoloursEveryRendererThatUsesIt) {
    harness::Harness h;
    auto paint = Materials::Define("Paint");
    auto& a = Prop(h.engine(), "A", paint);
    // Defining a name a second time returns the existing material, so both renderers hold the same
    // object.
    auto& b = Prop(h.engine(), "B", Materials::Define("Paint"));
    ASSERT_EQ(a.sharedMaterial(), b.sharedMaterial());
    paint->SetColor(Color{0, 0, 1, 1});
    EXPECT_EQ(b.sharedMaterial()->color(), (Color{0, 0, 1, 1}));

    // A renderer's own copy is made once and changes that renderer only.
    auto own = a.material();
    // Asking for the own copy also replaces what this renderer reports as shared, while paint and
    // the other renderer stay as they were.
    ASSERT_NE(own, paint);
    EXPECT_EQ(a.material(), own);
    EXPECT_EQ(a.sharedMaterial(), own);
    own->SetColor(Color{1, 0, 0, 1});
    EXPECT_EQ(paint->color(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(b.sharedMaterial(), paint);
    // Giving it a shared material again drops the copy.
    a.SetSharedMaterial(paint);
    EXPECT_EQ(a.sharedMaterial(), paint);
}

TEST(Material, CopyPropertiesCopiesWhatBothHaveAndKeepsTheShader) {
    harness::Harness h;
    auto target = Material::Create("Ground", "Standard");
    target->SetEmissionColor(Color{0.2f, 0.2f, 0.2f, 1});
    target->SetFloat("_Glossiness", 0.9f);

    auto source = Material::Create("Snow", "Unlit");
    source->SetColor(Color{0.9f, 0.95f, 1, 1});
    source->SetMainTexture("snow");
    source->SetMainTextureOffset(Vec2(0.5f, 0.25f));
    source->SetMainTextureScale(Vec2(4, 4));
    source->SetFloat("_Wetness", 1);  // only the source has it

    // Versions are compared with each other, never with a fixed number: only a rise, or no rise,
    // matters.
    const uint64_t before = target->version();
    target->CopyPropertiesFromMaterial(*source);
    EXPECT_GT(target->version(), before);
    EXPECT_EQ(target->shaderId(), "Standard");
    EXPECT_EQ(target->color(), (Color{0.9f, 0.95f, 1, 1}));
    EXPECT_EQ(target->mainTexture(), "snow");
    EXPECT_EQ(target->mainTextureOffset(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(target->mainTextureScale(), Vec2(4, 4));
    EXPECT_EQ(target->emissionColor(), (Color{0.2f, 0.2f, 0.2f, 1})) << "the source has no emission: kept";
    EXPECT_FLOAT_EQ(target->GetFloat("_Glossiness"), 0.9f);
    EXPECT_FALSE(target->HasProperty("_Wetness"));

    // The other way round: the unlit material gains nothing it lacks.
    source->CopyPropertiesFromMaterial(*target);
    EXPECT_FALSE(source->HasProperty(engine::kEmissionColorProperty));
    EXPECT_FALSE(source->HasProperty("_Glossiness"));

    // Copying equal values, or setting a value it already has, is no change for the renderer's cache.
    const uint64_t settled = target->version();
    // The source took over the target's values for the properties they share a moment ago, so this
    // copy finds nothing different to write.
    target->CopyPropertiesFromMaterial(*source);
    target->SetMainTextureOffset(Vec2(0.5f, 0.25f));
    EXPECT_EQ(target->version(), settled);
}

TEST(Material, BadShaderAndPropertyKindAreLoggedAndIgnored) {
    harness::Harness h;
    // An unknown shader name still yields a usable material: it falls back to Standard and logs
    // one warning.
    auto m = Material::Create("Odd", "NoSuchShader");
    EXPECT_EQ(m->shaderId(), "Standard");
    EXPECT_EQ(h.Warnings("NoSuchShader"), 1);

    EXPECT_FALSE(m->SetShader("AlsoMissing"));
    EXPECT_EQ(m->shaderId(), "Standard");
    EXPECT_TRUE(m->SetShader("Transparent"));
    EXPECT_EQ(m->renderQueue(), engine::RenderQueue::Transparent);
    EXPECT_TRUE(m->HasProperty("_Glossiness")) << "values survive a shader change";

    const uint64_t v = m->version();
    m->SetColor("_Glossiness", Color{1, 0, 0, 1});
    // The unchanged version shows that the colour write was refused before it touched the float.
    // The 0.3 below was never set by this test; it is the value the material started with.
    EXPECT_EQ(m->version(), v);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.3f);
    EXPECT_EQ(h.Warnings("_Glossiness is a float"), 1);
    // Reading a property the material lacks gives the clear colour.
    EXPECT_EQ(m->GetColor("_Missing"), Color::Clear());
}

TEST(Material, RegistryKeepsChangedMaterialsAcrossSceneLoadsButNotAcrossRuns) {
    harness::Harness h;
    auto build = [](engine::Engine& e) {
        auto paint =
            Materials::Define("CarPaint", "Standard", [](Material& m) { m.SetColor(Color::White()); });
        Prop(e, "Car", paint);
    };
    h.engine().scenes().Register("Garage", build);
    h.engine().scenes().Register("Road", build);
    h.engine().scenes().LoadScene("Garage");
    h.Frame();
    auto paint = Materials::Find("CarPaint");
    ASSERT_TRUE(paint);
    // This changes the registered object itself, so no renderer has to be told.
    paint->SetColor(Color{1, 0.5f, 0, 1});  // the player picked orange

    h.engine().scenes().LoadScene("Road");
    // The load is followed by a frame before the new scene is inspected.
    h.Frame();
    ASSERT_EQ(h.engine().scenes().activeSceneName(), "Road");
    EXPECT_EQ(Materials::Find("CarPaint"), paint);
    EXPECT_EQ(h.engine().Find("Car")->GetComponent<MeshRenderer>()->sharedMaterial()->color(),
              (Color{1, 0.5f, 0, 1}))
        << "the road scene's builder asked again and got the changed material, not a fresh one";
    EXPECT_EQ(Materials::Count(), 1u);

    h.Restart();
    // The test still has its own paint variable here, so the null result is about the registry
    // forgetting the name.
    EXPECT_EQ(Materials::Find("CarPaint"), nullptr) << "a new run starts without the last run's materials";
}
