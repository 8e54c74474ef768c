/*
 * Checks the path from a recipe's text to a built model, and the mesh shapes underneath it.
 * Recipes are parsed into parts, nodes and a list of problems; building turns the parts into
 * renderers under a root object and keeps the nodes by name. The tests cover the stored recipes,
 * broken ones, turning a node about its pivot, and the winding of the generated faces.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Shapes.h"
#include "world/models/ModelBuilder.h"
#include "world/models/ModelRecipe.h"

namespace {

using velmorin::models::BuildModel;
using velmorin::models::LoadRecipe;
using velmorin::models::ParseRecipe;
using velmorin::models::RecipeNames;

// Every recipe in data/models reads without a problem and builds visible parts.
TEST(ModelRecipes, EveryRecipeLoadsAndBuilds) {
    harness::Harness h;
    // The names come from the recipes found, so a newly added one is tested without a change here.
    const auto names = RecipeNames();
    ASSERT_GE(names.size(), 20u) << "vehicles and props";
    engine::GameObject& parent = h.engine().CreateObject("Parent");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto& r = LoadRecipe(name);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(r.problems.empty()) << r.problems.front();
        EXPECT_EQ(r.name, name) << "the file names its own model";
        std::vector<engine::GameObject*> mounts;
        // Every model is offered four wheel mounts; they are checked further down only if its
        // recipe names a wheel.
        for (int i = 0; i < 4; ++i) mounts.push_back(&h.engine().CreateObject("Mount", &parent));
        const auto built = BuildModel(h.engine(), name, parent, mounts);
        ASSERT_NE(built.root, nullptr);
        int triangles = 0;
        for (auto* mr : built.root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            ASSERT_TRUE(mr->mesh);
            // Each submesh is drawn with one material, so the two counts must agree.
            EXPECT_EQ(static_cast<size_t>(mr->mesh->subMeshCount()), mr->sharedMaterials().size());
            triangles += static_cast<int>(mr->mesh->indices().size() / 3);
        }
        EXPECT_GT(triangles, 10);
        if (!r.wheel.empty()) {
            for (auto* m : mounts) EXPECT_NE(m->GetComponentInChildren<engine::MeshRenderer>(), nullptr) << "a wheel on each mount";
        }
    }
}

// Broken recipes are reported by file, place and field, and what is good still builds.
TEST(ModelRecipes, BadFieldsAreNamedAndSkipped) {
    harness::Harness h;
    // The problem is the expected start of the first message, and parts is the number of parts
    // that must survive the parsing.
    struct Case {
        const char* text;
        const char* problem;
        size_t parts;
    };
    // A part with a bad shape, size or outline is dropped, while its good neighbours stay: the
    // size case keeps 1 of 2. An unknown material or a node problem is reported too, but the part
    // remains.
    const Case cases[] = {
        {"not json", "m.json: not a JSON object", 0},
        {R"({"parts": [{"shape": "blob"}]})", "m.json: parts[0]: shape: 'blob' is not a shape", 0},
        {R"({"parts": [{"shape": "box", "size": [1, -2, 1]}, {"shape": "box"}]})", "m.json: parts[0]: size: item 1 is out of range", 1},
        {R"({"parts": [{"shape": "extrude", "outline": [[0, 0], [1, 0]]}]})", "m.json: parts[0]: outline: needs at least 3 points", 0},
        {R"({"parts": [{"shape": "lathe", "profile": [[-1, 0], [1, 1]]}]})", "m.json: parts[0]: profile: a radius is below 0", 0},
        {R"({"nodes": [{"name": "A", "parent": "B"}], "parts": [{"shape": "box"}]})", "m.json: nodes[0]: parent: 'B' is not a node", 1},
        {R"({"nodes": [{"name": "Knee"}, {"name": "Knee"}], "parts": [{"shape": "box"}]})", "m.json: nodes[1]: id: 'Knee' names an earlier node too", 1},
        {R"({"parts": [{"shape": "box", "material": "paint"}]})", "m.json: parts[0]: material: 'paint' is not a material", 1},
        {R"({"parts": [{"shape": "cylinder", "segments": 1000}]})", "m.json: parts[0]: segments:", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = ParseRecipe(c.text, "m.json");
        ASSERT_FALSE(r.problems.empty());
        // rfind with position 0 can match only at the very start, so this is a prefix test. It
        // lets the segments case leave out the end of its message.
        EXPECT_EQ(r.problems.front().rfind(c.problem, 0), 0u) << r.problems.front();
        EXPECT_EQ(r.parts.size(), c.parts);
        EXPECT_TRUE(h.Logged(c.problem)) << "logged";
    }
    // A name that could leave the models folder is refused, and an unknown one builds empty.
    EXPECT_FALSE(LoadRecipe("../levels/transport").problems.empty());
    engine::GameObject& parent = h.engine().CreateObject("P");
    const auto built = BuildModel(h.engine(), "no_such_model", parent);
    // An unknown name still gives a root object, just one without renderers.
    ASSERT_NE(built.root, nullptr);
    EXPECT_EQ(built.renderers, 0);
}

// Nodes sit at their pivots, so turning one turns its parts about the hinge.
TEST(ModelRecipes, NodesTurnAboutTheirPivot) {
    harness::Harness h;
    engine::GameObject& parent = h.engine().CreateObject("P");
    const auto built = BuildModel(h.engine(), "barrier", parent);
    // at() throws if the recipe has no node of that name, which fails the test here.
    engine::GameObject* arm = built.nodes.at("Arm");
    ASSERT_NE(arm, nullptr);
    auto* shape = arm->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(shape, nullptr);
    const engine::Vec3 tipBefore = shape->bounds().max();
    EXPECT_GT(tipBefore.x, 1.f) << "the arm reaches across";
    // Turning about z by 80 degrees leaves cos 80, about 0.17, of the arm's reach. With the hinge
    // near x = -1, an arm 2 long ends near -0.65, inside the limit of -0.5 checked below.
    arm->transform().SetLocalEulerAngles({0, 0, 80});  // raise it
    const engine::Bounds up = shape->bounds();
    EXPECT_GT(up.max().y, 2.2f) << "the raised arm points up";
    EXPECT_LT(up.max().x, -1.f + 0.5f) << "and stays at its post";
}

// The shapes wind every face outwards, mirrored or not, and fill outlines of either winding.
TEST(Shapes, FacesPointOutwards) {
    namespace s = engine::shapes;
    // Counts the triangles that face inwards. The cross product gives the normal that follows from
    // the winding, and its dot product with the triangle's centre is negative if it points towards
    // the origin. This holds only for convex shapes with the origin inside; the small tolerance
    // lets slivers and rounding pass.
    auto outward = [](const std::shared_ptr<const engine::Mesh>& m) {
        const auto& v = m->vertices();
        const auto& ix = m->indices();
        int bad = 0;
        for (size_t t = 0; t + 2 < ix.size(); t += 3) {
            const engine::Vec3 a = v[ix[t]], b = v[ix[t + 1]], c = v[ix[t + 2]];
            const engine::Vec3 n = glm::cross(b - a, c - a);
            if (glm::dot(n, (a + b + c) / 3.f) < -1e-6f) ++bad;
        }
        return bad;
    };
    // Scaling x by -1 reverses the order of the corners as seen from outside, so the builder has
    // to turn the triangles round for a mirrored shape.
    for (float mirror : {1.f, -1.f}) {
        s::MeshBuilder b;
        b.SetTransform(glm::scale(engine::Mat4(1.f), engine::Vec3(mirror, 1, 1)));
        s::BevelBox(b, {2, 1, 3}, 0.2f);
        s::Cylinder(b, 0.5f, 2, 12, 0.1f);
        // Here only the amount of geometry is checked: at a notch a correct face may point towards
        // the origin.
        s::Extrude(b, {{-1, -0.5f}, {1, -0.5f}, {0.2f, 0.1f}, {1, 0.5f}, {-1, 0.5f}}, 1);  // a notch: not convex
        const auto mesh = b.Build();
        EXPECT_GT(mesh->indices().size(), 100u);
        // The notched outline is not convex, so only the convex pieces are checked from the centre.
        s::MeshBuilder convex;
        convex.SetTransform(glm::scale(engine::Mat4(1.f), engine::Vec3(mirror, 1, 1)));
        s::BevelBox(convex, {2, 1, 3}, 0.2f);
        s::Cylinder(convex, 0.5f, 2, 12, 0.1f);
        s::Extrude(convex, {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}}, 1);  // clockwise outline
        EXPECT_EQ(outward(convex.Build()), 0) << "mirror " << mirror;
    }
    // An outline of n points fills with n - 2 triangles: 5 points give 3 triangles, or 9 indices.
    EXPECT_EQ(s::Triangulate({{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}).size(), 9u) << "three triangles fill a notched square";
    // Two points enclose no area, so the result is empty.
    EXPECT_TRUE(s::Triangulate({{0, 0}, {1, 0}}).empty());
}

}  // namespace
