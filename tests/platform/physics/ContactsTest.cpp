#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

using engine::Vec3;
using phystest::ContactLog;
using phystest::World;

namespace {

// A weightless box gliding along +Z through a trigger zone.
struct Glide : World {
    engine::GameObject& zone = Box("Zone", {0, 1, 5}, {4, 4, 2}, 0, true);
    engine::GameObject& car = Box("Car", {0, 1, 0}, {1, 1, 1}, 100);
    ContactLog& zoneLog = Log(zone);
    ContactLog& carLog = Log(car);
    engine::Ref<ContactLog> carRef{&carLog};  // the car may be destroyed
    Glide() {
        car.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        car.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 5});
    }
};

}  // namespace

TEST(Contacts, TriggerPassReportsEnterAndExitOnceToBothSides) {
    Glide w;
    w.Steps(150);  // 3 s: from z 0 to z 15
    EXPECT_EQ(w.zoneLog.Joined(), "TriggerEnter:Car TriggerExit:Car");
    EXPECT_EQ(w.carLog.Joined(), "TriggerEnter:Zone TriggerExit:Zone");
    // Inside for about (2 + 1) m at 5 m/s: some 30 steps of stay on each side.
    EXPECT_GT(w.zoneLog.stays, 20);
    EXPECT_LT(w.zoneLog.stays, 40);
    EXPECT_NEAR(w.car.transform().position().z, 15.f, 0.5f);
}

// Every way a contact can end while the car sits in the zone. The zone's side and the car's side
// must each see exactly one enter and, when they can still hear, exactly one exit.
TEST(Contacts, EveryWayOutEndsTheTriggerContactOnce) {
    struct Case {
        const char* name;
        std::function<void(Glide&)> end;
        const char* zone;  // what the zone hears
        const char* car;   // what the car hears
    };
    const Case cases[] = {
        {"car deactivated", [](Glide& w) { w.car.SetActive(false); }, "TriggerEnter:Car TriggerExit:Car",
         "TriggerEnter:Zone"},
        {"car collider disabled", [](Glide& w) { w.car.GetComponent<engine::BoxCollider>()->SetEnabled(false); },
         "TriggerEnter:Car TriggerExit:Car", "TriggerEnter:Zone TriggerExit:Zone"},
        {"car destroyed", [](Glide& w) { w.e.Destroy(&w.car); }, "TriggerEnter:Car TriggerExit:Car",
         "TriggerEnter:Zone"},
        {"car destroyed at once", [](Glide& w) { w.e.DestroyImmediate(&w.car); }, "TriggerEnter:Car TriggerExit:Car",
         "TriggerEnter:Zone"},
        {"zone deactivated", [](Glide& w) { w.zone.SetActive(false); }, "TriggerEnter:Car",
         "TriggerEnter:Zone TriggerExit:Zone"},
        {"zone collider disabled", [](Glide& w) { w.zone.GetComponent<engine::BoxCollider>()->SetEnabled(false); },
         "TriggerEnter:Car TriggerExit:Car", "TriggerEnter:Zone TriggerExit:Zone"},
        // The car is then inside a solid box: the trigger contact ends and a collision begins.
        {"zone turned solid", [](Glide& w) { w.zone.GetComponent<engine::BoxCollider>()->SetTrigger(false); },
         "TriggerEnter:Car TriggerExit:Car CollisionEnter:Car", "TriggerEnter:Zone TriggerExit:Zone CollisionEnter:Zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Glide w;
        w.car.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
        w.car.transform().localPosition = {0, 1, 5};  // parked inside
        w.Steps(3);
        ASSERT_EQ(w.zoneLog.Count("TriggerEnter:Car"), 1);
        c.end(w);
        w.Steps(10);
        EXPECT_EQ(w.zoneLog.Joined(), c.zone);
        if (w.carRef) {
            EXPECT_EQ(w.carRef->Joined(), c.car);
        }
    }
}

// The same, but from inside the callbacks themselves, on either side and for either side.
TEST(Contacts, CallbacksMayEndEitherSideDuringTheEnter) {
    struct Case {
        const char* name;
        bool onZone;  // which side's OnTriggerEnter acts
        std::function<void(Glide&)> act;
        const char* zone;
        const char* car;
    };
    const Case cases[] = {
        {"zone deactivates itself", true, [](Glide& w) { w.zone.SetActive(false); }, "TriggerEnter:Car",
         "TriggerEnter:Zone TriggerExit:Zone"},
        {"zone deactivates the car", true, [](Glide& w) { w.car.SetActive(false); }, "TriggerEnter:Car TriggerExit:Car",
         ""},
        {"zone destroys the car at once", true, [](Glide& w) { w.e.DestroyImmediate(&w.car); },
         "TriggerEnter:Car TriggerExit:Car", ""},
        {"zone destroys the car at frame end", true, [](Glide& w) { w.e.Destroy(&w.car); },
         "TriggerEnter:Car TriggerExit:Car", "TriggerEnter:Zone"},
        {"car disables its own collider", false,
         [](Glide& w) { w.car.GetComponent<engine::BoxCollider>()->SetEnabled(false); },
         "TriggerEnter:Car TriggerExit:Car", "TriggerEnter:Zone TriggerExit:Zone"},
        {"car deactivates the zone", false, [](Glide& w) { w.zone.SetActive(false); }, "TriggerEnter:Car",
         "TriggerEnter:Zone TriggerExit:Zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Glide w;
        bool done = false;
        ContactLog& actor = c.onZone ? w.zoneLog : w.carLog;
        actor.onEvent = [&](const char* what, engine::Collider&) {
            if (!done && std::string(what) == "TriggerEnter") {
                done = true;
                c.act(w);
            }
        };
        w.Steps(150);
        ASSERT_TRUE(done);
        EXPECT_EQ(w.zoneLog.Joined(), c.zone);
        if (w.carRef) {
            EXPECT_EQ(w.carRef->Joined(), c.car);
        }
    }
}

TEST(Contacts, CollisionReportsPointsNormalAndImpulse) {
    World w;
    engine::GameObject& ground = w.Ground();
    engine::GameObject& crate = w.Box("Crate", {0, 2, 0}, {1, 1, 1}, 50);
    ContactLog& crateLog = w.Log(crate);
    ContactLog& groundLog = w.Log(ground);
    w.Steps(100);
    ASSERT_EQ(crateLog.Joined(), "CollisionEnter:Ground");
    EXPECT_EQ(groundLog.Joined(), "CollisionEnter:Crate");
    const engine::Collision& hit = crateLog.collisions.front();
    EXPECT_EQ(hit.gameObject, &ground);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.thisCollider, crate.GetComponent<engine::Collider>());
    ASSERT_GE(hit.contactCount, 1);
    for (int i = 0; i < hit.contactCount; ++i) {
        EXPECT_NEAR(hit.GetContact(i).point.y, 0.f, 0.05f);
        EXPECT_LE(std::abs(hit.GetContact(i).point.x), 0.55f);
        EXPECT_GT(hit.GetContact(i).normal.y, 0.99f);  // from the ground towards the crate
    }
    // Landing from 1.5 m: about 5.4 m/s closing speed.
    EXPECT_GT(hit.relativeVelocity.y, 4.f);
    const engine::Collision& seen = groundLog.collisions.front();
    EXPECT_LT(seen.GetContact(0).normal.y, -0.99f);
    EXPECT_EQ(seen.rigidbody, crate.GetComponent<engine::Rigidbody>());
    // It rests: stays keep coming, no exit, and it lies on the ground.
    EXPECT_GT(crateLog.stays, 50);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    // Lifted away, the contact ends once.
    crate.GetComponent<engine::Rigidbody>()->SetPosition({0, 5, 0});
    w.Steps(2);
    EXPECT_EQ(crateLog.Joined(), "CollisionEnter:Ground CollisionExit:Ground");
}

TEST(Contacts, DisabledComponentsHearContactsInactiveObjectsDoNot) {
    Glide w;
    w.carLog.SetEnabled(false);  // a disabled component can switch itself on from a contact
    engine::GameObject& other = w.e.CreateObject("Listener");
    ContactLog& unrelated = w.Log(other);
    w.Steps(150);
    EXPECT_EQ(w.carLog.Joined(), "TriggerEnter:Zone TriggerExit:Zone");
    EXPECT_TRUE(unrelated.log.empty());
}

TEST(Contacts, CompoundPartsReportThePartAndTellTheBodyObject) {
    World w;
    w.Ground();
    // A body whose only collider sits on a child object.
    engine::GameObject& body = w.e.CreateObject("Body");
    body.transform().localPosition = {0, 3, 0};
    body.AddComponent<engine::Rigidbody>(10.f);
    engine::GameObject& part = w.Box("Part", {0, 0, 0}, {1, 1, 1}, 0, false, &body);
    ContactLog& bodyLog = w.Log(body);
    ContactLog& partLog = w.Log(part);
    w.Steps(120);
    EXPECT_EQ(bodyLog.Joined(), "CollisionEnter:Ground");
    EXPECT_EQ(partLog.Joined(), "CollisionEnter:Ground");
    EXPECT_EQ(part.GetComponent<engine::Collider>()->attachedRigidbody(), body.GetComponent<engine::Rigidbody>());
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.03f);
}

TEST(Contacts, StaticAgainstStaticAndIgnoredLayersNeverTouch) {
    World w;
    engine::GameObject& a = w.Box("A", {0, 0, 0}, {2, 2, 2}, 0, true);
    w.Box("B", {0.5f, 0, 0}, {2, 2, 2});
    ContactLog& aLog = w.Log(a);
    // Layers 3 and 4 ignore each other.
    w.physics.IgnoreLayerCollision(3, 4);
    engine::GameObject& zone = w.Box("Zone", {10, 0, 0}, {2, 2, 2}, 0, true);
    zone.layer = 3;
    engine::GameObject& ghost = w.Box("Ghost", {10, 0, 0}, {1, 1, 1}, 1);
    ghost.layer = 4;
    ghost.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    ContactLog& zoneLog = w.Log(zone);
    w.Steps(10);
    EXPECT_TRUE(aLog.log.empty());
    EXPECT_TRUE(zoneLog.log.empty());
    EXPECT_TRUE(w.physics.GetIgnoreLayerCollision(4, 3));
}

TEST(Contacts, SceneLoadsEndContactsQuietlyAndStartFresh) {
    World w;
    int zoneExits = 0;
    w.e.scenes().Register("Yard", [&](engine::Engine& en) {
        engine::GameObject& zone = en.CreateObject("Zone");
        zone.transform().localPosition = {0, 1, 0};
        zone.AddComponent<engine::BoxCollider>(Vec3(4, 4, 4)).SetTrigger(true);
        zone.AddComponent<ContactLog>().onEvent = [&](const char* what, engine::Collider&) {
            if (std::string(what) == "TriggerExit") ++zoneExits;
        };
        engine::GameObject& car = en.CreateObject("Car");
        car.transform().localPosition = {0, 1, 0};
        car.AddComponent<engine::Rigidbody>(10.f).SetUseGravity(false);
        car.AddComponent<engine::BoxCollider>(Vec3(1.f));
    });
    for (int round = 0; round < 3; ++round) {
        w.e.scenes().LoadScene("Yard");
        w.h.Frame();
        w.Steps(5);
        ASSERT_EQ(w.physics.contactPairCount(), 1) << round;
        ASSERT_EQ(w.physics.colliderCount(), 2);
        ASSERT_EQ(w.physics.bodyCount(), 1);
    }
    // Each load threw the old scene away without telling its dying objects about each other.
    EXPECT_EQ(zoneExits, 0);
    EXPECT_EQ(w.h.Errors(), 0);
}

TEST(Contacts, ATriggerRidingOnABodyMeetsOtherTriggers) {
    World w;
    w.Ground();
    // A car-like body with a pickup sensor on a child, driving through a coin (a static trigger).
    engine::GameObject& car = w.Box("Car", {0, 0.5f, 0}, {2, 1, 4}, 500);
    car.GetComponent<engine::BoxCollider>()->SetMaterial({0.f, 0.f, 0.f});  // it slides freely
    engine::GameObject& sensor = w.Box("Sensor", {0, 0.7f, 0}, {2.5f, 1.2f, 4.5f}, 0, true, &car);
    engine::GameObject& coin = w.Box("Coin", {0, 1, 10}, {1, 1, 1}, 0, true);
    ContactLog& carLog = w.Log(car);
    ContactLog& sensorLog = w.Log(sensor);
    ContactLog& coinLog = w.Log(coin);
    // The coin is picked up: it switches itself off in its own callback.
    coinLog.onEvent = [&](const char* what, engine::Collider&) {
        if (std::string(what) == "TriggerEnter") coin.SetActive(false);
    };
    w.Steps(20);
    car.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 8});
    w.Steps(150);
    EXPECT_EQ(coinLog.Joined(), "TriggerEnter:Sensor");
    EXPECT_EQ(sensorLog.Joined(), "TriggerEnter:Coin TriggerExit:Coin");
    // The body's object hears its part's contacts too (and its own landing).
    EXPECT_EQ(carLog.Count("TriggerEnter:Coin"), 1);
    EXPECT_EQ(carLog.Count("TriggerExit:Coin"), 1);
    EXPECT_EQ(carLog.Count("CollisionEnter:Ground"), 1);
    // Its own sensor never touches the car.
    EXPECT_EQ(carLog.Count("TriggerEnter:Sensor"), 0);
    EXPECT_GT(car.transform().position().z, 10.f);
}

// Triggers are told apart by their true shapes, not their bounds: a car part near the corner of a
// turned zone or a round zone is inside or out by a centimetre either way.
TEST(Contacts, TriggersOverlapByTheirShapesNotTheirBounds) {
    struct Case {
        const char* zone;  // "turned box": 2 m square turned 45 degrees; "ball": 1 m radius
        Vec3 part;         // centre of a 1 m cube carried by a weightless body
        bool inside;
    };
    // The turned square's edge and the ball's surface are both 1 m from the centre along the
    // diagonal; the cube's nearest corner is (c - 0.5) * sqrt(2) away.
    const float in = 0.5f + 0.99f / std::sqrt(2.f), out = 0.5f + 1.01f / std::sqrt(2.f);
    const float tip = std::sqrt(2.f);  // the turned square's corner on the x axis
    const Case cases[] = {
        {"turned box", {in, 0, in}, true},    {"turned box", {out, 0, out}, false},
        {"turned box", {tip + 0.49f, 0, 0}, true}, {"turned box", {tip + 0.51f, 0, 0}, false},
        {"ball", {in, 0, in}, true},          {"ball", {out, 0, out}, false},
        {"ball", {1.49f, 0, 0}, true},        {"ball", {1.51f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        World w;
        engine::GameObject& zone = w.e.CreateObject("Zone");
        if (std::string(c.zone) == "ball") {
            zone.AddComponent<engine::SphereCollider>(1.f).SetTrigger(true);
        } else {
            zone.transform().SetEulerAngles({0, 45, 0});
            zone.AddComponent<engine::BoxCollider>(Vec3(2.f)).SetTrigger(true);
        }
        // The cube is a part of its body (a compound), like the panels of a car.
        engine::GameObject& body = w.e.CreateObject("Body");
        body.AddComponent<engine::Rigidbody>(1.f).SetUseGravity(false);
        w.Box("Part", c.part, {1, 1, 1}, 0, false, &body);
        w.Box("Other", c.part + Vec3(0, 0, 5), {1, 1, 1}, 0, false, &body);
        ContactLog& log = w.Log(zone);
        w.Steps(3);
        EXPECT_EQ(log.Joined(), c.inside ? "TriggerEnter:Part" : "") << c.zone << " part at " << c.part.x << ", " << c.part.z;
    }
}
