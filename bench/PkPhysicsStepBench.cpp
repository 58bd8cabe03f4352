// One internal physics step of a race's moving load: 8 raycast cars with the game's default-car
// values rolling at 20 units per second and 4 traffic boxes of equal mass, each pushed by two force
// actuators, on a flat track of 2,000 triangles; beside the same 12 bodies resting on the same
// triangles in a bare Bullet world (sleep off, same step). A second row runs the game's frame over
// the same load: each car's control step, then one world step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "game/physics/CPhysicalGeometry.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/physics/CVehicleControls.h"
#include "platform/physkit/PkBareWorld.h"
#include "platform/physkit/PkEnvironment.h"
#include "platform/physkit/PkMaterial.h"
#include "platform/physkit/PkRaycastCar.h"
#include "platform/physkit/PkSurface.h"
#include "tests/game/physics/DefaultVehicleTemplate.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kMass = 1500.0f;
constexpr float kCarHeight = 0.68f;
constexpr int kCars = 8;
constexpr int kBoxes = 4;
// 25 x 40 squares of 20 units, two triangles each, centred on the origin.
constexpr int kColumns = 25;
constexpr int kRows = 40;
constexpr float kCell = 20.0f;
// Cars start near one end and go back before they reach the other.
constexpr float kStartY = -350.0f;
constexpr int kStepsPerLap = 1800;

std::vector<PkVec3> TrackCorners() {
    std::vector<PkVec3> corners;
    const float x0 = -kColumns * kCell / 2.0f;
    const float y0 = -kRows * kCell / 2.0f;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const PkVec3 a(x0 + c * kCell, y0 + r * kCell, 0.0f);
            const PkVec3 b = a + PkVec3(kCell, 0, 0);
            const PkVec3 d = a + PkVec3(0, kCell, 0);
            const PkVec3 e = a + PkVec3(kCell, kCell, 0);
            corners.insert(corners.end(), {a, b, e, a, e, d});
        }
    }
    return corners;
}

PkVec3 CarStart(int i) { return PkVec3(-70.0f + 20.0f * static_cast<float>(i), kStartY, kCarHeight); }
PkVec3 BoxPlace(int i) { return PkVec3(-60.0f + 40.0f * static_cast<float>(i), 100.0f, 0.75f); }

// The game's default car (mass 1500, wheels of radius 5.5 game units at the car's corners, springs
// 80000, damping 8000 and 6400, stabilizers 75000, BodyExtraG -1.5, DfOffset 2.0, friction curves
// at 2.0 front and 3.25 rear, wheel-limited speed 848.23 km/h), in physics units.
PkCarTemplate DefaultCar(PkBody* body) {
    PkCarTemplate c;
    c.body = body;
    const float x[4] = {-0.8f, 0.8f, -0.8f, 0.8f};
    const float y[4] = {1.5f, 1.5f, -1.5f, -1.5f};
    for (int i = 0; i < 4; ++i) {
        c.wheels[i].hardPoint = PkVec3(x[i], y[i], 0.0f);
        c.wheels[i].radius = 0.55f;
        c.wheels[i].friction = i < 2 ? 2.0f : 3.25f;
    }
    c.antiRoll[0] = c.antiRoll[1] = 75000.0f;
    c.maxSpin[0] = c.maxSpin[1] = 848.23f * 0.2777778f / 0.55f;
    c.downforceOffset = 2.0f;
    c.extraForce = 1.5f * 9.81f * kMass;
    return c;
}

struct KitScene {
    PkEnvironment env;
    PkMaterial track{1.0f, 0.1f};
    PkMaterial body{0.5f, 0.1f};
    std::unique_ptr<PkSurface> trackSurface;
    std::unique_ptr<PkSurface> carSurface = PkSurface::CreateBox(PkVec3(0.9f, 2.0f, 0.3f));
    std::unique_ptr<PkSurface> boxSurface = PkSurface::CreateBox(PkVec3(0.9f, 2.0f, 0.75f));
    PkRaycastCar* cars[kCars] = {};
    int steps = 0;

    explicit KitScene(const std::vector<PkVec3>& corners) {
        trackSurface = PkSurface::CreateSoup(corners.data(), corners.size() / 3);
        PkBodyTemplate fixed;
        fixed.fixed = true;
        fixed.material = &track;
        env.CreatePolygon(fixed, *trackSurface, PkPose());
        PkBodyTemplate t;
        t.mass = kMass;
        t.material = &body;
        for (int i = 0; i < kCars; ++i) {
            PkBody* b = env.CreatePolygon(t, *carSurface, PkPose(CarStart(i)));
            cars[i] = static_cast<PkRaycastCar*>(env.AddCar(std::make_unique<PkRaycastCar>(env, DefaultCar(b))));
        }
        for (int i = 0; i < kBoxes; ++i) {
            PkBody* b = env.CreatePolygon(t, *boxSurface, PkPose(BoxPlace(i)));
            for (const float side : {-0.5f, 0.5f}) {
                auto push = std::make_unique<PkForceActuator>(PkVec3(side, -2.0f, 0.0f));
                push->SetForce(PkVec3(0, 3000.0f, 0));
                b->AddActuator(std::move(push));
            }
        }
        Restart();
        for (int i = 0; i < 60; ++i) env.SimulateTimeStep(kStep);
    }

    void Restart() {
        for (PkRaycastCar* car : cars) {
            PkBody& b = car->GetBody();
            const PkVec3 start(b.GetPose().position.x, kStartY, kCarHeight);
            b.Beam(PkPose(start));
            car->Reset();
            b.SetVelocity(PkVec3(0, 20.0f, 0), PkVec3());
        }
        steps = 0;
    }
};

// The same bodies resting on the same triangles in a world with nothing of the kit's own.
struct BareScene {
    PkBareWorld world;

    explicit BareScene(const std::vector<PkVec3>& corners) {
        world.AddTriangles(corners);
        for (int i = 0; i < kCars; ++i) {
            const PkVec3 p = CarStart(i);
            world.AddBox(kMass, PkVec3(0.9f, 2.0f, 0.3f), PkVec3(p.x, p.y, 0.3f));
        }
        for (int i = 0; i < kBoxes; ++i) world.AddBox(kMass, PkVec3(0.9f, 2.0f, 0.75f), BoxPlace(i));
        for (int i = 0; i < 60; ++i) world.Step(kStep);
    }
};

void BM_PhysicsStepRaycastCars(benchmark::State& state) {
    const std::vector<PkVec3> corners = TrackCorners();
    KitScene kit(corners);
    BareScene bare(corners);
    PelvorBench::RunAgainstMeasured(
        state, PelvorBench::Ratio::Time,
        [&] {
            if (++kit.steps >= kStepsPerLap) kit.Restart();
            return PelvorBench::Seconds([&] { kit.env.SimulateTimeStep(kStep); });
        },
        [&] { return PelvorBench::Seconds([&] { bare.world.Step(kStep); }); });
}
BENCHMARK(BM_PhysicsStepRaycastCars)->UseManualTime();

// The same load through the game's physics layer: vehicles built from the default car template,
// driven at part throttle in third gear, and boxes pushed by the objects' force actuators.
struct GameScene {
    CPhysicalWorldManager world;
    PkMaterial track{1.0f, 0.1f};
    std::unique_ptr<PkSurface> trackSurface;
    CPhysicalVehicle* cars[kCars] = {};
    CVehicleControls controls;
    int steps = 0;

    explicit GameScene(const std::vector<PkVec3>& corners) {
        world.Init(kStep);
        world.SetGravity(0.0f, 0.0f, -9.81f);
        trackSurface = PkSurface::CreateSoup(corners.data(), corners.size() / 3);
        PkBodyTemplate fixed;
        fixed.fixed = true;
        fixed.material = &track;
        world.GetEnvironment()->CreatePolygon(fixed, *trackSurface, PkPose());
        // Game units: ten times the physics units.
        CPhysicalGeometry* body =
            world.AddPrimitiveGeometry("CarBody", CPhysicalGeometry::KIND_BOX, SgPoint3(18, 40, 6), SgPoint3());
        CPhysicalGeometry* box =
            world.AddPrimitiveGeometry("Box", CPhysicalGeometry::KIND_BOX, SgPoint3(18, 40, 15), SgPoint3());
        CPhysicalVehicleTemplate car;
        FillDefaultCar(car, body);
        for (int i = 0; i < kCars; ++i) {
            cars[i] = static_cast<CPhysicalVehicle*>(world.CreateObject("VehicleObject"));
            cars[i]->CreateVehicle(&car, Start(i));
        }
        CPhysicalObjectTemplate boxTemplate;
        boxTemplate.m_pkGeometry = box;
        boxTemplate.mass = kMass;
        boxTemplate.m_ucCollisionEnabled = 1;
        for (int i = 0; i < kBoxes; ++i) {
            const PkVec3 p = BoxPlace(i);
            CPhysicalObject* object =
                world.CreateObjectFromTemplate("RealObject", boxTemplate, SgPoint3(p.x, p.y, p.z) * 10.0f);
            for (const float side : {-5.0f, 5.0f}) {
                object->SetForceActuator(SgPoint3(0, 3000.0f, 0), object->AddForceActuator(SgPoint3(side, -20.0f, 0)));
            }
        }
        controls.m_fThrottle = 0.5f;
        controls.m_iGear = 3;
        Restart();
        for (int i = 0; i < 60; ++i) Frame();
    }
    ~GameScene() {
        world.Shutdown();
        CPhysicalGlobalOptions::Destroy();
    }
    static SgPoint3 Start(int i) {
        const PkVec3 p = CarStart(i);
        return SgPoint3(p.x, p.y, p.z) * 10.0f;
    }
    void Restart() {
        for (int i = 0; i < kCars; ++i) cars[i]->SetTransform(Start(i), SgMatrix3::IDENTITY);
        steps = 0;
    }
    void Frame() {
        for (CPhysicalVehicle* car : cars) car->ApplyControls(&controls, kStep);
        world.Simulate(kStep);
    }
};

void BM_PhysicsFrameGameVehicles(benchmark::State& state) {
    const std::vector<PkVec3> corners = TrackCorners();
    GameScene game(corners);
    BareScene bare(corners);
    PelvorBench::RunAgainstMeasured(
        state, PelvorBench::Ratio::Time,
        [&] {
            if (++game.steps >= kStepsPerLap / 2) game.Restart();
            return PelvorBench::Seconds([&] { game.Frame(); });
        },
        [&] { return PelvorBench::Seconds([&] { bare.world.Step(kStep); }); });
}
BENCHMARK(BM_PhysicsFrameGameVehicles)->UseManualTime();

}  // namespace
