// Physics layer overhead, each case against a bare Bullet world holding the same content with the
// same world settings, stepped the way a hand-written game would:
//   DrivingStep  a car on a height-field terrain with 200 static props and 30 trigger zones (the
//                engine's car runs its controller and ray-cast wheels; the bare one Bullet's own
//                ray-cast vehicle, so this pair also compares the two wheel models);
//   CratesStep   the same scenery with 30 crates dropped through the trigger zones again and
//                again: bodies, triggers and contacts only, the cleanest measure of the layer;
//   TerrainRays  256 ray casts down onto the terrain.
// Report the ratio engine / bare of each pair; the goal is at most 1.2. Run with
// --benchmark_enable_random_interleaving=true and repetitions on a busy machine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#pragma GCC diagnostic pop

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"

// Heap allocations, counted so the steady-state steps can show they allocate nothing.
static size_t gAllocations = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Asks malloc for one byte when n is zero, since malloc(0) may return null, which would wrongly
// end in bad_alloc here. BM_DrivingStep_Engine reads the counter before and after its timed loop.
void* operator new(size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both forms must end in free. The sized form is replaced too,
// because the language may pick it when the size is known.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using engine::Vec3;

// 129 samples make 128 cells, so one cell is 400 / 128 = 3.125 m wide.
constexpr int kSamples = 129;      // terrain samples per side
constexpr float kSize = 400.f;     // metres per side
constexpr int kProps = 200;
constexpr int kTriggers = 30;
constexpr float kStep = 0.02f;
constexpr int kRays = 256;
// At 0.02 s a step, 500 steps are 10 s of driving; the 100 steps of kDrop are 2 s.
constexpr int kLap = 500;  // steps
constexpr int kCrates = 30;
constexpr int kDrop = 100;  // steps between re-drops of the crates

// The same content for both worlds.
struct Content {
    // Row by row with x running fastest: sample (a, b) is at b * kSamples + a. The bare world's
    // terrain reads this array in place, so it must not be resized or freed while a world exists.
    std::vector<float> heights;
    struct Box {
        Vec3 pos, size;
        float yaw;
    };
    std::vector<Box> props, triggers;
    std::vector<Vec3> rayStarts;
    std::vector<Vec3> crateStarts;  // above the trigger zones, so they fall through them

    // Blends the four samples around the point, after clamping it to the terrain. At x = 200, fx
    // is 64 and u is 0, so sample 64 counts alone. At x = 400, fx is 128 but i stops at 127 with u
    // = 1, which gives the last sample without reading past the row.
    float Height(float x, float z) const {
        // x, z from the terrain's min corner; bilinear is close enough to place things.
        const float fx = std::clamp(x / kSize * (kSamples - 1), 0.f, float(kSamples - 1));
        const float fz = std::clamp(z / kSize * (kSamples - 1), 0.f, float(kSamples - 1));
        const int i = std::min(int(fx), kSamples - 2), j = std::min(int(fz), kSamples - 2);
        const float u = fx - i, v = fz - j;
        auto h = [&](int a, int b) { return heights[size_t(b * kSamples + a)]; };
        return (h(i, j) * (1 - u) + h(i + 1, j) * u) * (1 - v) + (h(i, j + 1) * (1 - u) + h(i + 1, j + 1) * u) * v;
    }

    // Everything random is drawn from one generator with a fixed seed, in sequence. An extra draw,
    // or a changed count, shifts all the content placed after it and makes timings hard to compare
    // with earlier runs.
    Content() {
        heights.resize(size_t(kSamples * kSamples));
        // The two waves add up to at most 1.5 + 0.6 = 2.1 m either way, inside the -2.5 to 2.5
        // range that BareWorld gives Bullet. Higher waves need a wider range there.
        for (int j = 0; j < kSamples; ++j)
            for (int i = 0; i < kSamples; ++i)
                heights[size_t(j * kSamples + i)] =
                    1.5f * std::sin(i * 0.11f) * std::cos(j * 0.07f) + 0.6f * std::sin(i * 0.37f + j * 0.23f);
        std::mt19937 rng(7);
        // Positions stay 20 m inside the border, so props, zones and rays have terrain beneath
        // them.
        std::uniform_real_distribution<float> at(20.f, kSize - 20.f), sz(0.6f, 4.f), turn(0.f, 360.f);
        for (int k = 0; k < kProps; ++k) {
            float x = at(rng), z = at(rng);
            // The middle is kept clear for the car's circles (through the trigger ring).
            while (std::hypot(x - kSize * 0.5f, z - kSize * 0.5f) < 70.f) {
                x = at(rng);
                z = at(rng);
            }
            const Vec3 s(sz(rng), sz(rng), sz(rng));
            // The centre is raised by half the height, so the base rests at the ground level under
            // the middle of the box.
            props.push_back({Vec3(x, Height(x, z) + s.y * 0.5f, z), s, turn(rng)});
        }
        // Trigger zones along the car's circle and elsewhere.
        for (int k = 0; k < kTriggers; ++k) {
            // Odd zones lie on the 30 m ring and even ones at random spots. For k = 1 the angle is
            // 12 degrees, so the centre is about (229.3, 206.2). Odd zones draw no random numbers.
            const float a = float(k) / kTriggers * 6.2831853f;
            const float x = k % 2 ? kSize * 0.5f + 30.f * std::cos(a) : at(rng);
            const float z = k % 2 ? kSize * 0.5f + 30.f * std::sin(a) : at(rng);
            triggers.push_back({Vec3(x, Height(x, z) + 1.5f, z), Vec3(6, 3, 6), 0});
        }
        for (int k = 0; k < kRays; ++k) rayStarts.push_back(Vec3(at(rng), 30.f, at(rng)));
        // k % 3 staggers the drops at 6, 7 and 8 m above the zone centre. The modulo keeps the
        // index valid if there are ever more crates than zones, but crate 30 would then start
        // exactly where crate 0 does.
        for (int k = 0; k < kCrates; ++k) crateStarts.push_back(triggers[size_t(k) % triggers.size()].pos + Vec3(0, 6.f + k % 3, 0));
    }
};

// Built on the first call, which comes from a world's constructor and so before the timed loop. It
// lives until the program ends, which keeps the height pointer held by Bullet valid.
const Content& Scene() {
    static const Content c;
    return c;
}

// ---------------------------------------------------------------- the engine's world

struct EngineWorld {
    // Must stay above physics, which is initialised from it; members are set up in the order they
    // are declared.
    engine::Engine e{Config()};
    engine::Physics& physics = e.GetSystem<engine::Physics>();
    vehicle::VehicleController* car = nullptr;

    static engine::EngineConfig Config() {
        engine::EngineConfig c;
        c.echoConsole = false;
        return c;
    }
    std::vector<engine::Rigidbody*> crates;
    bool withCar = true;

    // Builds the shared scenery, then either the crates or the car. Without the car the pointer
    // stays null, so Step may only be called on a world that has one; DropCrates is for the other
    // kind.
    explicit EngineWorld(bool car_ = true) : withCar(car_) {
        const Content& s = Scene();
        {
            engine::Engine::BuildScope scope(e);
            engine::GameObject& land = e.CreateObject("Terrain");
            land.AddComponent<engine::TerrainCollider>().SetHeights(kSamples, kSamples, s.heights, kSize, kSize);
            engine::GameObject& level = e.CreateObject("Props");
            for (const auto& p : s.props) {
                engine::GameObject& o = e.CreateObject("Prop", &level);
                o.transform().localPosition = p.pos;
                o.transform().SetEulerAngles(Vec3(0, p.yaw, 0));
                o.AddComponent<engine::BoxCollider>(p.size);
            }
            for (const auto& t : s.triggers) {
                engine::GameObject& o = e.CreateObject("Zone", &level);
                o.transform().localPosition = t.pos;
                o.AddComponent<engine::BoxCollider>(t.size).SetTrigger(true);
            }
        }
        if (!withCar) {
            engine::Engine::BuildScope scope(e);
            for (const Vec3& p : s.crateStarts) {
                engine::GameObject& o = e.CreateObject("Crate");
                o.transform().localPosition = p;
                crates.push_back(&o.AddComponent<engine::Rigidbody>(30.f));
                o.AddComponent<engine::BoxCollider>(Vec3(1.f));
            }
            return;
        }
        const float x = kSize * 0.5f + 30.f, z = kSize * 0.5f;
        // Angle 0 of the trigger ring, at (230, 200), a little above the ground so the car drops
        // onto its wheels.
        start = Vec3(x, s.Height(x, z) + 0.3f, z);
        engine::GameObject& c = vehicle::CreateVehicle(e, vehicle::CarSpec{}, start);
        car = c.GetComponent<vehicle::VehicleController>();
        // Set once and held: the lap reset in Step leaves both inputs alone, so the car goes on
        // circling.
        car->throttleInput = 0.5f;
        car->steerInput = -0.35f;
        // 120 frames of 1/60 s are 2 s of game time. They don't advance steps, so the first lap is
        // counted from here.
        for (int i = 0; i < 120; ++i) e.Step(1.0 / 60);  // settle and get rolling
    }
    // Every 10 s the car goes back to its start, so both worlds keep driving the same ring.
    void DropCrates() {
        // The count goes up first, so the first re-drop comes on call 100, not on call 1. Clearing
        // both velocities makes each fall begin from rest.
        if (++steps % kDrop == 0)
            for (size_t i = 0; i < crates.size(); ++i) {
                crates[i]->SetPosition(Scene().crateStarts[i]);
                crates[i]->SetRotation(engine::Quat(1, 0, 0, 0));
                crates[i]->SetVelocity(Vec3(0.f));
                crates[i]->SetAngularVelocity(Vec3(0.f));
            }
        // Calls the physics system directly, not the engine's whole step, so the rest of a frame
        // stays out of the measured time.
        physics.OnFixedStep(kStep);
    }
    // The controller runs before the physics step, so what it does to the body is taken up in the
    // same step. Both velocities are cleared on a reset, or the car would leave the start with its
    // old speed and spin.
    void Step() {
        if (++steps % kLap == 0) {
            engine::Rigidbody* rb = car->rigid();
            rb->SetPosition(start);
            rb->SetRotation(engine::Quat(1, 0, 0, 0));
            rb->SetVelocity(Vec3(0.f));
            rb->SetAngularVelocity(Vec3(0.f));
        }
        car->FixedUpdate();
        physics.OnFixedStep(kStep);
    }
    Vec3 start{0.f};
    int steps = 0;
};

// ---------------------------------------------------------------- the bare Bullet world

struct BareWorld {
    // The world keeps raw pointers to the four objects above it. Members are destroyed in reverse
    // order, so declaring them first lets them outlive it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet doesn't own shapes. They are declared before objects, so each shape is freed only
    // after the objects that use it.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btCompoundShape> chassisShape;
    std::unique_ptr<btBoxShape> bodyBox;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btTransform carPose;
    btTransform start;
    int steps = 0;
    btBoxShape crateBox{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> crates;
    bool withCar = true;

    explicit BareWorld(bool car_ = true) : withCar(car_) {
        const Content& s = Scene();
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes bounding boxes only for active objects, not for the 231 static
        // ones on every step. AddStatic puts those to sleep for this to work.
        world.setForceUpdateAllAabbs(false);
        // The 1 selects y as the up axis. Bullet takes the height range for the terrain's bounds,
        // so every sample must lie within it.
        auto* terrain = new btHeightfieldTerrainShape(kSamples, kSamples, s.heights.data(), -2.5f, 2.5f, 1, false);
        const float cell = kSize / (kSamples - 1);
        // Bullet spaces samples one unit apart, so x and z are stretched to 3.125 m while heights
        // stay in metres.
        terrain->setLocalScaling(btVector3(cell, 1, cell));
        terrain->buildAccelerator();
        shapes.emplace_back(terrain);
        // Bullet centres a height field on its own origin. Moving it by half its size puts the min
        // corner at (0, 0), the origin that Content::Height uses. The height range is symmetric,
        // so y needs no shift.
        AddStatic(terrain, btTransform(btQuaternion::getIdentity(), btVector3(kSize * 0.5f, 0, kSize * 0.5f)), false);
        for (const auto& p : s.props) {
            // Bullet takes half extents, while Content stores full sizes.
            auto* box = new btBoxShape(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f);
            shapes.emplace_back(box);
            // Yaw is in degrees and Bullet wants radians: 90 * 0.0174533 is about 1.5708.
            AddStatic(box, btTransform(btQuaternion(btVector3(0, 1, 0), p.yaw * 0.0174533f), btVector3(p.pos.x, p.pos.y, p.pos.z)), false);
        }
        for (const auto& t : s.triggers) {
            auto* box = new btBoxShape(btVector3(t.size.x, t.size.y, t.size.z) * 0.5f);
            shapes.emplace_back(box);
            AddStatic(box, btTransform(btQuaternion::getIdentity(), btVector3(t.pos.x, t.pos.y, t.pos.z)), true);
        }
        if (!withCar) {
            btVector3 inertia;
            // One result serves all crates, as they share mass and shape: 30 / 12 * (1 + 1) = 5
            // about each axis.
            crateBox.calculateLocalInertia(30.f, inertia);
            for (const Vec3& p : s.crateStarts) {
                auto b = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(30.f, nullptr, &crateBox, inertia));
                b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
                b->setSleepingThresholds(0.05f, 0.05f);
                // The engine's defaults: friction 0.6, angular drag 0.05 per second.
                b->setFriction(0.6f);
                // Bullet scales velocity by (1 - damping) to the power of the time step. This
                // value therefore gives exp(-0.05 * t), a loss of about 4.9 % of the spin per
                // second.
                b->setDamping(0, 1.f - std::exp(-0.05f));
                world.addRigidBody(b.get());
                crates.push_back(std::move(b));
            }
            return;
        }
        // The car: a compound chassis with a lowered centre of mass, four ray-cast wheels.
        const vehicle::CarSpec params;
        bodyBox = std::make_unique<btBoxShape>(btVector3(params.bodySize.x, params.bodySize.y, params.bodySize.z) * 0.5f);
        chassisShape = std::make_unique<btCompoundShape>();
        // The body's origin is its centre of mass, so shifting the box changes where the mass
        // sits. The same 0.4 is taken off the wheel mounts and added to the start height (0.3 +
        // 0.4 = 0.7); change all three together.
        chassisShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, params.groundClearance + params.bodySize.y * 0.5f - 0.4f, 0)), bodyBox.get());
        btVector3 inertia;
        chassisShape->calculateLocalInertia(params.mass, inertia);
        chassis = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(params.mass, nullptr, chassisShape.get(), inertia));
        const float x = kSize * 0.5f + 30.f, z = kSize * 0.5f;
        start = btTransform(btQuaternion::getIdentity(), btVector3(x, s.Height(x, z) + 0.7f, z));
        chassis->setWorldTransform(start);
        // The chassis never falls asleep, so no step becomes cheap because the car has come to
        // rest.
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_maxSuspensionForce = 20000;
        // btRaycastVehicle multiplies the suspension force by the chassis mass, so the spring rate
        // is divided by it here.
        tuning.m_suspensionStiffness = params.spring / params.mass;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            // Wheels 0 and 1 are the front pair and 2 and 3 the rear; odd numbers are on the +x
            // side. Step relies on this numbering to steer and drive.
            const float wx = (i % 2 ? 0.5f : -0.5f) * params.track, wz = (i < 2 ? 0.5f : -0.5f) * params.wheelBase;
            vehicle->addWheel(btVector3(wx, params.wheelRadius + 0.15f - 0.4f, wz), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                              params.suspensionDistance, params.wheelRadius, tuning, i < 2);
        }
        // As an action, the vehicle is updated inside stepSimulation; without this the wheels
        // would neither carry nor push the chassis.
        world.addAction(vehicle.get());
        // Two seconds of driving, as in EngineWorld, but these steps do count, so the first reset
        // comes 400 steps later.
        for (int i = 0; i < 100; ++i) Step();
    }
    // Takes ownership of the new object but not of the shape, which the caller must keep alive. A
    // trigger still produces contacts but pushes nothing away.
    void AddStatic(btCollisionShape* shape, const btTransform& t, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(t);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->forceActivationState(ISLAND_SLEEPING);
        o->setFriction(0.6f);  // the engine's default surface
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    void Step() {
        if (++steps % kLap == 0) {
            chassis->setWorldTransform(start);
            chassis->setInterpolationWorldTransform(start);
            chassis->setLinearVelocity(btVector3(0, 0, 0));
            chassis->setAngularVelocity(btVector3(0, 0, 0));
        }
        // Drives the rear wheels; the front pair below is only steered.
        for (int i = 2; i < 4; ++i) vehicle->applyEngineForce(2500, i);
        vehicle->setSteeringValue(-0.12f, 0);
        vehicle->setSteeringValue(-0.12f, 1);
        // With zero substeps Bullet advances exactly once by the given time, with no accumulator
        // or interpolation, so one call is one step.
        world.stepSimulation(kStep, 0, kStep);
        carPose = chassis->getWorldTransform();  // what the game reads back
    }
    void DropCrates() {
        if (++steps % kDrop == 0)
            for (size_t i = 0; i < crates.size(); ++i) {
                const Vec3 p = Scene().crateStarts[i];
                const btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
                crates[i]->setWorldTransform(t);
                crates[i]->setInterpolationWorldTransform(t);
                crates[i]->setLinearVelocity(btVector3(0, 0, 0));
                crates[i]->setAngularVelocity(btVector3(0, 0, 0));
                // A crate at rest may have gone to sleep, and moving it doesn't wake it. Without
                // this it would hang in the air at its start.
                crates[i]->activate(true);
            }
        world.stepSimulation(kStep, 0, kStep);
        // What a game reads back each step: every body's pose.
        for (auto& c : crates) benchmark::DoNotOptimize(c->getWorldTransform());
    }
    // The world outlives the bodies declared after it and holds raw pointers to them, so they are
    // taken out before being freed. The vehicle and chassis are null in a crate world.
    ~BareWorld() {
        for (auto& c : crates) world.removeRigidBody(c.get());
        if (vehicle) world.removeAction(vehicle.get());
        if (chassis) world.removeRigidBody(chassis.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

void BM_DrivingStep_Bare(benchmark::State& state) {
    BareWorld w;
    for (auto _ : state) {
        w.Step();
        benchmark::DoNotOptimize(w.carPose);
    }
    state.counters["kmh"] = w.chassis->getLinearVelocity().length() * 3.6f;
    // The y part of the body's up axis: 1 is upright, 0 on its side, -1 on its roof. A toppled car
    // would make the timing meaningless as a driving test.
    state.counters["up"] = w.chassis->getWorldTransform().getBasis().getColumn(1).y();
}
BENCHMARK(BM_DrivingStep_Bare);

void BM_DrivingStep_Engine(benchmark::State& state) {
    EngineWorld w;
    for (int i = 0; i < 200; ++i) w.Step();  // past the first lap's growth of Bullet's arrays
    // Taken after the warm-up, so building the world and the first 200 steps don't count towards
    // allocs/step.
    const size_t before = gAllocations;
    for (auto _ : state) {
        w.Step();
        benchmark::ClobberMemory();
    }
    state.counters["allocs/step"] = double(gAllocations - before) / double(state.iterations());
    state.counters["contacts"] = w.physics.contactPairCount();
    state.counters["kmh"] = w.car->speed();
    const Vec3 p = w.car->transform().position();
    state.counters["x"] = p.x;
    state.counters["z"] = p.z;
    state.counters["upY"] = w.car->transform().up().y;
}
BENCHMARK(BM_DrivingStep_Engine);

// A manifold can exist for a pair that is merely close, with no contact points, so only those with
// at least one are counted.
int TouchingManifolds(btCollisionDispatcher& d) {
    int n = 0;
    for (int i = 0; i < d.getNumManifolds(); ++i) n += d.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    return n;
}

void BM_CratesStep_Bare(benchmark::State& state) {
    BareWorld w(false);
    double touching = 0;
    for (auto _ : state) {
        w.DropCrates();
        touching += TouchingManifolds(w.dispatcher);
    }
    // The mean per step, to check that both worlds do a similar amount of contact work.
    state.counters["touching"] = touching / double(state.iterations());
}
BENCHMARK(BM_CratesStep_Bare);

void BM_CratesStep_Engine(benchmark::State& state) {
    EngineWorld w(false);
    double touching = 0;
    for (auto _ : state) {
        w.DropCrates();
        touching += w.physics.contactPairCount();
    }
    state.counters["touching"] = touching / double(state.iterations());
}
BENCHMARK(BM_CratesStep_Engine);

void BM_TerrainRays_Bare(benchmark::State& state) {
    BareWorld w;
    const Content& s = Scene();
    for (auto _ : state) {
        int hits = 0;
        for (const Vec3& p : s.rayStarts) {
            // Each ray runs from y = 30 to y = -70, well below the lowest ground at about -2.1.
            // The engine's case covers the same 100 m with a direction and a length.
            const btVector3 from(p.x, p.y, p.z), to(p.x, p.y - 100, p.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            w.world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        benchmark::DoNotOptimize(hits);
    }
    // Counts rays, not iterations, so the reported rate is rays per second.
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_TerrainRays_Bare);

void BM_TerrainRays_Engine(benchmark::State& state) {
    EngineWorld w;
    const Content& s = Scene();
    engine::RaycastHit hit;
    for (auto _ : state) {
        int hits = 0;
        for (const Vec3& p : s.rayStarts) hits += w.physics.Raycast(p, Vec3(0, -1, 0), hit, 100.f);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_TerrainRays_Engine);

}  // namespace

BENCHMARK_MAIN();
