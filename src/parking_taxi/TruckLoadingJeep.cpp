/*
 * Loads the jeep onto a truck as a chain of tweens and timed calls set off by one trigger contact.
 * LineUp() pins the jeep and switches to the loading camera for both kinds of zone. The ramp or
 * the truck's animation then gets its time before Car_Move() unpins the jeep and sets a constant
 * throttle. The last call in either chain switches the cameras back; the player's controls are not
 * handed back here.
 */
#include "parking_taxi/TruckLoadingJeep.h"

#include "parking_taxi/Gameplay_Parking_Taxi.h"
#include "parking_taxi/ParkingContacts.h"
#include "platform/engine/Console.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace velmorin {

namespace {

vehicle::VehicleController* ActiveCar() {
    vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance();
    return m ? m->activeVehicle() : nullptr;
}

// Overwrites the inputs of the active vehicle once. Clearing the handbrake matters most, since
// LineUp() pulled it and the throttle would otherwise work against it.
void Drive(float throttle) {
    if (vehicle::VehicleController* v = ActiveCar()) {
        v->handbrakeInput = 0;
        v->brakeInput = 0;
        v->steerInput = 0;
        v->throttleInput = throttle;
    }
}

void PlayTruck(const engine::Ref<engine::GameObject>& truck, const char* state) {
    if (engine::GameObject* t = truck.Get())
        if (auto* anim = t->GetComponent<engine::Animator>()) {
            // The animator is enabled first, so a truck whose animator was left off in the scene
            // still plays the state.
            anim->SetEnabled(true);
            anim->Play(state);
        }
}

}  // namespace

void TruckLoadingJeep::Start() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    parkingtaxi::SetActive(Camera_, false);
}

void TruckLoadingJeep::NewCam(bool on) {
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get())
        if (engine::GameObject* cam0 = parkingtaxi::At(c->New_Cams, 0))
            if (auto* cam = cam0->GetComponent<engine::Camera>()) cam->SetEnabled(on);
}

void TruckLoadingJeep::LineUp(engine::GameObject& zone) {
    engine::Log("0");
    zone.SetActive(false);
    // Only x and z are frozen, so the jeep can still settle vertically while it waits; Car_Move()
    // lifts the constraints.
    if (auto* body = rb.Get()) body->SetConstraints(engine::FreezePositionX | engine::FreezePositionZ);
    tween::RotateLocal(gameObject(), playertargetRos, 0.5f);
    engine::Transform& t = transform();
    // The height is the jeep's own; the y of playertargetPos is ignored.
    const engine::Vec3 at(playertargetPos.x, t.localPosition.y, playertargetPos.z);
    t.localPosition = at;
    if (auto* body = rb.Get()) body->SetPosition(t.position());
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get()) parkingtaxi::SetActive(c->CarController, false);
    parkingtaxi::SetActive(Camera_, true);
    NewCam(false);
    if (vehicle::VehicleController* v = ActiveCar()) v->handbrakeInput = 1.f;
}

void TruckLoadingJeep::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& zone = other.gameObject();
    const bool ramp = zone.CompareTag("loading");
    // LineUp() deactivates the zone, so the activeSelf() test keeps further contacts from starting
    // the loading again.
    if ((!ramp && !zone.CompareTag("loading2")) || !zone.activeSelf()) return;
    LineUp(zone);
    if (ramp) {
        engine::GameObject* plank = loadingPlank.Get();
        // The callbacks run seconds later, so they hold a Ref and test it in case the jeep is gone
        // by then.
        auto release = [self = engine::Ref<TruckLoadingJeep>(this)] {
            if (self) self->Car_Move();
        };
        if (plank) {
            tween::MoveLocal(*plank, plankPos, 5.f).OnDone([self = engine::Ref<TruckLoadingJeep>(this), release] {
                TruckLoadingJeep* me = self.Get();
                engine::GameObject* p = me ? me->loadingPlank.Get() : nullptr;
                if (!p) return;
                tween::RotateLocal(*p, me->plankRot, 3.f).OnDone(release);
            });
        } else {
            engine::LogWarning("TruckLoadingJeep: no ramp to lower; driving up at once");
            release();
        }
        // Counted from the contact: the ramp slides for 5 s and turns for 3 s, so the jeep starts
        // at 8 s and has 7 s to climb before the cameras switch at 15 s.
        Invoke(&TruckLoadingJeep::KinematicTrue2, 15.f);
    } else {
        PlayTruck(Truck_Anim, "Truck_Loading");
        Invoke(&TruckLoadingJeep::Car_Move, 5.f);
        // Here the jeep starts at 5 s, the truck's return begins at 15 s, and KinematicTrue()
        // follows at 17 s.
        Invoke(&TruckLoadingJeep::Animator_back, 15.f);
    }
}

void TruckLoadingJeep::Car_Move() {
    if (auto* body = rb.Get()) body->SetConstraints(engine::ConstraintsNone);
    Drive(kClimbThrottle);
}

void TruckLoadingJeep::Animator_back() {
    // The body stays under physics with its controller off while the return animation begins;
    // KinematicTrue() fixes it in place 2 s later.
    parkingtaxi::SetKinematic(&gameObject(), false);
    if (auto* car = GetComponent<vehicle::VehicleController>()) car->SetEnabled(false);
    PlayTruck(Truck_Anim, "Truck_Loading_Return");
    Invoke(&TruckLoadingJeep::KinematicTrue, 2.f);
}

void TruckLoadingJeep::KinematicTrue() {
    parkingtaxi::SetActive(Camera_, false);
    NewCam(true);
    parkingtaxi::SetKinematic(&gameObject(), true);
}

void TruckLoadingJeep::KinematicTrue2() {
    parkingtaxi::SetActive(Camera_, false);
    NewCam(true);
}

}  // namespace velmorin
