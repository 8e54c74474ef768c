/*
 * Builds the character the player walks with and, for a level, the chain of places where the
 * driver leaves the car and returns to it. Each place pairs two Destination components, one out
 * and one back, which share the same two poses and, where there is one, the same parked car. An
 * OnFootReturn on the place's root ties the outward marker, the way back and the enemies together.
 * Places are linked while they are built, so the order of the level's list is the order of the
 * chain.
 */
#include "scenes/TransportOnFoot.h"

#include <algorithm>
#include <string>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/Figure.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/shooter/ShooterFactory.h"
#include "transport/Destination.h"
#include "transport/OnFootReturn.h"
#include "transport/PlayRayCast.h"
#include "world/Build.h"
#include "world/Kit.h"

namespace velmorin {

using engine::GameObject;
using engine::Mesh;
using engine::Vec3;
using world::Empty;
using world::Trigger;

// Gathers the character and its items under one root and switches that root off last. Camera,
// sleeve and legs come back null when the named child is not found, so callers must check them.
OnFootCharacter BuildOnFootCharacter(engine::Engine& e, const TransportPose& start) {
    OnFootCharacter c;
    GameObject& fpsMain = Empty(e, "FPSMain", nullptr);
    // The offset runs along world X and ignores the start yaw: a start at (10, 0, 5) gives (13, 0,
    // 5) whichever way the car faces.
    GameObject& player = shooter::CreateCharacter(e, start.position + Vec3(3, 0, 0), start.yaw, "Player");
    player.transform().SetParent(&fpsMain.transform());
    GameObject* playerCam = player.transform().Find("PlayerCamera")
                                ? &player.transform().Find("PlayerCamera")->gameObject()
                                : nullptr;
    if (playerCam) {
        if (auto* cam = playerCam->GetComponent<engine::Camera>()) cam->depth = 1;
        playerCam->AddComponent<PlayRayCast>();
    }
    GameObject& rfps = shooter::CreateShooterHud(e, player, "RFPScanvas");
    if (auto* canvas = rfps.GetComponent<engine::ui::Canvas>()) canvas->SetEnabled(false);
    c.items = {&player};
    if (playerCam)
        if (engine::Transform* gun = playerCam->transform().Find("Weapon"))
            c.items.emplace_back(&gun->gameObject());
    GameObject& items = Empty(e, "Items", &fpsMain);
    // The new name uses the size before the item is added, so it equals the item's index. With a
    // gun found the empties are Item2 to Item7, without one Item1 to Item7; the list ends at eight
    // either way.
    while (c.items.size() < 8)
        c.items.emplace_back(&Empty(e, "Item" + std::to_string(c.items.size()), &items));
    fpsMain.SetActive(false);
    c.root = &fpsMain;
    c.player = &player;
    c.camera = playerCam;
    c.hud = &rfps;
    const auto renderer = [&](const char* path) -> engine::Renderer* {
        engine::Transform* t = player.transform().Find(path);
        return t ? t->gameObject().GetComponent<engine::Renderer>() : nullptr;
    };
    c.sleeve = renderer("PlayerCamera/Weapon/Sleeve");
    c.legs = renderer("Legs");
    return c;
}

void BuildOnFootParts(const TransportLevelSite& site, const TransportLevel& L, GameObject& level) {
    engine::Engine& e = site.e;
    const transportlook::Palette& p = site.p;
    engine::ui::Image& fade = site.fade;
    GameObject& player = site.player;
    std::vector<Destination*> returns;
    for (size_t k = 0; k < L.onFoot.size(); ++k) {
        const TransportOnFoot& f = L.onFoot[k];
        const std::string id = std::to_string(k + 1);
        GameObject& area = Empty(e, "OnFoot" + id, &level);
        GameObject& marker =
            Trigger(e, "Marker" + id, &area, {14, 4, 2.5f}, f.marker.position + Vec3(0, 2, 0), f.marker.yaw);
        kit::Prop(e, "Beam", Mesh::Box({12, 0.3f, 0.3f}), p.yellow, {0, 1.5f, 0}, {}, &marker);
        GameObject& back =
            Trigger(e, "ReturnMarker" + id, &area, {3, 3, 3}, f.returnMarker + Vec3(0, 1.5f, 0));
        // The return marker's origin is 1.5 m up, so -1.45 lays the ring 5 cm above the given
        // point.
        kit::Prop(e, "Ring", Mesh::Cylinder(1.5f, 0.1f, 20), p.green, {0, -1.45f, 0}, {}, &back);
        GameObject& playerPos =
            Empty(e, "PlayerPosition", &area, f.player.position + Vec3(0, 0.05f, 0), f.player.yaw);
        GameObject& carPos = Empty(e, "CarPosition", &area, f.car.position + Vec3(0, 0.1f, 0), f.car.yaw);
        auto& leave = marker.AddComponent<Destination>();
        leave.EnemiesOn = true;
        leave.fadeimg = &fade.gameObject();
        leave.positions = {&playerPos, &carPos};
        auto& ret = back.AddComponent<Destination>();
        ret.playertocar = true;
        ret.fadeimg = &fade.gameObject();
        // Same pose objects in the same order as for the way out: character first, car second.
        // Keep the two lists alike.
        ret.positions = {&playerPos, &carPos};
        if (L.carTakenAway) {
            // The parked copy of the car stands where the driver got out, in the car's own
            // bodywork and the paint chosen for it.
            GameObject& demo = Empty(e, "Democar", &area, f.marker.position, f.marker.yaw);
            GameObject& shell = Empty(e, "Model", &demo, {0, 0, -1.5f});
            // No wheel mounts are passed, so the tyres are added by hand below. Their centre
            // height equals their radius, 0.36 m, so they just touch the ground.
            transportlook::PoliceCarBody(e, p, shell);
            for (float x : {-0.82f, 0.82f})
                for (float z : {-1.35f, 1.35f})
                    kit::Prop(e, "Tyre", Mesh::Cylinder(0.36f, 0.28f, 12), p.black, {x, 0.36f, z}, {0, 0, 90},
                              &shell);
            demo.SetActive(false);
            leave.Democar = &demo;
            ret.Democar = &demo;
        }
        // The way back shows once the driver is out and this part's enemies are down.
        back.SetActive(false);
        auto& way = area.AddComponent<OnFootReturn>();
        way.start = &leave;
        way.returnMarker = &back;
        for (size_t q = 0; q < f.enemies.size(); ++q) {
            const TransportPose& ep = f.enemies[q];
            // The figure that stands there until the driver gets out, and the enemy that takes
            // its place then: the same person, in the same spot.
            const shooter::FigureLook gang{p.enemy, p.enemyTrousers, p.skin, p.black};
            GameObject& dummy = shooter::CreateEnemyDummy(e, &area, ep.position, ep.yaw,
                                                          "Dummy" + std::to_string(q + 1), &gang);
            GameObject& enemy = shooter::CreateEnemy(e, ep.position + Vec3(0, 0.05f, 0), ep.yaw,
                                                     "Enemy" + std::to_string(q + 1), &gang);
            enemy.transform().SetParent(&area.transform());
            // Accuracy grows by 0.05 per level index from 0.35 and stops at 0.75: index 0 gives
            // 0.35, index 4 gives 0.55, index 8 and above 0.75.
            if (auto* ai = enemy.GetComponent<shooter::EnemyAI>()) {
                ai->target = player.GetComponent<shooter::FpsCharacter>();
                // Early levels fight softer.
                ai->accuracy = std::min(0.75f, 0.35f + 0.05f * float(L.index));
                ai->damage = 6;
                // Enemies without an EnemyAI are left out of this list, though they still go into
                // NewEnemy below.
                way.enemies.emplace_back(ai);
            }
            enemy.SetActive(false);
            leave.NewEnemy.emplace_back(&enemy);
            leave.DummyEnemy.emplace_back(&dummy);
        }
        // The next part's marker waits until this part is over.
        if (!returns.empty()) {
            // The way back of the part before holds this marker, which stays off until then. The
            // first part finds the list empty and keeps its marker on. Adding this part's own
            // return afterwards keeps it from being linked to itself.
            returns.back()->NextDestination = &marker;
            marker.SetActive(false);
        }
        returns.push_back(&ret);
    }
}

}  // namespace velmorin
