/*
 * Switches a level between driving and walking when a collider tagged as the player enters the
 * marker. The marker's flags choose the direction, and the saved level index decides whether the
 * vehicle is hidden and which object is turned to the start direction. LeaveVehicle holds the car
 * and brings up the on-foot objects; ReturnToVehicle takes those down, places the car if it was
 * hidden and lets it go. Without a level controller both stop before changing anything; otherwise
 * both end by switching the marker off.
 */
#include "transport/Destination.h"

#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "state/Constants.h"
#include "transport/CarTransGameController.h"
#include "transport/TransportContacts.h"

namespace velmorin {

namespace {

// Levels whose vehicle is parked (hidden) while the driver is on foot.
bool ParksVehicle(int level) { return level == 0 || level == 1 || level == 3 || level == 4 || level == 5; }

// Only the Canvas component is switched; the object that carries it keeps its active state.
void SetCanvas(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.Get())
        if (auto* canvas = g->GetComponent<engine::ui::Canvas>()) canvas->SetEnabled(on);
}

// A car the driver steps out of stops where it is and is held there (handbrake on, nobody's
// controls, the body still) until the driver is back; `left` false lets it go again.
void HoldCar(engine::GameObject* car, bool left) {
    auto* ctl = car ? car->GetComponent<vehicle::VehicleController>() : nullptr;
    if (!ctl) return;
    engine::Rigidbody* rb = ctl->rigid();
    // Inputs are released first, so that the handbrake and control values set next are the ones
    // that remain.
    ctl->ReleaseInputs();
    ctl->handbrakeInput = left ? 1.f : 0.f;
    ctl->canControl = !left;
    if (!rb) return;
    // Speeds are cleared only when the driver leaves. On the way back the body just stops being
    // kinematic, and any new placement has already been done by ReturnToVehicle.
    if (left) {
        rb->SetVelocity(engine::Vec3(0.f));
        rb->SetAngularVelocity(engine::Vec3(0.f));
    }
    rb->SetKinematic(left);
}

}  // namespace

void Destination::OnTriggerEnter(engine::Collider& other) {
    if (!contacts::Tagged(other, "Player")) return;
    const int level = Constants::Getprefs("SelectedLevelIndex");
    // EnemiesOn wins if both flags are set; a marker with neither flag does nothing and stays
    // active.
    if (EnemiesOn)
        LeaveVehicle(level);
    else if (playertocar)
        ReturnToVehicle(level);
}

void Destination::LeaveVehicle(int level) {
    CarTransGameController* c = CarTransGameController::Get();
    if (!c) {
        engine::LogError("Destination: no level controller in the scene");
        return;
    }
    contacts::SetActive(fadeimg, true);
    contacts::SetActive(c->CarCamera, false);
    contacts::SetActive(c->CarController, false);
    // Stopped first, also when it is parked out of sight: it must not come back at the speed it
    // had when the driver got out.
    HoldCar(contacts::At(c->vehicles, level), true);
    // On the levels not listed in ParksVehicle, such as 2, the car stays in view and is only held.
    if (ParksVehicle(level))
        if (engine::GameObject* v = contacts::At(c->vehicles, level)) v->SetActive(false);
    // Set before the start position is looked up, so the marker counts as used even when that
    // position is missing and only an error is logged.
    used_ = true;
    contacts::SetActive(Democar, true);
    contacts::SetActive(c->FPSMain, true);
    for (auto& e : DummyEnemy) contacts::SetActive(e, false);
    for (auto& e : NewEnemy) contacts::SetActive(e, true);
    SetCanvas(c->RFPScanvas, true);
    if (engine::GameObject* pc = c->myPlayerCam.Get())
        if (auto* cam = pc->GetComponentInChildren<engine::Camera>(true)) cam->farClipPlane = 200.f;

    // The level decides what is turned: on 0 and 4 the player takes both position and rotation, on
    // 1, 3 and 5 the player is only moved and the first on-foot item gets the rotation. On other
    // levels nothing is turned.
    if (engine::GameObject* start = contacts::At(positions, 0)) {
        if (engine::GameObject* player = c->myPlayer.Get()) {
            player->transform().SetPosition(start->transform().position());
            if (level == 0 || level == 4) player->transform().SetRotation(start->transform().rotation());
        }
        if (level == 1 || level == 3 || level == 5)
            if (engine::GameObject* item = contacts::At(c->FPS_items, 0))
                item->transform().SetRotation(start->transform().rotation());
    } else {
        engine::LogError("Destination '" + gameObject().name + "': no on-foot start position");
    }
    // The next marker stays off while the driver walks; ReturnToVehicle switches on the one it
    // points to.
    contacts::SetActive(NextDestination, false);
    gameObject().SetActive(false);
}

void Destination::ReturnToVehicle(int level) {
    CarTransGameController* c = CarTransGameController::Get();
    if (!c) {
        engine::LogError("Destination: no level controller in the scene");
        return;
    }
    contacts::SetActive(fadeimg, true);
    contacts::SetActive(Democar, false);
    contacts::SetActive(c->CarCamera, true);
    contacts::SetActive(c->CarController, true);
    // Null on levels that do not hide the vehicle, which skips the placement below: on level 2 the
    // car goes on from where it was held.
    engine::GameObject* v = ParksVehicle(level) ? contacts::At(c->vehicles, level) : nullptr;
    if (v) v->SetActive(true);
    used_ = true;
    if (c->FPS_items.size() < 8)
        engine::LogWarning("Destination: the controller has " + std::to_string(c->FPS_items.size()) +
                           " on-foot items, 8 expected");
    // A short list is tolerated: with 5 items, indexes 5 to 7 are passed as null and not read past
    // the end.
    for (int i = 0; i < 8; ++i) contacts::SetActive(c->FPS_items.size() > static_cast<size_t>(i) ? c->FPS_items[i] : nullptr, false);
    if (v) {
        if (engine::GameObject* back = contacts::At(positions, 1)) {
            auto* rb = v->GetComponent<engine::Rigidbody>();
            // With a Rigidbody the pose is set through the body and its speeds are cleared, so the
            // car starts from rest at the new place. The transform is written directly only when
            // there is no body.
            if (rb) {
                rb->SetPosition(back->transform().position());
                rb->SetRotation(back->transform().rotation());
                rb->SetVelocity(engine::Vec3(0.f));
                rb->SetAngularVelocity(engine::Vec3(0.f));
                rb->SetKinematic(false);
            } else {
                v->transform().SetPosition(back->transform().position());
                v->transform().SetRotation(back->transform().rotation());
            }
        } else {
            engine::LogError("Destination '" + gameObject().name + "': no position to put the vehicle back");
        }
    }
    // Comes after the placement, so that handbrake and controls are given back only once the car
    // stands at its final position.
    HoldCar(contacts::At(c->vehicles, level), false);
    SetCanvas(c->RFPScanvas, false);
    contacts::SetActive(NextDestination, true);
    gameObject().SetActive(false);
}

}  // namespace velmorin
