/*
 * Builds the fixed parts of a driving scene: sky material, ground and the player's camera rig. The
 * functions do not depend on each other, but building the rig also changes shared state, because
 * it registers its chase camera with the vehicle scene manager.
 */
#include "world/Stage.h"

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "world/Build.h"
#include "world/Kit.h"

namespace velmorin::world {

std::shared_ptr<engine::Material> SkyGradient(const std::string& name, Color top, Color horizon,
                                              Color bottom) {
    return engine::Materials::Define(name, "Skybox/Gradient", [&](engine::Material& m) {
        m.SetColor(engine::kSkyTopProperty, top);
        m.SetColor(engine::kSkyHorizonProperty, horizon);
        m.SetColor(engine::kSkyBottomProperty, bottom);
        m.SetFloat(engine::kSkyExponentProperty, 1.2f);
    });
}

GameObject& GroundPlane(engine::Engine& e, const std::string& name, float size,
                        std::shared_ptr<engine::Material> m, Vec3 centre, GameObject& parent) {
    GameObject& ground =
        kit::Prop(e, name, engine::Mesh::Plane({size, size}), std::move(m), centre, {}, &parent);
    // The slab is 1 m thick and its centre is 0.5 m down, so its top face is level with the
    // visible plane and cars stand on what is drawn.
    ground.AddComponent<engine::BoxCollider>(Vec3(size, 1, size), Vec3(0, -0.5f, 0));
    return ground;
}

VehicleCameraRig BuildVehicleCamera(engine::Engine& e, Vec3 position, const ChaseLook& look, float farClip) {
    GameObject& root = Empty(e, "CarCamera", nullptr, position);
    root.tag = "MainCamera";
    auto& cam = root.AddComponent<engine::Camera>();
    cam.farClipPlane = farClip;
    cam.depth = 0;
    auto& chase = root.AddComponent<vehicle::ChaseCamera>();
    chase.distance = look.distance;
    chase.height = look.height;
    chase.pitchAngle = look.pitch;
    // The manager gets the address of this very component, so building a second rig replaces the
    // first as the active one.
    vehicle::VehicleSceneManager::Get().activePlayerCamera = &chase;
    root.AddComponent<engine::AudioListener>();
    GameObject& inner = Empty(e, "InnerCamera", &root, {0, 0, 0});
    auto& innerCam = inner.AddComponent<engine::Camera>();
    innerCam.depth = -1;
    // Off from the start, so the chase camera gives the view until something enables this one.
    innerCam.SetEnabled(false);
    return {&root, &chase, &inner};
}

}  // namespace velmorin::world
