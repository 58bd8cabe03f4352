/*
 * Tests for the vehicle effect adapters that CreateVehicleAdapters builds from placeholder nodes
 * in a car model, and for the director that steers particle systems from a car's state. The
 * fixture registers a particle system type and a test siren type on a level, then walks hand-built
 * node trees whose ini extra data name each effect; the adapters land in m_kList in walk order.
 * Later tests switch adapters on and off, attach them to cars, and either feed readings to the
 * director's Apply or build readings from a car with Read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "game/effects/VehicleEffectKind.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/shadows/CVeskSgCorona.h"
#include "game/vehicles/CVehicleBase.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/graphics/CGOSireneType.h"
#include "game/vehicles/graphics/CVehicleAbstractSFXAdapter.h"
#include "game/vehicles/graphics/CVehicleCoronaAdapter.h"
#include "game/vehicles/graphics/CVehicleParticleSystemAdapter.h"
#include "game/vehicles/graphics/CVehicleParticleSystemDirector.h"
#include "game/vehicles/graphics/CVehicleSireneAdapter.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/world/CVeskGameObjectCoronaType.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

// Named node; a non-empty ini string is attached as string extra data, and an empty one attaches
// nothing.
SgPointer<SgNode> Node(const char* pcName, const std::string& kIni = "") {
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetName(pcName);
    if (!kIni.empty()) spNode->AddExtraData(new SgStringExtraData(kIni.c_str()));
    return spNode;
}

// Builds a placeholder ini: a [General] section with the type, isSFX=true and the effect name,
// followed by any extra lines, which must bring their own CRLF endings.
std::string Placeholder(const char* pcType, const char* pcName, const char* pcExtra = "") {
    return std::string("[General]\r\nType=") + pcType + "\r\nisSFX=true\r\nsfxname=" + pcName + "\r\n" + pcExtra;
}

// An object that keeps its switch.
class SwitchObject : public CVeskGameObject {
public:
    using CVeskGameObject::CVeskGameObject;
    // Records the last switch so tests can see what was done to the object; it starts on, so the
    // false seen after a walk comes from a SetEnabled(false) during the walk.
    void SetEnabled(bool bEnabled) override { m_bOn = bEnabled; }
    bool m_bOn = true;
};

// "Sirene" making switch objects: the siren itself comes with the sirens.
class PlainSireneType : public CGOSireneType {
public:
    // Instances come from the placeholder node with no visualisation and the "%s_%d" name pattern,
    // and NewInstance supplies the SwitchObject.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override {
        return NewInstanceForNode(kDescription.m_spNode, CVeskGameObject::VIZ_NONE, "%s_%d");
    }
    CVeskGameObject* NewInstance(const VeskString& kName) override { return new SwitchObject(kName, this); }
};

class ParticleAdaptersTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        // Both registrations must succeed, or the Sirene and ParticleSystem placeholders would
        // count as unregistered types; the corona type is registered only in its own test.
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new CParticleSystemType));
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new PlainSireneType));
        GetVehicleGlobalOptions().m_bParticleSystems = true;
    }
    void TearDown() override {
        // Adapters are cleared first, while the level is still held, and then the level is
        // released.
        m_kList.Clear(true);
        m_spLevel = nullptr;
        GameIniDiskTest::TearDown();
    }
    // The adapters of the root's children.
    void Walk(SgNode* pkRoot) { CreateVehicleAdapters(m_kList, pkRoot, pkRoot, nullptr, 2, 2, m_spLevel.Get()); }
    std::vector<std::string> Names() const {
        std::vector<std::string> kNames;
        // Names come in list order, which is walk order, so a test can compare the whole sequence
        // at once.
        for (int i = 0; i < m_kList.GetCount(); ++i) kNames.emplace_back(m_kList[i]->GetName().GetText());
        return kNames;
    }
    // A particle adapter of the effect name at the wheel position, made from a placeholder.
    CVehicleParticleSystemAdapter* Particles(const char* pcName, int iWheel = 2) {
        SgPointer<SgNode> spRoot = Node("Car");
        spRoot->AttachChild(Node("fx", Placeholder("ParticleSystem", pcName)));
        // Each call walks a fresh one-placeholder tree but appends to the shared list, so the new
        // adapter is the last entry.
        CreateVehicleAdapters(m_kList, spRoot, spRoot, nullptr, iWheel, iWheel, m_spLevel.Get());
        return dynamic_cast<CVehicleParticleSystemAdapter*>(m_kList[m_kList.GetCount() - 1].Get());
    }

    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    CVehicleAdapterList m_kList;
};

TEST_F(ParticleAdaptersTest, PlaceholdersMakeAdaptersByTypeAndTheWalkFollowsProcessChilds) {
    struct Case {
        const char* m_pcWhat;
        bool m_bParticleSystems;
        std::string m_kOuter;
        std::vector<std::string> m_kExpected;
    };
    const std::string kChilds = "processChilds=true\r\n";
    // An effect walks into its children only with processChilds. A node with no type has its
    // children walked without it, and an unregistered type or switched-off particle systems still
    // walk children when processChilds is set. No case expects the Bip01 child's "skeleton"
    // adapter.
    const std::vector<Case> kCases = {
        {"effect with its child", true, Placeholder("Sirene", "outer", kChilds.c_str()), {"outer", "siren"}},
        {"effect without processChilds", true, Placeholder("Sirene", "outer"), {"outer"}},
        // The system takes its placeholder's children out of the model before the walk goes on.
        {"particle system", true, Placeholder("ParticleSystem", "enginesmoke", kChilds.c_str()), {"enginesmoke"}},
        {"particle systems off: none, children still walked", false,
         Placeholder("ParticleSystem", "enginesmoke", kChilds.c_str()), {"siren"}},
        {"particle systems off without processChilds", false, Placeholder("ParticleSystem", "enginesmoke"), {}},
        {"unregistered type: skipped, children walked", true, Placeholder("Gizmo", "gizmo", kChilds.c_str()),
         {"siren"}},
        {"not an effect", true, "[General]\r\nType=ParticleSystem\r\nprocessChilds=true\r\n", {"siren"}},
        {"no type: children walked", true, "[General]\r\n", {"siren"}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        GetVehicleGlobalOptions().m_bParticleSystems = kCase.m_bParticleSystems;
        // The option and the list carry over between iterations, so both are reset for each case.
        m_kList.Clear(true);
        SgPointer<SgNode> spRoot = Node("Car");
        SgPointer<SgNode> spOuter = Node("Outer", kCase.m_kOuter);
        spOuter->AttachChild(Node("Siren", Placeholder("Sirene", "siren", "movetoroot=false\r\n")));
        spOuter->AttachChild(Node("Bip01", Placeholder("Sirene", "skeleton")));
        spRoot->AttachChild(spOuter);
        Walk(spRoot);
        EXPECT_EQ(Names(), kCase.m_kExpected);
    }
}

TEST_F(ParticleAdaptersTest, AParticlePlaceholderLeavesTheModelAndItsSystemWaitsSwitchedOff) {
    SgPointer<SgNode> spRoot = Node("Car");
    SgPointer<SgNode> spHolder = Node("Holder");
    // This ini has no processChilds, yet the placeholder still loses its Inner child.
    SgPointer<SgNode> spFx = Node("fx", Placeholder("ParticleSystem", "skidsmoke"));
    spFx->AttachChild(Node("Inner"));
    spHolder->AttachChild(spFx);
    spRoot->AttachChild(spHolder);
    Walk(spRoot);
    ASSERT_EQ(m_kList.GetCount(), 1);
    auto* pkAdapter = dynamic_cast<CVehicleParticleSystemAdapter*>(m_kList[0].Get());
    ASSERT_NE(pkAdapter, nullptr);
    EXPECT_EQ(pkAdapter->GetKind(), kEffectSkidSmoke);
    // 2 is the wheel argument that Walk passes.
    EXPECT_EQ(pkAdapter->GetWheelPosition(), 2);
    CParticleSystem* pkSystem = pkAdapter->GetParticleSystem();
    ASSERT_NE(pkSystem, nullptr);
    // A fresh system waits with its emitter off and stopped, and the adapter reports not running
    // until SetActive(true).
    EXPECT_FALSE(pkSystem->IsEmitterEnabled());
    EXPECT_TRUE(pkSystem->IsStopped());
    EXPECT_FALSE(pkAdapter->IsRunning());
    // The placeholder is detached from its holder and emptied, so the model keeps none of it.
    EXPECT_EQ(spFx->GetParent(), nullptr);
    EXPECT_EQ(spFx->GetChildCount(), 0u);
    EXPECT_EQ(spHolder->GetChildCount(), 0u);

    // Starting restarts the system; a second start of a running one changes nothing.
    pkAdapter->SetActive(true);
    EXPECT_TRUE(pkAdapter->IsRunning());
    // Switching off disables the emitter again.
    pkAdapter->SetActive(false);
    EXPECT_FALSE(pkSystem->IsEmitterEnabled());
}

TEST_F(ParticleAdaptersTest, AttachingToACarReplacesTheDirectorAndAGoneAdapterLeavesItsDirectorIdle) {
    // Before any car is attached, the system has no director.
    CVehicleParticleSystemAdapter* pkAdapter = Particles("grass");
    CParticleSystem* pkSystem = pkAdapter->GetParticleSystem();
    EXPECT_EQ(pkSystem->GetDirector(), nullptr);
    std::unique_ptr<CVehicleBase> spCar(new CVehicleBase("car", nullptr));
    // Attaching creates a director bound to the car and the adapter, installs it on the system,
    // and makes the system follow the car.
    pkAdapter->AttachToVehicle(spCar.get());
    CVeskRCPtr<CVehicleParticleSystemDirector> spFirst = pkAdapter->GetDirector();
    ASSERT_TRUE(spFirst.IsValid());
    EXPECT_EQ(pkSystem->GetDirector(), spFirst.Get());
    EXPECT_EQ(spFirst->GetVehicle(), spCar.get());
    EXPECT_EQ(pkSystem->GetFollowedObject(), spCar.get());

    // A second attach to the same car builds a new director instead of reusing the first, and the
    // replaced director loses its adapter.
    pkAdapter->AttachToVehicle(spCar.get());
    EXPECT_NE(pkAdapter->GetDirector(), spFirst.Get());
    EXPECT_EQ(pkSystem->GetDirector(), pkAdapter->GetDirector());
    EXPECT_EQ(spFirst->GetAdapter(), nullptr);

    // The system outlives its adapter: its director must not reach the adapter any more.
    CVeskRCPtr<CVehicleParticleSystemDirector> spSecond = pkAdapter->GetDirector();
    // The test holds the system and the second director; clearing the list drops the adapter,
    // after which the director must report none.
    m_kList.Clear(true);
    EXPECT_EQ(spSecond->GetAdapter(), nullptr);
    // The system is enabled and updated with the adapter gone, and again below with the car gone,
    // so its director runs with both links missing.
    pkSystem->SetEnabled(true);
    pkSystem->Update(FrameInfo(m_spLevel.Get()));
    // The car goes first: the director reads null and never keeps it alive.
    spCar.reset();
    EXPECT_EQ(spSecond->GetVehicle(), nullptr);
    pkSystem->Update(FrameInfo(m_spLevel.Get()));
}

TEST_F(ParticleAdaptersTest, ASirenIsSwitchedOnAndOffThroughItsAdapter) {
    SgPointer<SgNode> spRoot = Node("Police");
    spRoot->AttachChild(Node("Lightbar", Placeholder("Sirene", "lightbar")));
    Walk(spRoot);
    ASSERT_EQ(m_kList.GetCount(), 1);
    auto* pkSiren = dynamic_cast<CVehicleSireneAdapter*>(m_kList[0].Get());
    ASSERT_NE(pkSiren, nullptr);
    // A Sirene placeholder gives a siren adapter whose effect object is the SwitchObject from
    // PlainSireneType, already switched off by the walk.
    EXPECT_EQ(pkSiren->GetKind(), kEffectSiren);
    auto* pkObject = dynamic_cast<SwitchObject*>(pkSiren->GetEffectObject());
    ASSERT_NE(pkObject, nullptr);
    EXPECT_FALSE(pkObject->m_bOn);
    // SetActive passes through to the object's SetEnabled, and IsOn follows it.
    pkSiren->SetActive(true);
    EXPECT_TRUE(pkSiren->IsOn());
    EXPECT_TRUE(pkObject->m_bOn);
    pkSiren->SetActive(false);
    EXPECT_FALSE(pkSiren->IsOn());
    EXPECT_FALSE(pkObject->m_bOn);
}

TEST_F(ParticleAdaptersTest, ACoronaIsShownAndSwitchedWithItsLamp) {
    // The corona type is registered only here, so the other tests never make coronas.
    ASSERT_TRUE(m_spLevel->RegisterObjectType(new CVeskGameObjectCoronaType));
    SgPointer<SgNode> spRoot = Node("Car");
    spRoot->AttachChild(Node("Lamp", Placeholder("Corona", "headlight left")));
    Walk(spRoot);
    ASSERT_EQ(m_kList.GetCount(), 1);
    auto* pkAdapter = dynamic_cast<CVehicleCoronaAdapter*>(m_kList[0].Get());
    ASSERT_NE(pkAdapter, nullptr);
    // The effect name "headlight left" gives the headlight kind.
    EXPECT_EQ(pkAdapter->GetKind(), kEffectHeadlight);
    CVeskGameObjectCorona* pkCorona = pkAdapter->GetCorona();
    ASSERT_NE(pkCorona, nullptr);
    ASSERT_NE(pkCorona->GetCorona(), nullptr);
    // Active shows the object statically and enables its corona; inactive hides it and disables
    // the corona.
    pkAdapter->SetActive(true);
    EXPECT_EQ(pkCorona->GetVizMode(), CVeskGameObject::VIZ_STATIC);
    EXPECT_TRUE(pkCorona->GetCorona()->m_bEnabled);
    pkAdapter->SetActive(false);
    EXPECT_EQ(pkCorona->GetVizMode(), CVeskGameObject::VIZ_NONE);
    EXPECT_FALSE(pkCorona->GetCorona()->m_bEnabled);
}

TEST_F(ParticleAdaptersTest, OnlyGeometryMarkedMorphableIsCollected) {
    SgPointer<SgNode> spRoot = Node("Car");
    SgPointer<SgNode> spBody = Node("Body", "[General]\r\nMorphable=1\r\n");
    // Shapes are built from a null argument, because only their names and ini are read here.
    const auto Shape = [](const char* pcName, const char* pcIni) {
        SgPointer<SgTriShape> spShape = new SgTriShape(nullptr);
        spShape->SetName(pcName);
        if (pcIni) spShape->AddExtraData(new SgStringExtraData(pcIni));
        return spShape;
    };
    spBody->AttachChild(Shape("Door", "[General]\r\nMorphable=true\r\n"));
    spBody->AttachChild(Shape("Glass", "[General]\r\nMorphable=0\r\n"));
    spRoot->AttachChild(spBody);
    spRoot->AttachChild(Shape("Bonnet", "[General]\r\nMorphable=1\r\n"));
    spRoot->AttachChild(Shape("Plain", nullptr));
    std::vector<SgGeometry*> kFound;
    // Body's Morphable=1 cannot be collected, because the list holds only geometry. Morphable=true
    // counts like 1, while 0 and a missing ini do not. Results come depth-first: Door inside Body
    // comes before the later Bonnet.
    EXPECT_EQ(CollectMorphableGeometry(spRoot, kFound), 2);
    ASSERT_EQ(kFound.size(), 2u);
    EXPECT_STREQ(kFound[0]->GetName(), "Door");
    EXPECT_STREQ(kFound[1]->GetName(), "Bonnet");
}

// ---- Director

// 40 km/h straight ahead: a fifth of the top effect speed.
const SgPoint3 kFifth(0.0f, 11.111111f, 0.0f);

// One row of the director table: the effect name, the readings, the expected active state, and the
// system values expected afterwards.
struct DirectorCase {
    const char* m_pcWhat;
    const char* m_pcEffect;
    CVehicleParticleReadings m_kReadings;
    bool m_bActiveAfter;
    // The base velocity as a multiple of the car's velocity (velocity factor 10 included).
    float m_fVelocityScale;
    // -1: the emission controls stay as they were (1).
    float m_fEmission = -1.0f;
    // Expected strength and grey level (colour x and z); 1 where the kind leaves them alone.
    float m_fStrength = 1.0f;
    float m_fGrey = 1.0f;
};

// Every reading starts with the given velocity and a wheel on the ground, then the case's setter
// may change fields; a captureless lambda converts to the function pointer, and nullptr keeps the
// defaults.
CVehicleParticleReadings Readings(const SgPoint3& kVelocity, void (*pfnSet)(CVehicleParticleReadings&)) {
    CVehicleParticleReadings r;
    r.m_kVelocity = kVelocity;
    r.m_bWheelOnGround = true;
    if (pfnSet) pfnSet(r);
    return r;
}

TEST_F(ParticleAdaptersTest, TheDirectorSteersEveryKindFromTheCarsState) {
    // The velocity scale is 10 times the speed fraction clamped to 1: 2.0 at 40 km/h (0.2), 0.5 at
    // 10 km/h (0.05).
    const SgPoint3 kSlow(0.0f, 2.7777778f, 0.0f);  // f = 0.05
    // 100 m/s is above the roughly 55.56 m/s top effect speed, so the fraction clamps to 1 and
    // grass expects scale 10 and emission 1.
    const SgPoint3 kFast(0.0f, 100.0f, 0.0f);       // beyond the top effect speed
    // Turbo must exceed 0.5: 0.6 switches sparks on, exactly 0.5 does not. Engine smoke strength
    // rises 2.5 per unit of damage (1.375 at 0.75, 2.0 at 1.0), and grey falls from 0.5 to 0 while
    // fire keeps 1. Some setters use the comma operator or chained assignment, so every field is
    // set.
    const std::vector<DirectorCase> kCases = {
        {"skid smoke while skidding", "skidsmoke", Readings(kFifth, [](auto& r) { r.m_bSkidFlag = true; }), true, 10.0f},
        {"skid smoke on grass", "skidsmoke",
         Readings(kFifth, [](auto& r) { r.m_bSkidFlag = r.m_bOnGrass = true; }), false, 0.0f},
        {"skid smoke without a skid", "skidsmoke", Readings(kFifth, nullptr), false, 0.0f},
        {"turbo held", "turbosparks", Readings(kFifth, [](auto& r) { r.m_fTurboInput = 0.6f; }), true, 10.0f},
        {"turbo let go", "turbosparks", Readings(kFifth, [](auto& r) { r.m_fTurboInput = 0.5f; }), false, 0.0f},
        {"water splash in water", "watersplash", Readings(kFifth, [](auto& r) { r.m_bInWater = true; }), true, 10.0f},
        {"water splash out of water", "watersplash", Readings(kFifth, nullptr), false, 0.0f},
        {"grass at 40 km/h without a skid", "grass", Readings(kFifth, [](auto& r) { r.m_bOnGrass = true; }), true,
         2.0f, 0.64f},
        {"tarmac at 40 km/h without a skid", "tarmac", Readings(kFifth, [](auto& r) { r.m_bOnTarmac = true; }), false,
         0.0f},
        {"tarmac at 40 km/h skidding", "tarmac",
         Readings(kFifth, [](auto& r) { r.m_bOnTarmac = true, r.m_fSkidIntensity = 0.3f; }), true, 2.0f, 1.0f},
        {"grass slow without a skid", "grass", Readings(kSlow, [](auto& r) { r.m_bOnGrass = true; }), false, 0.0f},
        {"grass slow skidding", "grass",
         Readings(kSlow, [](auto& r) { r.m_bOnGrass = true, r.m_fSkidIntensity = 0.25f; }), true, 0.5f, 0.2025f},
        {"grass in the air", "grass",
         Readings(kFifth, [](auto& r) { r.m_bOnGrass = true, r.m_bWheelOnGround = false; }), false, 0.0f},
        {"grass beyond the top speed", "grass", Readings(kFast, [](auto& r) { r.m_bOnGrass = true; }), true, 10.0f,
         1.0f},
        {"dust", "dust", Readings(kFifth, [](auto& r) { r.m_bOnDust = true; }), true, 2.0f, 0.64f},
        {"dust in water", "dust", Readings(kFifth, [](auto& r) { r.m_bOnDust = r.m_bInWater = true; }), false, 0.0f},
        {"damage sparks", "damagesparks", Readings(kFifth, nullptr), true, 10.0f},
        {"scratch sparks", "scratchsparks", Readings(kFifth, nullptr), true, 10.0f},
        {"engine smoke at 0.75", "enginesmoke", Readings(kFifth, [](auto& r) { r.m_fDamage = 0.75f; }), true, 10.0f,
         -1.0f, 1.375f, 0.5f},
        {"engine smoke at 1.0", "enginesmoke", Readings(kFifth, [](auto& r) { r.m_fDamage = 1.0f; }), true, 10.0f,
         -1.0f, 2.0f, 0.0f},
        {"engine smoke below half damage", "enginesmoke", Readings(kFifth, [](auto& r) { r.m_fDamage = 0.49f; }),
         false, 10.0f},
        {"engine fire at 0.75 keeps its colour", "enginefire", Readings(kFifth, [](auto& r) { r.m_fDamage = 0.75f; }),
         true, 10.0f, -1.0f, 1.375f, 1.0f},
        {"a lamp is left alone", "headlight", Readings(kFifth, nullptr), true, 0.0f},
    };
    for (const DirectorCase& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        CVehicleParticleSystemAdapter* pkAdapter = Particles(kCase.m_pcEffect);
        ASSERT_NE(pkAdapter, nullptr);
        CParticleSystem* pkSystem = pkAdapter->GetParticleSystem();
        pkAdapter->SetActive(true);
        // Apply runs on the readings directly, with no car; the adapter was switched on first, so
        // each row shows whether Apply keeps it on or turns it off.
        CVehicleParticleSystemDirector::Apply(*pkAdapter, *pkSystem, kCase.m_kReadings);
        EXPECT_EQ(pkAdapter->IsActive(), kCase.m_bActiveAfter);
        EXPECT_EQ(pkAdapter->IsRunning(), kCase.m_bActiveAfter);
        // Only y is compared, since every velocity here lies along y.
        const SgPoint3 kExpected = kCase.m_kReadings.m_kVelocity * kCase.m_fVelocityScale;
        EXPECT_NEAR(pkSystem->m_kInheritedVelocity.y, kExpected.y, 1e-3f);
        // The emission amount and the spin factor are expected to match each other in every row.
        const float fEmission = kCase.m_fEmission < 0.0f ? 1.0f : kCase.m_fEmission;
        EXPECT_NEAR(pkSystem->GetEmissionAmount(), fEmission, 1e-5f);
        EXPECT_NEAR(pkSystem->GetSpinFactor(), fEmission, 1e-5f);
        EXPECT_NEAR(pkSystem->GetStrength(), kCase.m_fStrength, 1e-5f);
        EXPECT_NEAR(pkSystem->GetColor().x, kCase.m_fGrey, 1e-5f);
        EXPECT_NEAR(pkSystem->GetColor().z, kCase.m_fGrey, 1e-5f);
    }
}

TEST_F(ParticleAdaptersTest, EngineSmokeIsSwitchedOnByTheDirectorOnceTheDamageReachesHalf) {
    CVehicleParticleSystemAdapter* pkAdapter = Particles("enginesmoke");
    CVehicleParticleReadings r;
    r.m_fDamage = 0.5f;
    // The adapter was never switched on, and the readings are defaults except for the damage;
    // Apply turns the smoke on at exactly 0.5, with strength 0.75 on the same 2.5-per-unit line.
    CVehicleParticleSystemDirector::Apply(*pkAdapter, *pkAdapter->GetParticleSystem(), r);
    EXPECT_TRUE(pkAdapter->IsRunning());
    EXPECT_NEAR(pkAdapter->GetParticleSystem()->GetStrength(), 0.75f, 1e-6f);
}

// A race car standing in for the real one: the test sets its state.
class ScriptedCar : public CVehicleBase {
public:
    ScriptedCar() : CVehicleBase("scripted", nullptr) {}
    // Writes a wheel's skid intensity straight into the base class's wheel array, which Read then
    // reports.
    void SetSkidIntensity(int iWheel, float fIntensity) { m_akWheels[iWheel].m_fSkidIntensity = fIntensity; }
};

TEST_F(ParticleAdaptersTest, TheDirectorReadsTheWheelOfItsAdapterFromTheCar) {
    std::unique_ptr<ScriptedCar> spCar(new ScriptedCar);
    std::unique_ptr<CVeskGameObjectGraphicalVehicle> spPart(new CVeskGameObjectGraphicalVehicle("part", nullptr));
    // The graphical part supplies the per-wheel grass, tarmac and skid flags and the damage level;
    // the car supplies the velocity, the turbo input and the skid intensity.
    spCar->SetGraphicalPart(spPart.get(), m_spLevel.Get());
    spCar->m_kVelocity = kFifth;
    spCar->m_kRawInputs.m_fTurbo = 0.75f;
    spCar->SetSkidIntensity(3, 0.4f);
    spPart->SetOnGrass(3, true);
    spPart->SetSkidding(3, true);
    spPart->SetSkidding(1, true);
    spPart->SetDamageLevel(0.75f);

    // Wheel 3 reads its own flags: on grass and skidding, not on tarmac.
    CVehicleParticleReadings r = CVehicleParticleSystemDirector::Read(spCar.get(), 3);
    EXPECT_FLOAT_EQ(r.m_kVelocity.y, kFifth.y);
    EXPECT_FLOAT_EQ(r.m_fTurboInput, 0.75f);
    EXPECT_FLOAT_EQ(r.m_fSkidIntensity, 0.4f);
    EXPECT_TRUE(r.m_bOnGrass);
    EXPECT_TRUE(r.m_bSkidFlag);
    EXPECT_FALSE(r.m_bOnTarmac);
    EXPECT_FLOAT_EQ(r.m_fDamage, 0.75f);
    // Without a physics vehicle no wheel touches the ground.
    EXPECT_FALSE(r.m_bWheelOnGround);
    // Another wheel's flags are its own; no wheel at all reads none.
    EXPECT_FALSE(CVehicleParticleSystemDirector::Read(spCar.get(), 2).m_bOnGrass);
    EXPECT_FALSE(CVehicleParticleSystemDirector::Read(spCar.get(), -1).m_bOnGrass);

    // Through the system's own step: the skid smoke at wheel 1 keeps running, the grass spray at
    // wheel 3 switches off in the air.
    CVehicleParticleSystemAdapter* pkSmoke = Particles("skidsmoke", 1);
    CVehicleParticleSystemAdapter* pkGrass = Particles("grass", 3);
    for (CVehicleParticleSystemAdapter* pkAdapter : {pkSmoke, pkGrass}) {
        pkAdapter->AttachToVehicle(spCar.get());
        pkAdapter->SetActive(true);
        pkAdapter->GetParticleSystem()->Simulate(FrameInfo(m_spLevel.Get()));
    }
    EXPECT_TRUE(pkSmoke->IsRunning());
    // 111.111 is 10 times the 11.111 m/s velocity, the full factor that skid smoke takes in the
    // table.
    EXPECT_NEAR(pkSmoke->GetParticleSystem()->m_kInheritedVelocity.y, 111.11111f, 1e-3f);
    EXPECT_FALSE(pkGrass->IsActive());
    // Locals are destroyed in reverse order, so spPart goes before spCar; unhooking the part first
    // leaves the car with no pointer to it.
    spCar->SetGraphicalPart(nullptr, m_spLevel.Get());
}

}  // namespace
