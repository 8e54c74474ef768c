#pragma once
// The parking and taxi levels, read from data/levels/parking_taxi.json: per level its kind, its
// vehicle, countdown, time and reward, the start, the bay or the taxi stops, the course, the
// opponents of a race, the truck of a loading level, the coin markers of a big-truck level and the
// coins. A broken entry is logged by file, level and field and replaced by a plain parking level.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "world/Ground.h"
#include "world/Prefabs.h"
#include "world/Table.h"

namespace velmorin {

inline constexpr int kParkingTaxiLevelCount = 25;

enum class ParkingKind { Park, TwoCars, Taxi, Race, Truck, BigTruck };

/// The first vehicle of a two-vehicle level: it is parked first, then vehicle 0 takes over.
struct ParkingFirstCar {
    std::string vehicle = "jeep";
    world::Pose start;
    world::Pose bay;
    std::vector<engine::Vec3> route;
};

struct ParkingStop {
    world::Pose pose;
    /// Passengers waiting at the pick-up (1 to 4).
    int passengers = 1;
};

struct ParkingOpponent {
    std::vector<engine::Vec3> points;
    /// Metres per second along the path.
    float speed = 8;
    std::string vehicle = "sedan";
};

struct ParkingTruck {
    world::Pose pose;
    /// "loading": the ramp slides out and swings down; "loading2": the truck tilts its deck.
    std::string variant = "loading";
};

struct ParkingTaxiLevel {
    int index = 0;
    ParkingKind kind = ParkingKind::Park;
    std::string name;
    /// "sedan", "taxi", "jeep" or "long_truck": vehicle 0 of the level.
    std::string vehicle = "sedan";
    /// "time" (Time_Parking_Taxi) or "controller" (TimeControllerParking).
    std::string countdown = "time";
    /// Seconds; levels L, L+10 and L+20 share it.
    int time = 120;
    int reward = 300;
    world::Pose start;
    /// The bay vehicle 0 parks in (park, two cars, race, big truck).
    world::Pose bay;
    /// Width and length of the painted bay.
    float bayWidth = 3.4f, bayLength = 6.f;
    /// The driving line from the start to the bay (or through the stops), for guidance and the
    /// scripted driver of the tests.
    std::vector<engine::Vec3> route;
    std::vector<world::Road> roads;
    std::vector<world::PropSpot> props;
    std::vector<engine::Vec3> coins;
    /// Two cars.
    bool hasFirstCar = false;
    ParkingFirstCar first;
    /// Taxi.
    ParkingStop pick, drop;
    /// The drop-off shows only once the last passenger has boarded.
    bool dropAfterBoarding = false;
    /// Race: fly-over seconds (0: the race starts at once; else 16, 18 or 24) and opponents.
    int flyover = 0;
    std::vector<ParkingOpponent> opponents;
    /// Race: volumes that lose the race at once (a guarded shortcut).
    std::vector<world::Box> failZones;
    /// Truck.
    ParkingTruck truck;
    /// Big truck: coin markers on the road.
    std::vector<engine::Vec3> markers;
    bool fromTable = true;
};

using ParkingTaxiTable = world::Table<ParkingTaxiLevel>;

/// The prop types the levels may use.
const world::PrefabNames& ParkingTaxiPrefabNames();

ParkingTaxiLevel FallbackParkingTaxiLevel(int index);
ParkingTaxiTable ParseParkingTaxiLevels(std::string_view text, std::string_view fileName = "parking_taxi.json");
ParkingTaxiTable LoadParkingTaxiLevels(std::string_view relative = "levels/parking_taxi.json");

const char* KindName(ParkingKind kind);

}  // namespace velmorin
