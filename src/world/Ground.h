#pragma once
// Ground that every mode lays out from its level table: roads (polylines of slabs with bends,
// centre lines, railings and piers where they leave the ground), round hills and any rough ground
// as heightfield terrain, and box volumes (water, fail zones) that a mode gives its own rule.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Material.h"

namespace velmorin::world {

using engine::GameObject;
using engine::Vec3;

struct Pose {
    Vec3 position{0.f};
    /// Degrees about +Y; 0 faces +Z.
    float yaw = 0;
};

/// A road: a polyline of points (metres, world space) and a width.
struct Road {
    std::vector<Vec3> points;
    float width = 10;
    /// "asphalt", "dirt", "gravel" or "bridge".
    std::string surface = "asphalt";
};

/// A box volume: water or a fail zone.
struct Box {
    Vec3 position{0.f};
    Vec3 size{1.f};
};

/// A round hill of a level's terrain, outside the roads.
struct Hill {
    float x = 0, z = 0, radius = 20, height = 5;
};

/// The edge of a level's world: a rectangle on the ground the car cannot leave. Each side is
/// closed by a wall and dressed as the place needs: a row of buildings, a fence, hills or water.
struct Bounds {
    /// Metres, world x and z of the corners.
    float minX = -100, minZ = -100, maxX = 100, maxZ = 100;
    /// What stands along each side: south (-Z), east (+X), north (+Z), west (-X).
    std::string edges[4] = {"fence", "fence", "fence", "fence"};

    bool Contains(const Vec3& p, float margin = 0) const {
        return p.x >= minX + margin && p.x <= maxX - margin && p.z >= minZ + margin && p.z <= maxZ - margin;
    }
};

/// The edge kinds a level table may name.
inline constexpr const char* kEdgeKinds[] = {"buildings", "fence", "hills", "water"};

/// The materials the edge of the world is made of.
struct EdgeLook {
    std::shared_ptr<engine::Material> fence, water, quay, hill;
    std::vector<std::shared_ptr<engine::Material>> buildings;
};

/// Builds the walls round `b` under `parent` ("Bounds/Wall0".."Wall3", solid, higher than any car
/// jumps, standing just outside the rectangle) and what is seen along each side beyond them.
GameObject& BuildBounds(engine::Engine& e, const EdgeLook& look, const Bounds& b, GameObject& parent);

/// The materials a road is laid in.
struct RoadLook {
    std::shared_ptr<engine::Material> asphalt, dirt, bridge, line, concrete;
    /// Loose stone; a look without it lays gravel roads in dirt.
    std::shared_ptr<engine::Material> gravel = nullptr;
    /// The kerbs' stone. A look with it has BuildRoads lay the asphalt roads' kerbs and painted
    /// lines as one mesh for all the roads, in place of each segment's own centre strip.
    std::shared_ptr<engine::Material> kerb = nullptr;
};

/// Builds road `id` under `parent`; every slab and segment is tagged "Road".
GameObject& BuildRoad(engine::Engine& e, const RoadLook& look, const Road& r, GameObject& parent, int id);

/// Builds every road of a level under `parent` ("Road0".."RoadN") and, when the look has a kerb
/// material, "RoadEdges": one mesh of a low kerb along both edges of each level asphalt stretch on
/// the ground, round the outside of its bends, and the lines painted on it (an edge line each side,
/// a dashed centre line). Kerbs and lines stop where another road's surface passes, so junctions
/// stay open. Seen only: the kerbs have no collider, so driving is what it was.
void BuildRoads(engine::Engine& e, const RoadLook& look, const std::vector<Road>& roads, GameObject& parent);

/// A heightfield of `cells` x `cells` squares of `cell` metres whose corner heights are `heights`
/// ((cells + 1)^2, row by row), seen and solid, with its corner at `corner`.
GameObject& BuildHeightfield(engine::Engine& e, const std::string& name, int cells, float cell,
                             const std::vector<float>& heights, std::shared_ptr<engine::Material> m,
                             Vec3 corner, GameObject& parent);
/// A smooth round hill as heightfield terrain.
GameObject& BuildHill(engine::Engine& e, const Hill& h, GameObject& parent,
                      std::shared_ptr<engine::Material> m, int id);

/// Marks a volume as a body of water (its box collider, usually a trigger with nothing solid to
/// stand on): what runs in it splashes. The live ones are listed, so a point can be looked up
/// without a ray (a ray from inside a box is not stopped by it).
class Water : public engine::Component {
public:
    /// Whether `p` lies in a live water volume's footprint, no higher than half a metre above its
    /// top (a wheel running in it).
    static bool Under(const Vec3& p);
    void OnEnable() override;
    void OnDisable() override;
};

/// A trigger volume with a thin visible sheet `sheetY` above its centre (water's surface, a pit's
/// floor). The mode adds the component that says what entering it does.
GameObject& BuildVolume(engine::Engine& e, const std::string& name, const std::string& sheetName,
                        const Box& b, float sheetY, float sheetThickness, std::shared_ptr<engine::Material> m,
                        GameObject& parent);

}  // namespace velmorin::world
