/*
 * Takes over a vehicle that touches an active object tagged "loading" and sends it up the ramp.
 * The trigger handler lines the vehicle up first, then either drives up at once, when the ramp is
 * already down, or switches the vehicle off until the ramp's tween has finished. From the line-up
 * until the climb the body is frozen in x and z. The active vehicle, the driving controls and the
 * other cameras are reached through shared managers, each checked for null before use.
 */
#include "transport/TruckLoading.h"

#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "transport/Big_Truck_Manager.h"
#include "transport/CarTransGameController.h"
#include "transport/TransportContacts.h"

namespace velmorin {

namespace {

vehicle::VehicleController* ActiveCar() {
    vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance();
    return m ? m->activeVehicle() : nullptr;
}

void SetInnerCamera(bool on) {
    if (CarTransGameController* c = CarTransGameController::Get())
        if (engine::GameObject* inner = c->Inner_Camera.Get())
            if (auto* cam = inner->GetComponent<engine::Camera>()) cam->SetEnabled(on);
}

void SetHeli(bool on) {
    if (Big_Truck_Manager* m = Big_Truck_Manager::ins.Get().Get()) contacts::SetActive(m->heli, on);
}

}  // namespace

void TruckLoading::Start() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    contacts::SetActive(Camera_, false);
}

void TruckLoading::SetSounds(bool on) {
    if (engine::Transform* sounds = transform().Find("All Audio Sources")) sounds->gameObject().SetActive(on);
}

void TruckLoading::LineUp(engine::GameObject& zone) {
    engine::Log("0");
    // Hiding the zone keeps the loading from starting twice, as the trigger handler ignores a zone
    // that is not active.
    zone.SetActive(false);
    // Holds the body in place while it turns and while the ramp comes down; DriveUp lifts the
    // freeze.
    if (auto* body = rb.Get()) body->SetConstraints(engine::FreezePositionX | engine::FreezePositionZ);
    tween::RotateLocal(gameObject(), playertargetRos, 0.5f);
    engine::Transform& t = transform();
    // Only x and z snap to the target; the height stays as it was.
    t.localPosition = engine::Vec3(playertargetPos.x, t.localPosition.y, playertargetPos.z);
    if (CarTransGameController* c = CarTransGameController::Get()) contacts::SetActive(c->CarController, false);
    contacts::SetActive(Camera_, true);
    SetInnerCamera(false);
    if (vehicle::VehicleController* v = ActiveCar()) v->handbrakeInput = 1.f;
}

void TruckLoading::DriveUp() {
    if (auto* body = rb.Get()) body->SetConstraints(engine::ConstraintsNone);
    SetSounds(true);
    if (vehicle::VehicleController* v = ActiveCar()) {
        // Needed after the wait for the ramp, during which the vehicle was switched off.
        v->SetEnabled(true);
        v->handbrakeInput = 0;
        v->steerInput = 0;
        v->brakeInput = 0;
        v->throttleInput = kClimbThrottle;
    }
}

void TruckLoading::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("loading")) return;
    if (!other.gameObject().activeSelf()) return;
    SetHeli(true);
    LineUp(other.gameObject());
    if (car) {
        if (vehicle::VehicleController* v = ActiveCar()) engine::Log(std::to_string(v->brakeInput));
        DriveUp();
        // The loading camera watches the first 5 s of the climb, then the inner camera takes over
        // again.
        Invoke(&TruckLoading::Cam_Change, 5.f);
        return;
    }
    // The ramp comes down first; the vehicle waits with its engine off.
    SetSounds(false);
    if (vehicle::VehicleController* v = ActiveCar()) v->SetEnabled(false);
    engine::GameObject* plank = loadingPlank.Get();
    if (!plank) {
        engine::LogWarning("TruckLoading: no ramp to lower; driving up at once");
        DriveUp();
        return;
    }
    if (auto* audio = plank->GetComponent<engine::AudioSource>()) audio->Play();
    // The callback runs 5 s after this call has returned, so it holds a handle and checks it: if
    // this component is gone by then, nothing is driven.
    tween::RotateLocal(*plank, plankRot, 5.f).OnDone([self = engine::Ref<TruckLoading>(this)] {
        if (self) self->DriveUp();
    });
}

void TruckLoading::Cam_Change() {
    contacts::SetActive(Camera_, false);
    SetHeli(false);
    SetInnerCamera(true);
}

}  // namespace velmorin
