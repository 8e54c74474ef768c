#include "scenes/TransportHandover.h"

#include <string>

#include "offroad/Stayable.h"
#include "parking_taxi/PakingPointfor1stVehcile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/WheelCollider.h"
#include "platform/engine/render/Mesh.h"
#include "platform/vehicle/VehicleFactory.h"
#include "frontend/PANELOFF.h"
#include "platform/engine/ui/Text.h"
#include "world/Kit.h"
#include "scenes/TransportLook.h"
#include "state/newpick.h"
#include "transport/CarBreak.h"
#include "transport/StandInCar.h"

namespace velmorin {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vec3;

using world::Empty;
using transportlook::Palette;

/// The police car's looks, for the parked copy.
void PoliceLooks(engine::Engine& e, const Palette& p, GameObject& parent) {
    std::vector<GameObject*> wheels;
    for (float z : {1.3f, -1.3f})
        for (float x : {-0.78f, 0.78f}) wheels.push_back(&Empty(e, "Wheel", &parent, {x, 0.36f, z}));
    transportlook::PoliceCarBody(e, p, parent, wheels);
}

}  // namespace

GameObject& BuildHandover(engine::Engine& e, const TransportLevel& L, GameObject& level, GameObject& vehicles,
                          GameObject& policeCar, GameObject& deliveryBay) {
    const TransportHandover& H = L.handover;
    const std::string n = std::to_string(L.index + 1);
    const Palette p;
    const auto &orange = p.orange, &black = p.black, &white = p.white, &green = p.green;

    // ---- the jeep
    vehicle::CarSpec params;
    params.name = "FirstVehicle" + n;
    params.mass = 1250;
    params.bodySize = {1.7f, 0.9f, 3.7f};
    params.track = 1.5f;
    params.wheelBase = 2.3f;
    params.wheelRadius = 0.38f;
    params.maxEngineTorque = 4200;
    params.maxSpeed = 95;
    GameObject& jeep = vehicle::CreateVehicle(e, params, H.start.position + Vec3(0, 0.05f, 0), H.start.yaw, &vehicles);
    GameObject& model = Empty(e, "Model", &jeep);
    // The airport's yellow service jeep, its wheels on the vehicle's wheel mounts.
    models::BuildModel(e, "jeep", model, models::WheelMounts(jeep), "Bodywork");
    // The airport's chequered beacon bar.
    for (int i = 0; i < 4; ++i)
        kit::Prop(e, "Beacon", Mesh::Box({0.36f, 0.14f, 0.22f}), i % 2 ? white : orange, {-0.54f + 0.36f * i, 2.0f, -0.5f},
                  {}, &model);
    GameObject& lights = Empty(e, "BrakeLights", &jeep);
    for (float x : {-0.6f, 0.6f})
        kit::Prop(e, "Lamp", Mesh::Box({0.3f, 0.15f, 0.05f}), p.red, {x, 0.85f, -1.83f},
                  {}, &lights);
    lights.SetActive(false);
    jeep.AddComponent<CarBreak>().breaklights = &lights;
    jeep.AddComponent<newpick>();
    auto& stay = jeep.AddComponent<Stayable>();
    stay.carModel = &model;
    stay.number = 3.f;
    for (auto* w : jeep.GetComponentsInChildren<engine::WheelCollider>(true)) stay.WhellCol.emplace_back(w);

    // ---- the police post: a forecourt beside the road, the bay and the post's hut
    const Vec3 bay = H.bay.position;
    const float yaw = H.bay.yaw;
    GameObject& post = Empty(e, "PolicePost", &level, bay, yaw);
    GameObject& court = kit::Prop(e, "Forecourt", Mesh::Box({11, 0.3f, 24}), p.concrete,
                                  {0, -0.11f, -6.f}, {}, &post);
    court.AddComponent<engine::BoxCollider>(Vec3(11, 0.3f, 24));
    court.tag = "Road";
    for (float x : {-1.6f, 1.6f})
        kit::Prop(e, "BayLine", Mesh::Box({0.18f, 0.02f, 5.2f}), white, {x, 0.05f, 0}, {}, &post);
    kit::Prop(e, "BayEnd", Mesh::Box({3.4f, 0.02f, 0.18f}), white, {0, 0.05f, 2.6f}, {}, &post);
    GameObject& hut = kit::Prop(e, "Hut", Mesh::Box({4, 3, 3.5f}), p.wall, {-5.f, 1.5f, 3.f},
                                {}, &post);
    hut.AddComponent<engine::BoxCollider>(Vec3(4, 3, 3.5f));
    kit::Prop(e, "HutRoof", Mesh::Box({4.4f, 0.3f, 3.9f}), p.police, {0, 1.65f, 0}, {},
              &hut);
    kit::Prop(e, "Sign", Mesh::Box({1.2f, 1.2f, 0.1f}), p.blue, {0, 2.6f, 3.2f}, {}, &post);
    kit::Prop(e, "SignPost", Mesh::Box({0.1f, 2.0f, 0.1f}), black, {0, 1.0f, 3.25f}, {}, &post);

    // The bay's trigger is a thin wall at the head of the bay, so the jeep is parked when its nose
    // reaches the end line and the snap to the parked pose is small. Its first child holds the
    // marker over the bay and, second, the exact parked pose.
    GameObject& trigger = Empty(e, "ParkingBay", &post, {0, 1.1f, 1.9f});
    trigger.tag = "ParkPoint";
    trigger.AddComponent<engine::BoxCollider>(Vec3(2.6f, 2.2f, 0.4f)).SetTrigger(true);
    GameObject& marks = Empty(e, "Marks", &trigger, {0, -1.1f, -1.9f});
    GameObject& arrow = Empty(e, "Arrow", &marks, {0, 3.2f, 0});
    kit::Prop(e, "Stem", Mesh::Box({0.3f, 1.0f, 0.3f}), green, {0, 0.6f, 0}, {}, &arrow);
    kit::Prop(e, "Head", Mesh::Box({0.9f, 0.3f, 0.9f}), green, {0, 0, 0}, {0, 45, 0}, &arrow);
    Empty(e, "ParkedPose", &marks, {0, 0.05f, 0});

    auto& park = jeep.AddComponent<PakingPointfor1stVehcile>();
    park.parking = false;
    park.Nextcar = &policeCar;
    park.Next_ParkingPoint = &deliveryBay;
    deliveryBay.SetActive(false);

    // The police car waits at the start: a still copy stands in until it takes over.
    GameObject& copy = Empty(e, "ParkedPoliceCar", &level, L.start.position + Vec3(0, 0.02f, 0), L.start.yaw);
    PoliceLooks(e, p, copy);
    copy.AddComponent<engine::BoxCollider>(Vec3(1.8f, 1.4f, 4.2f), Vec3(0, 0.9f, 0));
    auto& swap = policeCar.AddComponent<StandInCar>();
    swap.standIn = &copy;
    {
        GameObject& canvas = kit::Canvas(e, "TakeOverMessage" + n, 12);
        auto& box = kit::Panel(canvas, "Box", kit::Place::Anchored(kit::kTop, {0, -330}, {900, 110}), kit::look::kPanel);
        kit::Label(box, "Text", "JEEP PARKED! NOW TAKE THE POLICE CAR", kit::Place::Stretch(10.f), 38,
                   engine::ui::TextAnchor::MiddleCenter, kit::look::kGold);
        box.SetActive(false);
        auto& message = canvas.AddComponent<PANELOFF>();
        message.message = &box;
        swap.announce = &message;
    }

    jeep.SetActive(false);
    return jeep;
}

}  // namespace velmorin
