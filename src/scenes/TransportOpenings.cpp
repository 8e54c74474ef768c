/*
 * Sets up how a level begins and, for levels that have one, the car's fall. An opening hangs its
 * cameras and movers on the level and hands them to the component that runs them: the level
 * manager, the cut scene camera or the broken truck's stage. The fall is a ready-made animation
 * that stays switched off, guarded by two trigger zones met one after the other. The player's
 * camera and controls are passed by pointer to the parts that need them, so these must outlive the
 * level's components.
 */
#include "scenes/TransportOpenings.h"

#include <memory>
#include <string>

#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/AnimatorController.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/tween/PathMover.h"
#include "transport/CarTransGameController.h"
#include "transport/CutSceneCamera.h"
#include "transport/EdgeClimbTriggerActivate.h"
#include "transport/Level5CutScene.h"
#include "transport/LevelManagerTransport.h"
#include "transport/OutOfOrder.h"
#include "transport/camrotate1.h"
#include "transport/tirerotate.h"
#include "world/Build.h"
#include "world/Kit.h"

namespace velmorin {

using engine::GameObject;
using engine::Mesh;
using engine::Vec3;
using world::Empty;
using world::SceneCamera;
using world::Trigger;

// The manager is added whatever the opening; a value outside the three branches leaves it with
// just the message panel, camera and controls. A null `broken` is allowed and handled in the van
// branch.
void BuildOpening(const TransportLevelSite& site, const TransportLevel& L, GameObject& level,
                  GameObject& vehicle, GameObject& truck, GameObject* broken) {
    engine::Engine& e = site.e;
    const transportlook::Palette& p = site.p;
    GameObject& carCamera = site.carCamera;
    GameObject& controls = site.controls;
    auto& lm = level.AddComponent<LevelManagerTransport>();
    lm.MsgPanel = {site.hud.msgPanel};
    lm.rcc_camera = &carCamera;
    lm.carControll = &controls;
    if (L.opening == TransportOpening::Animation) {
        lm.anim = true;
        lm.anim_time = L.animTime;
        const Vec3 start = L.start.position;
        const Vec3 end = L.truck.pose.position;
        engine::Camera& fly = SceneCamera(e, "AnimCamera", &level, end + Vec3(0, 40, -30), start, 3);
        auto& mover = fly.gameObject().AddComponent<tween::PathMover>();
        // The flight goes from beyond the truck over the midpoint to just behind the start, with
        // offsets along world axes. For a start at the origin and a truck at (0, 0, 200) the
        // points are (30, 40, 180), (-25, 30, 100), (0, 12, -25) and (0, 4, -9).
        mover.points = {end + Vec3(30, 40, -20), (start + end) * 0.5f + Vec3(-25, 30, 0),
                        start + Vec3(0, 12, -25), start + Vec3(0, 4, -9)};
        // The same time as the manager's anim_time, so the flight and the opening last equally
        // long.
        mover.duration = L.animTime;
        mover.faceTravel = false;
        auto& look = fly.gameObject().AddComponent<camrotate1>();
        look.Target = &vehicle;
        look.speed = 0;
        fly.gameObject().SetActive(false);
        lm.anim_Camera = &fly.gameObject();
    } else if (L.opening == TransportOpening::CutScene) {
        lm.cutscene = true;
        engine::Camera& cs = SceneCamera(e, "CutScene", &level, L.truck.pose.position + Vec3(20, 12, -10),
                                         L.truck.pose.position, 3);
        auto& orbit = cs.gameObject().AddComponent<camrotate1>();
        orbit.Target = &truck;
        orbit.speed = 6;
        auto& csc = cs.gameObject().AddComponent<CutSceneCamera>();
        csc.rcc_camera = &carCamera;
        csc.carControll = &controls;
        csc.Skip = site.skipButton;
        site.controller.CutScene = &cs.gameObject();
    } else if (L.opening == TransportOpening::BrokenTruck) {
        // A service van drives up to the broken truck; two shots, then the level starts.
        const Vec3 at = broken ? broken->transform().position() : L.start.position + Vec3(15, 0, 30);
        // The van's path ends 12 m short of the truck along Z, in the middle of this 8 m deep
        // zone. Without a truck, a start at the origin puts the scene at (15, 0, 30), and the van
        // drives from z = -15 to z = 18.
        GameObject& stage = Trigger(e, "OutOfOrder", &level, {8, 4, 8}, at + Vec3(0, 2, -12));
        GameObject& shot1 =
            SceneCamera(e, "OpeningShot1", &stage, at + Vec3(-14, 6, -26), at, 3).gameObject();
        GameObject& shot2 =
            SceneCamera(e, "OpeningShot2", &stage, at + Vec3(6, 4, 2), at + Vec3(0, 2, 8), 3).gameObject();
        shot2.SetActive(false);
        GameObject& van = Empty(e, "ServiceVan", &level, at + Vec3(0, 0.1f, -45));
        van.tag = "OtherPlayer";
        van.AddComponent<engine::Rigidbody>(1500.f).SetKinematic(true);
        van.AddComponent<engine::BoxCollider>(Vec3(2, 2, 4.5f), Vec3(0, 1.1f, 0));
        kit::Prop(e, "Van", Mesh::Box({2, 2, 4.5f}), p.white, {0, 1.1f, 0}, {}, &van);
        for (float z : {-1.4f, 1.4f})
            for (float x : {-1.05f, 1.05f}) {
                // The hub carries the spin and the tyre below it keeps the quarter turn that lays
                // its axle sideways, so the two rotations do not mix.
                GameObject& hub = Empty(e, "Wheel", &van, {x, 0.4f, z});
                kit::Prop(e, "Tyre", Mesh::Cylinder(0.4f, 0.3f, 12), p.black, {}, {0, 0, 90}, &hub);
                hub.AddComponent<tirerotate>().Tirespeed = 540;
            }
        auto& drive = van.AddComponent<tween::PathMover>();
        drive.points = {at + Vec3(0, 0.1f, -45), at + Vec3(0, 0.1f, -12)};
        // 33 m in 3 s, an average of 11 m/s; moving either end of the path changes the speed.
        drive.duration = 3;
        auto& oo = stage.AddComponent<OutOfOrder>();
        oo.modelTruck = broken;
        oo.obj1 = &shot1;
        oo.obj2 = &shot2;
        oo.fade = &site.fade.gameObject();
    }
}

void BuildFall(const TransportLevelSite& site, const TransportLevel& L, GameObject& level,
               GameObject& vehicle) {
    engine::Engine& e = site.e;
    const transportlook::Palette& p = site.p;
    const std::string n = std::to_string(L.index + 1);
    GameObject& cut = Trigger(e, "FallCutScene", &level, L.fall.size, L.fall.trigger + Vec3(0, 2, 0));
    GameObject& land =
        Empty(e, "LandingPose", &level, L.fall.land.position + Vec3(0, 0.2f, 0), L.fall.land.yaw);
    GameObject& fall = Empty(e, "FallAnimation", &level, L.fall.trigger);
    engine::Camera& fcam = SceneCamera(e, "FallCamera", &fall, {14, 8, -10}, {0, -2, 8}, 3);
    (void)fcam;
    GameObject& dummy = Empty(e, "FallingCar", &fall, {0, 1, 0});
    kit::Prop(e, "Body", Mesh::Box({1.8f, 0.6f, 4.2f}), p.police, {0, 0.4f, 0}, {}, &dummy);
    kit::Prop(e, "Cabin", Mesh::Box({1.6f, 0.55f, 2.1f}), p.white, {0, 0.95f, -0.3f}, {}, &dummy);
    auto clip = engine::AnimationClip::Create("Fall" + n, 10.f, engine::WrapMode::ClampForever);
    // The keys are offsets from the trigger point and do not follow the landing pose. The car
    // rolls 10 m forward by 2 s, is 6 m below the holder's origin at 6 s and ends 52 m along Z.
    // "FallingCar" must stay the name of the child above.
    clip->Position("FallingCar",
                   {{0.f, {0, 1, 0}}, {2.f, {0, 1, 10}}, {6.f, {0, -6, 30}}, {10.f, {0, 0.5f, 52}}},
                   engine::KeyInterpolation::Smooth);
    // The last key is a full 360 degree roll, so the car ends upright again.
    clip->RotationEuler("FallingCar",
                        {{0.f, {0, 0, 0}}, {2.f, {20, 0, 0}}, {6.f, {30, 0, 160}}, {10.f, {0, 0, 360}}},
                        engine::KeyInterpolation::Smooth);
    auto ctl = std::make_shared<engine::AnimatorController>("Fall" + n);
    // The state's length repeats the clip's 10 s; change both together.
    ctl->AddState("Fall", 10.f, false, clip);
    fall.AddComponent<engine::Animator>().SetController(ctl);
    fall.SetActive(false);
    // The crumbling edge only gives way once the car has come onto it.
    auto* fallZone = cut.GetComponent<engine::BoxCollider>();
    // Off from the start, or a car reaching this zone by another way than the edge would set off
    // the fall. The edge trigger below is given this collider to activate.
    fallZone->SetEnabled(false);
    // The edge lies 25 m before the fall zone, on the side away from the landing. With the trigger
    // at (0, 0, 100) and the landing at (0, 0, 150) it stands at (0, 2, 75). The two points must
    // differ, since a zero vector has no direction to normalise.
    GameObject& edge = Trigger(
        e, "CrumblingEdge", &level, {L.fall.size.x, 4, 3},
        L.fall.trigger - glm::normalize(L.fall.land.position - L.fall.trigger) * 25.f + Vec3(0, 2, 0));
    edge.AddComponent<EdgeClimbTriggerActivate>().triggerToActivate = fallZone;
    auto& l5 = cut.AddComponent<Level5CutScene>();
    l5.Animations_Fall = &fall;
    l5.transform_Pos = &land;
    l5.Car = &vehicle;
    // The fight starts where the car lands, so the driver steps out at once.
}

}  // namespace velmorin
