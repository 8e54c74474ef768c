/*
 * Adds a TransportGuide to a level and fills it with goals, each holding a position, an optional
 * object, a test that says whether the goal is open, and a flag. The tests are called later, so
 * they capture Refs and look at the live scene. The list runs in playing order, with the truck
 * last.
 */
#include "scenes/TransportGuidance.h"

#include <string>

#include "transport/PalletDropZone.h"
#include "transport/TransportGuide.h"
#include "world/Hud.h"

namespace velmorin {

using engine::GameObject;

namespace {
/// True while the object is shown.
std::function<bool()> Shown(GameObject* o) {
    // Tested on each call: an empty Ref reads as not shown, and so does an object whose parent is
    // switched off.
    const engine::Ref<GameObject> r(o);
    return [r] { return r && r->activeInHierarchy(); };
}
}  // namespace

void BuildTransportGuidance(const TransportLevelSite& site, const TransportLevel& L, GameObject& level, GameObject& car,
                            GameObject* jeep, GameObject& truck) {
    world::hud::Guide* guide = site.hud.guidance.guide;
    if (!guide) return;
    guide->SetRoads(L.roads, {L.start.position, L.truck.pose.position});
    auto& feed = level.AddComponent<TransportGuide>();
    feed.guide = guide;
    feed.person = &site.player;
    feed.vehicles = {&car};
    if (jeep) {
        // The jeep's bay while the police car waits for it.
        feed.vehicles.insert(feed.vehicles.begin(), jeep);
        const engine::Ref<GameObject> police(&car);
        feed.goals.push_back({L.handover.bay.position, {}, [police] { return police && !police->activeInHierarchy(); }, false});
    }
    // Names count from 1: k = 0 looks up "OnFoot1/Marker1" and "OnFoot1/ReturnMarker1", and a path
    // that isn't found adds no goal.
    for (size_t k = 0; k < L.onFoot.size(); ++k) {
        const std::string id = std::to_string(k + 1);
        engine::Transform* marker = level.transform().Find("OnFoot" + id + "/Marker" + id);
        engine::Transform* back = level.transform().Find("OnFoot" + id + "/ReturnMarker" + id);
        if (marker) feed.goals.push_back({L.onFoot[k].marker.position, {}, Shown(&marker->gameObject()), false});
        if (back) feed.goals.push_back({L.onFoot[k].returnMarker, {}, Shown(&back->gameObject()), true});
    }
    if (L.hasLift) {
        // The pallet until it is on the forks, then its square.
        engine::Transform* pallet = level.transform().Find("CargoPallet");
        engine::Transform* square = level.transform().Find("DropSquare");
        auto* zone = square ? square->gameObject().GetComponent<PalletDropZone>() : nullptr;
        if (pallet && zone) {
            const engine::Ref<PalletDropZone> done(zone);
            const engine::Ref<GameObject> load(&pallet->gameObject()), lifter(&car);
            const auto waiting = [done] { return done && !done->delivered; };
            feed.goals.push_back({L.lift.pallet.position, load,
                                  [waiting, load, lifter] {
                                      // A pallet centred on the arms sits about 2.1 m ahead of the
                                      // forklift's origin and, at full lift, about 2.5 m up. That
                                      // is some 3.3 m apart, within the 4.5 m, so the goal stays
                                      // closed while it is carried.
                                      return waiting() && load && lifter &&
                                             glm::length(load->transform().position() - lifter->transform().position()) >
                                                 4.5f;
                                  },
                                  false});
            // Open at the same time as the pallet goal, so it has to follow it in the list.
            feed.goals.push_back({L.lift.drop.position, {}, waiting, false});
        }
    }
    feed.goals.push_back({L.truck.pose.position, {}, Shown(&truck), false});
}

}  // namespace velmorin
