/*
 * Exercises the graphical vehicle built by its object type, the graphical wheel, the property
 * changer and the damage-model preparation, mostly through a fixture whose level has the vehicle
 * type and a recording particle-system type registered. SetUp writes a scene file of a hand-built
 * test car and six particle INI files into the game folder. Each fixture test then writes a
 * graphics INI, reloads it through the cache and asks the type to build a vehicle under a shared
 * parent node. Particle systems made during a test append to one log owned by the fixture. Some
 * tests switch global vehicle options partway through to show how the same calls then behave.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "game/effects/VehicleEffectKind.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/physics/CWheelInfo.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/graphics/CGraphicalWheel.h"
#include "game/vehicles/graphics/CVehicleParticleSystemAdapter.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "game/vehicles/graphics/CVeskPropertyChanger.h"
#include "shell/CVeskSgScene.h"
#include "shell/CVeskSgTextureCache.h"
#include "tests/game/effects/particles/RecordingParticleSystem.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace CVeskGameObjectGraphicalVehicleTestFile {

namespace {

using Log = std::vector<std::string>;

// "ParticleSystem" making recording systems that share one log.
class RecordingParticleSystemType : public CParticleSystemType {
public:
    // The log pointer is stored, not owned: every system this type makes writes to the one log the
    // fixture passes in.
    explicit RecordingParticleSystemType(Log* pkLog) : m_pkLog(pkLog) {}
    // Each call allocates a fresh recording system named by the text of kName and bound to the
    // shared log.
    CVeskGameObject* NewInstance(const VeskString& kName) override {
        return new RecordingParticleSystem(kName.GetText(), m_pkLog);
    }

private:
    Log* m_pkLog;
};

// Takes a raw block from the engine allocator sized for every item and copies the items in. The
// block holds no constructed objects before the copy, so this suits trivially copyable types such
// as the unsigned short index list below.
template <class T>
T* Array(std::initializer_list<T> kItems) {
    T* pk = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * kItems.size()));
    std::copy(kItems.begin(), kItems.end(), pk);
    return pk;
}

// A box of the half size around the centre, every vertex white.
SgPointer<SgTriShape> MakeBox(const char* pcName, float fHalf, const SgPoint3& kCentre = SgPoint3(0, 0, 0)) {
    SgPoint3* pkVertex = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * 8));
    SgColorA* pkColor = static_cast<SgColorA*>(VeskMem::AllocObject(sizeof(SgColorA) * 8));
    // Each bit of the vertex index picks one axis sign: bit 0 for x, bit 1 for y, bit 2 for z. For
    // example, i = 5 (binary 101) gives (+half, -half, +half) about the centre.
    for (int i = 0; i < 8; ++i) {
        pkVertex[i] = kCentre + SgPoint3((i & 1) ? fHalf : -fHalf, (i & 2) ? fHalf : -fHalf, (i & 4) ? fHalf : -fHalf);
        pkColor[i] = SgColorA(1, 1, 1, 1);
    }
    // 36 indices make 12 triangles, two per face of the box.
    unsigned short* pusList = Array<unsigned short>({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    // The null arguments leave those vertex arrays out, so the shape has positions and colours
    // only.
    SgPointer<SgTriShape> spShape = new SgTriShape(8, pkVertex, nullptr, pkColor, nullptr, 12, pusList);
    spShape->SetName(pcName);
    return spShape;
}

// Builds a bare named node at kAt. When pcIni is given, the text is attached as string extra data
// so the game can read it as the node's INI. When pcIni is null, no extra data is attached.
SgPointer<SgNode> CarNode(const char* pcName, const char* pcIni = nullptr, const SgPoint3& kAt = SgPoint3(0, 0, 0)) {
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetName(pcName);
    if (pcIni) spNode->AddExtraData(new SgStringExtraData(pcIni));
    spNode->SetTranslate(kAt);
    return spNode;
}

// The smallest INI that marks a node as a graphical wheel. Every INI text here uses CRLF line
// ends.
constexpr const char* kWheelIni = "[General]\r\nType=graphicalwheel\r\n";

// The test car: a painted body, four wheels and a fifth whose name only holds a wheel's, a shadow
// node, two glowing lamps, a headlight placeholder and a texture effect.
SgPointer<SgNode> MakeTestCar() {
    SgPointer<SgNode> spCar = CarNode("TestCar");
    // The body's geometry takes the first colour of the set.
    SgPointer<SgNode> spBody = CarNode("Body", "[CarLook]\r\nColorIndex=1\r\n");
    spBody->AttachChild(MakeBox("Color #1", 5.0f));
    spBody->AttachChild(CarNode("shadownode", nullptr));
    spCar->AttachChild(spBody);
    const char* const kWheels[4] = {"wheel left front", "wheel right front", "wheel left rear", "wheel right rear"};
    // i & 1 picks the right side (x = 8) and i < 2 the front (y = 15). For example, i = 2, "wheel
    // left rear", sits at (-8, -15, 1). Only the first wheel carries an offsetfromphysics, which
    // the construction test reads back as x 0.5 and z 0.25.
    for (int i = 0; i < 4; ++i) {
        SgPointer<SgNode> spWheel =
            CarNode(kWheels[i], i == 0 ? "[General]\r\nType=graphicalwheel\r\n[wheel]\r\noffsetfromphysics=0.5,0,0.25\r\n"
                                        : kWheelIni,
                     SgPoint3((i & 1) ? 8.0f : -8.0f, i < 2 ? 15.0f : -15.0f, 1.0f));
        spWheel->AttachChild(MakeBox("Tyre", 2.0f));
        spCar->AttachChild(spWheel);
    }
    // The name holds a wheel phrase but does not begin with it, so this node counts as a fifth
    // wheel with no position.
    spCar->AttachChild(CarNode("spare x wheel left front", kWheelIni));
    // Each lamp is glowable. The glowables list later follows this order: headlight, brake light,
    // rear light.
    for (const char* pcLamp : {"headlight", "brakelight", "rearlight"}) {
        SgPointer<SgNode> spLamp = CarNode(pcLamp, "[general]\r\nglowable=true\r\n");
        spLamp->AttachChild(MakeBox("Lens", 0.5f));
        spCar->AttachChild(spLamp);
    }
    SgPointer<SgTextureEffect> spEffect = new SgTextureEffect;
    spEffect->SetName("Chrome");
    spCar->AttachChild(spEffect);
    // Computes world data for the whole tree before it is handed to the writer.
    spCar->Update(0.0f);
    return spCar;
}

// Every particle file declares an SFX particle system. sfxname carries the name an adapter later
// reports.
std::string ParticleIni(const char* pcName) {
    return std::string("[General]\r\nType=ParticleSystem\r\nisSFX=true\r\nsfxname=") + pcName + "\r\n";
}

class GraphicalVehicleTest : public GameIniDiskTest {
protected:
    // All files are written before Restart and the folder registration. GraphicsIni repeats that
    // order for each new INI, so the restarted file system sees what was just written. A fatal
    // assertion here skips the test body.
    void SetUp() override {
        GameIniDiskTest::SetUp();
        m_pkType = new CVeskGameObjectGraphicalVehicleType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new RecordingParticleSystemType(&m_kLog)));
        SgSceneFileWriter kWriter;
        const SgPointer<SgNode> spCar = MakeTestCar();
        kWriter.AddTopLevelObject(spCar);
        Put(game + "/data/vehicle/testcar.vrf", kWriter.Write());
        Put(game + "/data/vehicle/collision_particles.ini", ParticleIni("damagesparks"));
        Put(game + "/data/vehicle/scratch_particles.ini", ParticleIni("scratchsparks"));
        Put(game + "/data/vehicle/skid_smoke.ini", ParticleIni("skidsmoke"));
        Put(game + "/data/vehicle/water_splash.ini", ParticleIni("watersplash"));
        Put(game + "/data/vehicle/engine_fire.ini", ParticleIni("enginefire"));
        Put(game + "/data/vehicle/engine_smoke.ini", ParticleIni("enginesmoke"));
        // The node every vehicle built by Create is expected to hang its root under.
        m_spParent = CarNode("Track Root");
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
    // Both references are dropped before the base class tears down, so the level and its scene
    // nodes are released first.
    void TearDown() override {
        m_spParent = nullptr;
        m_spLevel = nullptr;
        GameIniDiskTest::TearDown();
    }
    // The car's graphics INI with the text, made in the game folder and read through the cache.
    CVeskIniFile* GraphicsIni(const std::string& kText) {
        Put(game + "/data/vehicle/testcar_gfx.ini", kText);
        Restart();
        EXPECT_EQ(VeskFileAddFolder("file:", ""), 0);
        return Cache()->LoadFile(VeskString("data/vehicle/testcar_gfx.ini"), false);
    }
    // m_kArgs persists between calls, so a test may set other fields, such as the translation,
    // before calling. The tests treat kind 1 as the shadow-casting car and kind 5 as the ghost. A
    // built vehicle is added to the level. On failure, null is returned and nothing is added.
    CVeskGameObjectGraphicalVehicle* Create(const std::string& kIniText, int iKind = 1) {
        m_kArgs.m_spIni = GraphicsIni(kIniText);
        m_kArgs.m_kName = "TestCar";
        m_kArgs.m_iKind = iKind;
        m_kArgs.m_spParent = m_spParent;
        auto* pkVehicle = CreateGraphicalVehicle(m_kArgs, m_spLevel.Get());
        if (pkVehicle) m_spLevel->AddObject(pkVehicle);
        return pkVehicle;
    }
    // Points level of detail 0 at the scene file SetUp wrote.
    static constexpr const char* kModel = "[lod_0]\r\nlodfilename=testcar.vrf\r\n";
    // Reads the copy of the graphics INI that the vehicle writes back to the user folder, not the
    // game-folder original.
    std::string SavedIni() const { return ReadWholeFile(user + "/data/vehicle/testcar_gfx.ini"); }

    Log m_kLog;
    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    CVeskGameObjectGraphicalVehicleType* m_pkType = nullptr;
    CVeskGameObjectGraphicalVehicleType::CArgs m_kArgs;
    SgPointer<SgNode> m_spParent;
};

// The adapters of a kind, in list order.
std::vector<CVehicleAbstractSFXAdapter*> OfKind(CVeskGameObjectGraphicalVehicle* pkVehicle, int iKind) {
    std::vector<CVehicleAbstractSFXAdapter*> kFound;
    for (int i = 0; i < pkVehicle->GetAdapters().GetCount(); ++i)
        if (pkVehicle->GetAdapters()[i]->GetKind() == iKind) kFound.push_back(pkVehicle->GetAdapters()[i].Get());
    return kFound;
}

// The cast assumes a particle-system adapter. Callers only pass adapters of particle kinds.
bool Running(CVehicleAbstractSFXAdapter* pkAdapter) {
    return static_cast<CVehicleParticleSystemAdapter*>(pkAdapter)->IsRunning();
}

}  // namespace

TEST_F(GraphicalVehicleTest, TheCarIsBuiltFromItsModelUnderANamedRootWithWheelsLampsAndEffects) {
    // Set before Create because Create leaves the translation of the persistent arguments alone.
    // The root is then expected at x = 100.
    m_kArgs.m_kTranslation = SgPoint3(100, 50, 7);
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create(std::string(kModel) + "[TireSettings]\r\nWidth=2.5\r\n");
    ASSERT_NE(pkVehicle, nullptr);
    EXPECT_STREQ(pkVehicle->GetName().GetText(), "GraphicVehicle_0");
    SgNode* pkRoot = pkVehicle->GetRoot();
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_STREQ(pkRoot->GetName(), "VehicleRoot of TestCar_1");
    EXPECT_EQ(pkRoot->GetParent(), m_spParent.Get());
    EXPECT_EQ(pkVehicle->GetNode(), pkRoot);
    EXPECT_FLOAT_EQ(pkRoot->GetTranslate().x, 100.0f);
    ASSERT_NE(pkVehicle->GetLODInfo()->m_spModelNode.Get(), nullptr);
    EXPECT_EQ(pkVehicle->GetLODInfo()->m_spModelNode->GetParent(), pkRoot);
    EXPECT_FLOAT_EQ(pkVehicle->GetTireSettings().m_fWidth, 2.5f);
    // The culling bits: 1 on the root alone.
    EXPECT_TRUE(pkRoot->GetExtraFlagBit(1));
    EXPECT_FALSE(pkVehicle->GetLODInfo()->m_spModelNode->GetExtraFlagBit(1));

    // Four wheels at their positions; the fifth name only holds a wheel's phrase.
    const std::vector<CGraphicalWheel>& kWheels = pkVehicle->GetWheels();
    // GetWheels follows the tree order of MakeTestCar. The spare node is fifth and gets NO_WHEEL.
    ASSERT_EQ(kWheels.size(), 5u);
    std::vector<int> kPositions;
    for (const CGraphicalWheel& kWheel : kWheels) kPositions.push_back(kWheel.GetPosition());
    EXPECT_EQ(kPositions, (std::vector<int>{LEFT_FRONT, RIGHT_FRONT, LEFT_REAR, RIGHT_REAR, NO_WHEEL}));
    EXPECT_FLOAT_EQ(kWheels[0].GetOffsetFromPhysics().x, 0.5f);
    EXPECT_FLOAT_EQ(kWheels[0].GetOffsetFromPhysics().z, 0.25f);

    // The lamps glow by kind; the shadow node left the model.
    ASSERT_EQ(pkVehicle->GetLODInfo()->m_kGlowables.GetCount(), 3);
    EXPECT_EQ(pkVehicle->GetLODInfo()->m_kGlowables[0]->GetKind(), kEffectHeadlight);
    EXPECT_NE(pkVehicle->GetLODInfo()->m_kGlowables[0]->GetGeometry(), nullptr);
    EXPECT_EQ(FindNodeByName(pkRoot, "shadownode"), nullptr);
    ASSERT_EQ(pkVehicle->GetTextureEffects().GetCount(), 1);

    // Default particle lists: one collision system, three scratch systems (the global count), skid
    // smoke and water splash at the two rear wheels, named after wheel and file.
    EXPECT_EQ(OfKind(pkVehicle, kEffectDamageSparks).size(), 1u);
    EXPECT_EQ(OfKind(pkVehicle, kEffectScratchSparks).size(), 3u);
    const std::vector<CVehicleAbstractSFXAdapter*> kSmoke = OfKind(pkVehicle, kEffectSkidSmoke);
    ASSERT_EQ(kSmoke.size(), 2u);
    EXPECT_EQ(kSmoke[0]->GetWheelPosition(), LEFT_REAR);
    // The index is the wheel's place in GetWheels. Left rear is third, so it is 2.
    EXPECT_EQ(kSmoke[0]->GetWheelIndex(), 2);
    CVeskGameObject* pkSystem = kSmoke[0]->GetEffectObject();
    ASSERT_NE(pkSystem, nullptr);
    EXPECT_EQ(pkSystem->GetUpdateParent(), pkVehicle);
    // The placeholder is the emitter the system follows.
    const SgAVObject* pkEmitter = static_cast<CParticleSystem*>(pkSystem)->GetSourceNode();
    ASSERT_NE(pkEmitter, nullptr);
    // The emitter name joins "PARTSYS", the wheel position name and the particle INI file name.
    EXPECT_STREQ(pkEmitter->GetName(), "PARTSYS LEFT_REAR skid_smoke.ini");
    // Below the wheel by its bound's radius and 2 more, and 2 lower.
    const float fRadius = kWheels[2].GetNode()->GetWorldBound().m_fRadius;
    // With the left rear wheel at y = -15 and z = 1, the emitter lands at y = -15 - (radius + 2)
    // and z = -1.
    EXPECT_NEAR(pkEmitter->GetTranslate().y, -15.0f - (fRadius + 2.0f), 1e-4f);
    EXPECT_NEAR(pkEmitter->GetTranslate().z, 1.0f - 2.0f, 1e-4f);
    EXPECT_EQ(OfKind(pkVehicle, kEffectWaterSplash).size(), 2u);

    ASSERT_NE(pkVehicle->GetLighting(), nullptr);
    ASSERT_NE(pkVehicle->GetDriver(), nullptr);
    // With no driver section in the INI, the steer bone is expected to default to "Steer".
    EXPECT_STREQ(pkVehicle->GetDriver()->GetSteerBone().GetText(), "Steer");
    ASSERT_NE(pkVehicle->GetPartManager(), nullptr);
    // Kind 1 casts shadows: the lighting property sits on the first plain child with the type.
    ASSERT_EQ(pkVehicle->GetLightingPropertyCount(), 1);
    EXPECT_EQ(pkVehicle->GetLightingProperty(0)->GetShadowType(), CVeskGameObjectLightingProperty::SHADOW_QUAD);
    EXPECT_TRUE(pkVehicle->GetLightingProperty(0)->GetShadowsEnabled());
}

// The INI has no lod section. The saved copy gains lod_0 keys with empty file names and the
// argument name as node name. The missing colour is expected to come back as default "1,1,1".
TEST_F(GraphicalVehicleTest, AnIniWithoutLodGainsItsKeysAndColourSetsKeepEmptySets) {
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create(
        "[colorsets]\r\nsetcount=2\r\n[colorset_0]\r\narraycount=2\r\ncolor_1=255,0,51\r\n");
    ASSERT_NE(pkVehicle, nullptr);
    EXPECT_EQ(pkVehicle->GetLODInfo()->m_iDamageModel, 0);
    const std::string kSaved = SavedIni();
    EXPECT_NE(kSaved.find("[lod_0]\r\nlodfilename=\r\nlodnodename=TestCar\r\ndamagefilename=\r\ndamagenodename=TestCar\r\n"),
              std::string::npos)
        << kSaved;
    // The missing colour takes its default; the second set's section appears with no colours.
    EXPECT_NE(kSaved.find("color_2=1,1,1"), std::string::npos) << kSaved;
    EXPECT_NE(kSaved.find("[colorset_1]\r\narraycount=0\r\n"), std::string::npos) << kSaved;
    EXPECT_EQ(kSaved.find("[Wheels]"), std::string::npos) << kSaved;
    ASSERT_EQ(pkVehicle->GetColorSetCount(), 2);
    ASSERT_EQ(pkVehicle->GetColorSet(0).size(), 2u);
    // The channels are divided by 255: 255,0,51 becomes (1, 0, 0.2). The default 1,1,1 is read on
    // the same scale, so its green is 1/255 rather than 1.
    EXPECT_FLOAT_EQ(pkVehicle->GetColorSet(0)[0].x, 1.0f);
    EXPECT_NEAR(pkVehicle->GetColorSet(0)[0].z, 0.2f, 1e-6f);
    EXPECT_NEAR(pkVehicle->GetColorSet(0)[1].y, 1.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(pkVehicle->GetColorSet(1).empty());
}

TEST_F(GraphicalVehicleTest, AnUnloadableModelLeavesAnEmptyRootThatIsDetached) {
    // The named scene file does not exist, so the model cannot load.
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create("[lod_0]\r\nlodfilename=missing.vrf\r\n");
    ASSERT_NE(pkVehicle, nullptr);
    ASSERT_NE(pkVehicle->GetRoot(), nullptr);
    EXPECT_EQ(pkVehicle->GetRoot()->GetChildCount(), 0u);
    EXPECT_EQ(pkVehicle->GetRoot()->GetParent(), nullptr);
    // The root is expected to stay detached from the track root as well as empty. No wheels are
    // found in a tree that has none.
    EXPECT_EQ(m_spParent->GetChildCount(), 0u);
    EXPECT_TRUE(pkVehicle->GetWheels().empty());
}

TEST_F(GraphicalVehicleTest, SelectColorSetPaintsTheVertexColoursAndIgnoresAnIndexOutOfRange) {
    // Set 0 paints red and set 1 blue. Both target colour index 1, the index the body's INI names,
    // so only the "Color #1" geometry changes.
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create(std::string(kModel) +
        "[colorsets]\r\nsetcount=2\r\n[colorset_0]\r\narraycount=1\r\ncolor_1=255,0,0\r\n"
        "[colorset_1]\r\narraycount=1\r\ncolor_1=0,0,255\r\n");
    ASSERT_NE(pkVehicle, nullptr);
    // The arguments' base answer paints set 0 while building.
    EXPECT_EQ(pkVehicle->GetColorSetIndex(), 0);
    auto* pkPaint = SgDynamicCast<SgTriShape>(FindObjectByName(pkVehicle->GetRoot(), "Color #1", true));
    ASSERT_NE(pkPaint, nullptr);
    // Reads the first vertex colour afresh on each call, so repainting is seen without looking the
    // shape up again.
    const auto Colour = [pkPaint] { return pkPaint->GetColors()[0]; };
    EXPECT_FLOAT_EQ(Colour().r, 1.0f);
    EXPECT_FLOAT_EQ(Colour().b, 0.0f);
    // The wheels carry no colour index and stay white.
    auto* pkTyre = SgDynamicCast<SgTriShape>(FindObjectByName(pkVehicle->GetRoot(), "Tyre", true));
    ASSERT_NE(pkTyre, nullptr);
    EXPECT_FLOAT_EQ(pkTyre->GetColors()[0].b, 1.0f);

    EXPECT_TRUE(pkVehicle->SelectColorSet(1));
    EXPECT_EQ(pkVehicle->GetColorSetIndex(), 1);
    EXPECT_FLOAT_EQ(Colour().r, 0.0f);
    EXPECT_FLOAT_EQ(Colour().b, 1.0f);

    // 2 equals the set count and -1 is negative. Both are refused, and the index and paint stay on
    // set 1.
    for (int iBad : {2, -1}) {
        EXPECT_FALSE(pkVehicle->SelectColorSet(iBad));
        EXPECT_EQ(pkVehicle->GetColorSetIndex(), 1);
        EXPECT_FLOAT_EQ(Colour().b, 1.0f);
    }
    // With colour sets disabled, even a valid index is refused and the paint is left alone.
    pkVehicle->SetColorSetsEnabled(false);
    EXPECT_FALSE(pkVehicle->SelectColorSet(0));
    EXPECT_FLOAT_EQ(Colour().b, 1.0f);
}

TEST_F(GraphicalVehicleTest, AWheelsValueAddsSystemsToTheDefaultRearPair) {
    // The section lists one skid-smoke system. Wheels names the wheels it goes to: "RL" resolves
    // to left rear, and "nowhere" resolves to no position and adds nothing.
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create(std::string(kModel) +
        "[wheelparticlesystems]\r\ncount=1\r\nparticlesystem_0=smoke\r\n[smoke]\r\ninifile=skid_smoke.ini\r\n"
        "Wheels=RL, nowhere\r\n");
    ASSERT_NE(pkVehicle, nullptr);
    std::vector<int> kAt;
    for (CVehicleAbstractSFXAdapter* pkAdapter : OfKind(pkVehicle, kEffectSkidSmoke)) kAt.push_back(pkAdapter->GetWheelPosition());
    // The test expects a second left-rear system next to the default pair, not a replacement of
    // it.
    EXPECT_EQ(kAt, (std::vector<int>{LEFT_REAR, LEFT_REAR, RIGHT_REAR}));
    // Once the wheel particle section is given, no water-splash systems are made.
    EXPECT_TRUE(OfKind(pkVehicle, kEffectWaterSplash).empty());
}

TEST_F(GraphicalVehicleTest, AMissingScratchIniMakesNoSystemAndTheGhostKeepsItsWheelsUntouched) {
    // Only the scratch file is removed. The damage-spark default still finds its file.
    std::filesystem::remove(game + "/data/vehicle/scratch_particles.ini");
    CVeskGameObjectGraphicalVehicle* pkVehicle =
        Create(std::string(kModel) + "[Wheels]\r\nFrontOffset=3\r\nScale=-2\r\n", 5);
    ASSERT_NE(pkVehicle, nullptr);
    EXPECT_TRUE(OfKind(pkVehicle, kEffectScratchSparks).empty());
    EXPECT_EQ(OfKind(pkVehicle, kEffectDamageSparks).size(), 1u);
    // Kind 5 reads no offsets and casts no shadow.
    EXPECT_FLOAT_EQ(pkVehicle->GetWheels()[0].GetOffset(), 0.0f);
    EXPECT_FLOAT_EQ(pkVehicle->GetWheels()[0].GetNode()->GetScale(), 1.0f);
    EXPECT_FALSE(pkVehicle->GetLightingProperty(0)->GetShadowsEnabled());
}

// ---- Wheels

namespace {

// A physics wheel stub whose answers are fixed, apart from position, rotation, velocity and spin,
// which tests set directly. It always reports contact, with radius 5 and mass 1. Flag, friction
// and user-value setters discard their input, while SetPose stores the pose.
class ScriptedWheel : public CWheelInfo {
public:
    ScriptedWheel() : CWheelInfo(nullptr, 0) {}
    void Invalidate() override {}
    const SgPoint3& GetPosition() override { return m_kPosition; }
    const SgMatrix3& GetRotation() override { return m_kRotation; }
    const SgPoint3& GetVelocity() override { return m_kVelocity; }
    float GetAngularSpeed() override { return m_fSpin; }
    bool IsInContact() override { return true; }
    float GetMass() override { return 1.0f; }
    float GetRadius() override { return 5.0f; }
    float GetFriction() override { return 1.0f; }
    uint32_t GetFlags() override { return 0; }
    void* GetUserValue() override { return nullptr; }
    void SetUserValue(void*) override {}
    void SetFlags(uint32_t) override {}
    void SetFriction(float) override {}
    void ApplyFriction() override {}
    void SetPose(const SgPoint3& kPosition, const SgMatrix3& kRotation) override {
        m_kPosition = kPosition;
        m_kRotation = kRotation;
    }

    SgPoint3 m_kPosition{0, 0, 0};
    SgMatrix3 m_kRotation = SgMatrix3::IDENTITY;
    SgPoint3 m_kVelocity{0, 0, 0};
    float m_fSpin = 0.0f;
};

// The x rotation of a matrix's roll (its second row).
float RollOf(const SgMatrix3& kRotation) { return std::atan2(kRotation.GetEntry(1, 2), kRotation.GetEntry(1, 1)); }

}  // namespace

TEST(GraphicalWheel, PlacementFollowsThePhysicsWheelInTheChassisFrameWithinItsLimits) {
    // The node sits at (-8, -15, 2) and offsetfromphysics shifts the wheel 1 along x. The name
    // makes it a rear wheel, so the back offset and deviations apply while FrontOffset 9 does not.
    SgPointer<SgNode> spNode = CarNode("Wheel Left Rear", "[wheel]\r\noffsetfromphysics=1,0,0\r\n", SgPoint3(-8, -15, 2));
    CGraphicalWheel kWheel;
    kWheel.Init(spNode, false);
    ASSERT_EQ(kWheel.GetPosition(), LEFT_REAR);
    CGraphicalWheelOffsets kOffsets;
    kOffsets.m_fFrontOffset = 9.0f;
    kOffsets.m_fBackOffset = 0.5f;
    kOffsets.m_fBackUpDeviation = 1.0f;
    kOffsets.m_fBackDownDeviation = 2.0f;
    kOffsets.m_fScale = -1.5f;
    kWheel.SetLimits(kOffsets);
    // From the numbers: upper = node z 2 + back offset 0.5 + up deviation 1 = 3.5, and lower = 2 +
    // 0.5 - down deviation 2 = 0.5. A negative scale of -1.5 reaches the node as 1.5.
    EXPECT_FLOAT_EQ(kWheel.GetUpperLimit(), 2.0f + 0.5f + 1.0f);
    EXPECT_FLOAT_EQ(kWheel.GetLowerLimit(), 2.0f + 0.5f - 2.0f);
    EXPECT_FLOAT_EQ(spNode->GetScale(), 1.5f);

    // The chassis at (100, 0, 0) turned a quarter about z; the wheel 8 left and 15 behind it.
    SgMatrix3 kChassis;
    kChassis.MakeZRotation(1.5707964f);
    // Multiplying the transpose by the identity gives the transpose, which for a rotation is its
    // inverse. Place uses it to bring the world position back into the chassis frame.
    const SgMatrix3 kInverse = kChassis.TransposeTimes(SgMatrix3::IDENTITY);
    ScriptedWheel kPhysics;
    kPhysics.m_kRotation = kChassis;
    const SgPoint3 kChassisAt(100, 0, 0);
    struct Case {
        float m_fPhysicsZ;
        float m_fExpectedZ;
    };
    // Inside the limits the height is offset + z; above it the upper limit, below the lower.
    for (const Case& kCase : {Case{2.0f, 2.5f}, Case{10.0f, 3.5f}, Case{-5.0f, 0.5f}}) {
        SCOPED_TRACE(kCase.m_fPhysicsZ);
        // The physics position is built in the chassis frame and then turned and moved into the
        // world, so only a correct inverse yields x = -7 and y = -15.
        kPhysics.m_kPosition = kChassisAt + kChassis * SgPoint3(-8, -15, kCase.m_fPhysicsZ);
        kWheel.Place(kChassisAt, SgPoint3(0, 0, 0), kInverse, &kPhysics, 0.02f);
        EXPECT_NEAR(spNode->GetTranslate().x, -8.0f + 1.0f, 1e-4f);
        EXPECT_NEAR(spNode->GetTranslate().y, -15.0f, 1e-4f);
        EXPECT_NEAR(spNode->GetTranslate().z, kCase.m_fExpectedZ, 1e-4f);
        // The physics wheel turns exactly as the chassis does, so the relative rotation is the
        // identity.
        EXPECT_NEAR(spNode->GetRotate().GetEntry(0, 0), 1.0f, 1e-5f);
    }
    // The centre offset shifts the wheel and raises the upper limit.
    kPhysics.m_kPosition = kChassisAt + kChassis * SgPoint3(-8, -15, 10.0f);
    // The centre offset's z of 1 lifts the clamped 3.5 to 4.5.
    kWheel.Place(kChassisAt, SgPoint3(0, 0, 1), kInverse, &kPhysics, 0.02f);
    EXPECT_NEAR(spNode->GetTranslate().z, 3.5f + 1.0f, 1e-4f);
}

TEST(GraphicalWheel, AWheelSizeFactorOfOneKeepsThePhysicsRollAndTwoTurnsAtHalfTheSpin) {
    ScriptedWheel kPhysics;
    kPhysics.m_kRotation.MakeXRotation(0.3f);
    kPhysics.m_fSpin = -10.0f;
    for (float fFactor : {1.0f, 2.0f}) {
        SCOPED_TRACE(fFactor);
        // A fresh node and wheel per factor, so roll from the first pass cannot carry into the
        // second.
        SgPointer<SgNode> spNode = CarNode("wheel right front");
        CGraphicalWheel kWheel;
        kWheel.Init(spNode, false);
        CGraphicalWheelOffsets kOffsets;
        kOffsets.m_fWheelSizeFactor = fFactor;
        kWheel.SetLimits(kOffsets);
        // Three equal steps of 0.01 s let the integrated roll build up where the factor asks for
        // it.
        for (int i = 0; i < 3; ++i) kWheel.Place(SgPoint3(0, 0, 0), SgPoint3(0, 0, 0), SgMatrix3::IDENTITY, &kPhysics, 0.01f);
        if (fFactor == 1.0f) {
            // The physics wheel's own turn, never integrated.
            EXPECT_FLOAT_EQ(kWheel.GetRollAngle(), 0.0f);
            EXPECT_NEAR(RollOf(spNode->GetRotate()), 0.3f, 1e-5f);
        } else {
            // Three steps of -10 rad/s x 0.01 s at half the pace; the node turns the other way.
            EXPECT_NEAR(kWheel.GetRollAngle(), -0.15f, 1e-5f);
            EXPECT_NEAR(RollOf(spNode->GetRotate()), 0.15f, 1e-5f);
        }
    }
}

TEST(GraphicalWheel, PositionsFromNamesAndNumbers) {
    struct Case {
        const char* m_pcText;
        int m_iPosition;
    };
    // Digits 0 to 3 map straight to positions, with surrounding spaces ignored. Names are accepted
    // in any case, side-first or end-first, with or without an underscore, and as two-letter
    // codes. A lone side, an empty text and words split by a space give NO_WHEEL.
    const Case kCases[] = {
        {"0", LEFT_FRONT}, {" 3 ", RIGHT_REAR}, {"4", NO_WHEEL}, {"-1", NO_WHEEL},
        {"left_front", LEFT_FRONT}, {"FrontLeft", LEFT_FRONT}, {"fl", LEFT_FRONT}, {"LF", LEFT_FRONT},
        {"REAR_LEFT", LEFT_REAR}, {"rl", LEFT_REAR}, {"LR", LEFT_REAR}, {"LeftRear", LEFT_REAR},
        {"RIGHT_FRONT", RIGHT_FRONT}, {"FR", RIGHT_FRONT}, {"rf", RIGHT_FRONT},
        {"RearRight", RIGHT_REAR}, {"rr", RIGHT_REAR}, {"RIGHT_REAR", RIGHT_REAR},
        {"", NO_WHEEL}, {"left", NO_WHEEL}, {"left front", NO_WHEEL},
    };
    for (const Case& kCase : kCases) EXPECT_EQ(WheelPositionFromName(kCase.m_pcText), kCase.m_iPosition) << kCase.m_pcText;
    // Round trip: the names of positions 0 to 3 parse back to themselves. The names of -1 and 4
    // both parse to NO_WHEEL.
    for (int i = -1; i <= 4; ++i) {
        const char* pcName = WheelPositionName(i);
        EXPECT_EQ(WheelPositionFromName(pcName), i >= 0 && i <= 3 ? i : NO_WHEEL) << pcName;
    }
    EXPECT_STREQ(WheelPositionName(4), "NO_WHEEL");
    // Node names must begin with the phrase.
    EXPECT_EQ(CGraphicalWheel::PositionFromNodeName("Wheel Right Rear 2"), RIGHT_REAR);
    EXPECT_EQ(CGraphicalWheel::PositionFromNodeName("x wheel left front"), NO_WHEEL);
}

// ---- Surface effects, lights, shadows

TEST_F(GraphicalVehicleTest, SurfaceEffectsActOnlyAfterAChangeAndSparksStartByStrength) {
    // The collision section lists two damage-spark systems from the same file, plus engine fire
    // and smoke. The scratch section lists one system. Skid smoke comes from the default rear
    // pair.
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create(std::string(kModel) +
        "[collisionparticlesystems]\r\ncount=4\r\nparticlesystem_0=d\r\nparticlesystem_1=d\r\n"
        "particlesystem_2=fire\r\nparticlesystem_3=smoke\r\n[d]\r\ninifile=collision_particles.ini\r\n"
        "[fire]\r\ninifile=engine_fire.ini\r\n[smoke]\r\ninifile=engine_smoke.ini\r\n"
        "[ScratchParticleSystems]\r\ncount=1\r\nparticlesystem_0=s\r\n[s]\r\ninifile=scratch_particles.ini\r\n");
    ASSERT_NE(pkVehicle, nullptr);
    const std::vector<CVehicleAbstractSFXAdapter*> kDamage = OfKind(pkVehicle, kEffectDamageSparks);
    const std::vector<CVehicleAbstractSFXAdapter*> kScratch = OfKind(pkVehicle, kEffectScratchSparks);
    const std::vector<CVehicleAbstractSFXAdapter*> kSmoke = OfKind(pkVehicle, kEffectSkidSmoke);
    ASSERT_EQ(kDamage.size(), 2u);
    ASSERT_EQ(kScratch.size(), 1u);
    ASSERT_EQ(kSmoke.size(), 2u);
    // The first update after building clears the changed flag, so later tests start from a settled
    // state.
    pkVehicle->UpdateSurfaceEffects();
    EXPECT_FALSE(pkVehicle->IsSurfaceStateChanged());

    // A skidding wheel smokes; without a further change the adapters are left as they are.
    pkVehicle->SetSkidding(LEFT_REAR, true);
    pkVehicle->UpdateSurfaceEffects();
    EXPECT_TRUE(kSmoke[0]->IsActive());
    EXPECT_FALSE(kSmoke[1]->IsActive());
    // The adapter is switched off by hand and the same skidding state is set again. That is not a
    // change, so the next update leaves the adapter off.
    kSmoke[0]->SetActive(false);
    pkVehicle->SetSkidding(LEFT_REAR, true);
    pkVehicle->UpdateSurfaceEffects();
    EXPECT_FALSE(kSmoke[0]->IsActive());
    // On grass the smoke gives way to the grass spray.
    pkVehicle->SetSkidding(RIGHT_REAR, true);
    pkVehicle->SetOnGrass(LEFT_REAR, true);
    pkVehicle->UpdateSurfaceEffects();
    EXPECT_FALSE(kSmoke[0]->IsActive());
    EXPECT_TRUE(kSmoke[1]->IsActive());

    // 0.02 lies between the scratch threshold (0.001) and the damage threshold (0.05).
    pkVehicle->AddCollision(0.02f, SgPoint3(0, 0, 0));
    pkVehicle->UpdateSurfaceEffects();
    EXPECT_FALSE(Running(kDamage[0]));
    ASSERT_TRUE(Running(kScratch[0]));
    EXPECT_NEAR(static_cast<CVehicleParticleSystemAdapter*>(kScratch[0])->GetParticleSystem()->GetEmissionAmount(),
                0.1f + 0.9f * 0.019f / 0.049f, 1e-5f);
    kScratch[0]->SetActive(false);

    // A strength of 0.2: one damage-spark system starts at full strength, the scratch one too.
    pkVehicle->AddCollision(0.2f, SgPoint3(10, 20, 30));
    pkVehicle->AddCollision(0.1f, SgPoint3(0, 0, 0));
    pkVehicle->UpdateSurfaceEffects();
    EXPECT_EQ(pkVehicle->GetCollisionStrength(), 0.0f);
    EXPECT_TRUE(Running(kDamage[0]));
    EXPECT_FALSE(Running(kDamage[1]));
    EXPECT_TRUE(Running(kScratch[0]));
    auto* pkSparks = static_cast<CVehicleParticleSystemAdapter*>(kDamage[0])->GetParticleSystem();
    EXPECT_FLOAT_EQ(pkSparks->GetEmissionAmount(), 1.0f);
    EXPECT_FLOAT_EQ(pkSparks->GetSourceTranslation().y, 16.0f);
    EXPECT_FLOAT_EQ(static_cast<CVehicleParticleSystemAdapter*>(kScratch[0])->GetParticleSystem()->GetEmissionAmount(), 1.0f);
    // A second hit while the first system runs starts the second one.
    pkVehicle->AddCollision(0.08f, SgPoint3(0, 0, 0));
    pkVehicle->UpdateSurfaceEffects();
    EXPECT_TRUE(Running(kDamage[1]));
    EXPECT_FLOAT_EQ(static_cast<CVehicleParticleSystemAdapter*>(kDamage[1])->GetParticleSystem()->GetEmissionAmount(),
                    0.2f + 0.8f * 0.03f / 0.15f);

    // Damage 0.5 lights fire and smoke together.
    pkVehicle->SetDamageLevel(0.49f);
    pkVehicle->UpdateSurfaceEffects();
    EXPECT_FALSE(OfKind(pkVehicle, kEffectEngineFire)[0]->IsActive());
    pkVehicle->SetDamageLevel(0.5f);
    pkVehicle->UpdateSurfaceEffects();
    EXPECT_TRUE(OfKind(pkVehicle, kEffectEngineFire)[0]->IsActive());
    EXPECT_TRUE(OfKind(pkVehicle, kEffectEngineSmoke)[0]->IsActive());
}

TEST_F(GraphicalVehicleTest, LampsFollowTheInputsAndADamagedBrakeLightTakesTheRearGroup) {
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create(kModel);
    ASSERT_NE(pkVehicle, nullptr);
    const auto Glowing = [pkVehicle](int i) { return pkVehicle->GetLODInfo()->m_kGlowables[i]->IsGlowing(); };
    CGraphicalVehicleDrivingState kState;
    // Full brake with the headlight on lights all three lamps.
    kState.m_fBrake = 1.0f;
    kState.m_bHeadlight = true;
    pkVehicle->SetLightInputs(kState);
    pkVehicle->UpdateLights();
    EXPECT_TRUE(Glowing(0));  // headlight
    EXPECT_TRUE(Glowing(1));  // brake light
    EXPECT_TRUE(Glowing(2));  // rear light
    EXPECT_EQ(pkVehicle->GetAppliedLight(CVeskGameObjectGraphicalVehicle::LIGHT_REVERSING), 0);
    // Drive direction 0 applies the reversing light. A brake of 0.001 no longer lights the brake
    // lamp, while the rear lamp stays lit.
    kState.m_iDriveDirection = 0;
    kState.m_fBrake = 0.001f;
    pkVehicle->SetLightInputs(kState);
    pkVehicle->UpdateLights();
    EXPECT_EQ(pkVehicle->GetAppliedLight(CVeskGameObjectGraphicalVehicle::LIGHT_REVERSING), 1);
    EXPECT_FALSE(Glowing(1));
    EXPECT_TRUE(Glowing(2));

    // A texture change on the brake lamp's node breaks it.
    SgPointer<SgNode> spNormal = CarNode("Normal");
    SgPointer<SgNode> spBroken = CarNode("Broken");
    for (SgNode* pkRoot : {spNormal.Get(), spBroken.Get()}) {
        // Both roots get a texture-change brake lamp at (0, -20, 0), so the changer pairs them
        // into one item.
        SgPointer<SgNode> spLamp = CarNode("BrakeLight", "[general]\r\ntexturechange=true\r\n", SgPoint3(0, -20, 0));
        spLamp->AttachChild(MakeBox("Lens", 0.5f));
        pkRoot->AttachChild(spLamp);
    }
    CVeskRCPtr<CVeskPropertyChanger> spChanger = new CVeskPropertyChanger;
    spChanger->Build(spNormal, spBroken);
    ASSERT_EQ(spChanger->GetItemCount(), 1);
    // A damage point at the lamp itself, radius 4 and amount 0.5, changes that item.
    const CVeskPropertyChanger::CDamagePoint kHit{SgPoint3(0, -20, 0), 4.0f, 0.5f};
    spChanger->ApplyDamage(&kHit, 1);
    pkVehicle->GetLODInfo()->m_spTextureChanger = spChanger;
    // UpdateLights reads the pending change and clears it. The brake-lamp item is expected to mark
    // brake, rear and reversing lights as damaged and no longer applied, while the headlight keeps
    // working.
    pkVehicle->UpdateLights();
    EXPECT_FALSE(spChanger->IsChanged());
    EXPECT_TRUE(Glowing(0));
    EXPECT_FALSE(Glowing(2));
    for (int iLight : {CVeskGameObjectGraphicalVehicle::LIGHT_BRAKE, CVeskGameObjectGraphicalVehicle::LIGHT_REAR,
                       CVeskGameObjectGraphicalVehicle::LIGHT_REVERSING}) {
        EXPECT_EQ(pkVehicle->GetDamagedLight(iLight), 1) << iLight;
        EXPECT_EQ(pkVehicle->GetAppliedLight(iLight), 0) << iLight;
    }
    EXPECT_EQ(pkVehicle->GetDamagedLight(CVeskGameObjectGraphicalVehicle::LIGHT_HEAD), 0);
}

TEST_F(GraphicalVehicleTest, ShadowsSwitchOnlyOnAChange) {
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create(kModel);
    ASSERT_NE(pkVehicle, nullptr);
    CVeskGameObjectLightingProperty* pkProperty = pkVehicle->GetLightingProperty(0);
    const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get());
    // Shadow state 0 means not yet decided. After an update, 1 means on and 2 means off.
    EXPECT_EQ(pkVehicle->GetShadowState(), 0);
    pkVehicle->UpdateShadows(false, kInfo);
    // The first update with shadows unwanted sets state 2 and switches the property off.
    EXPECT_EQ(pkVehicle->GetShadowState(), 2);
    EXPECT_FALSE(pkProperty->GetShadowsEnabled());
    // Switched on elsewhere, the property keeps that state while the wanted state stays the same.
    pkProperty->SetShadowsEnabled(true);
    pkVehicle->UpdateShadows(false, kInfo);
    EXPECT_TRUE(pkProperty->GetShadowsEnabled());
    pkVehicle->UpdateShadows(true, kInfo);
    EXPECT_EQ(pkVehicle->GetShadowState(), 1);
    EXPECT_TRUE(pkProperty->GetShadowsEnabled());
    // Shadows not allowed: off whatever the caller wants.
    pkVehicle->SetShadowsAllowed(false);
    pkVehicle->UpdateShadows(true, kInfo);
    EXPECT_EQ(pkVehicle->GetShadowState(), 2);
    EXPECT_FALSE(pkProperty->GetShadowsEnabled());
    // With the global switch off nothing happens.
    GetVehicleGlobalOptions().m_bShadows = false;
    pkVehicle->SetShadowsAllowed(true);
    pkVehicle->UpdateShadows(true, kInfo);
    EXPECT_EQ(pkVehicle->GetShadowState(), 2);
}

TEST_F(GraphicalVehicleTest, EnvironmentMapsSwitchAndTheEffectChangeRemovesThem) {
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create(kModel);
    ASSERT_NE(pkVehicle, nullptr);
    ASSERT_EQ(pkVehicle->GetTextureEffects().GetCount(), 1);
    pkVehicle->SetEnvMapsEnabled(false);
    EXPECT_FALSE(pkVehicle->GetTextureEffects()[0]->GetSwitch());
    pkVehicle->SetEnvMapsEnabled(true);
    EXPECT_TRUE(pkVehicle->GetTextureEffects()[0]->GetSwitch());

    // Set on the shared type, so only vehicles built after this call see it.
    m_pkType->SetEffectChange(true);
    CVeskGameObjectGraphicalVehicle* pkChanged = Create(kModel);
    ASSERT_NE(pkChanged, nullptr);
    // With the effect change on, the new vehicle keeps no texture effects, its "Chrome" node is
    // gone from the tree and its lighting is on.
    EXPECT_EQ(pkChanged->GetTextureEffects().GetCount(), 0);
    EXPECT_EQ(FindObjectByName(pkChanged->GetRoot(), "Chrome", true), nullptr);
    EXPECT_TRUE(pkChanged->GetLighting()->IsLightingOn());
}

// ---- Damage

namespace {

// Two overlapping regions of radius 10, 8 apart on x.
void GiveRegions(CVeskGameObjectGraphicalVehicle* pkVehicle) {
    CVeskVehicleLODInfo* pkInfo = pkVehicle->GetLODInfo();
    pkInfo->m_iDamageModel = 1;
    pkInfo->m_spMorph = new CVehicleMorph;
    for (float fX : {0.0f, 8.0f}) {
        CVehicleMorph::CMorphRegion kRegion;
        kRegion.m_fRadiusSquared = 100.0f;
        kRegion.m_kCentre = SgPoint3(fX, 0, 0);
        pkInfo->m_spMorph->GetRegions().push_back(kRegion);
    }
    pkInfo->m_spMorph->GetTargets().resize(2);
}

// The index is not checked. Callers pass 0 or 1.
float Damage(CVeskGameObjectGraphicalVehicle* pkVehicle, int iRegion) {
    return pkVehicle->GetLODInfo()->m_spMorph->GetRegions()[static_cast<size_t>(iRegion)].m_fDamage;
}

}  // namespace

TEST_F(GraphicalVehicleTest, DamageNearARegionCentreGoesToItAloneAndElseIsSharedByDistance) {
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create(kModel);
    ASSERT_NE(pkVehicle, nullptr);
    // Without a damage model nothing lands.
    pkVehicle->AddDamageAt(0.5f, SgPoint3(0, 0, 0));
    GiveRegions(pkVehicle);
    // 0.05 from the first centre counts as at the centre, so the whole amount goes to region 0 and
    // region 1 gets nothing. Target 0 is marked dirty for a later morph.
    pkVehicle->AddDamageAt(0.05f, SgPoint3(0.05f, 0, 0));
    EXPECT_FLOAT_EQ(Damage(pkVehicle, 0), 0.05f);
    EXPECT_FLOAT_EQ(Damage(pkVehicle, 1), 0.0f);
    EXPECT_TRUE(pkVehicle->GetLODInfo()->m_spMorph->GetTargets()[0].m_bDirty);

    // At 2 from the first and 6 from the second centre: weights 1/2 and 1/6 of their sum.
    pkVehicle->AddDamageAt(0.4f, SgPoint3(2, 0, 0));
    // The inverse distances 1/2 and 1/6 sum to 2/3. Region 0 takes 0.4 × 0.75 = 0.3 and region 1
    // takes 0.4 × 0.25 = 0.1.
    EXPECT_NEAR(Damage(pkVehicle, 0), 0.05f + 0.4f * 0.75f, 1e-5f);
    EXPECT_NEAR(Damage(pkVehicle, 1), 0.4f * 0.25f, 1e-5f);
    // Without m_UseDamageModel each listed region takes amount / sum of inverse distances.
    GetVehicleGlobalOptions().m_bUseDamageModel = false;
    pkVehicle->AddDamageAt(0.1f, SgPoint3(2, 0, 0));
    // Worked: 0.1 / (2/3) = 0.15 lands on region 1, on top of its earlier 0.1, for 0.25 in total.
    EXPECT_NEAR(Damage(pkVehicle, 1), 0.1f + 0.1f / (0.5f + 1.0f / 6.0f), 1e-5f);
    // Far from both: nothing.
    pkVehicle->AddDamageAt(1.0f, SgPoint3(50, 0, 0));
    EXPECT_NEAR(Damage(pkVehicle, 1), 0.1f + 0.1f / (0.5f + 1.0f / 6.0f), 1e-5f);

    // A full repair and a total loss, clamped.
    pkVehicle->ChangeAllDamage(1.0f);
    EXPECT_FLOAT_EQ(Damage(pkVehicle, 0), 0.0f);
    EXPECT_FLOAT_EQ(Damage(pkVehicle, 1), 0.0f);
    pkVehicle->ChangeAllDamage(-1.0f);
    EXPECT_FLOAT_EQ(Damage(pkVehicle, 0), 1.0f);
    // The morph is not run yet for kind 1. The update count stays 0 even after these changes.
    EXPECT_EQ(pkVehicle->GetLODInfo()->m_spMorph->GetUpdateCount(), 0);
}

TEST_F(GraphicalVehicleTest, TheGhostMorphsItsDamageAtOnce) {
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create(kModel, 5);
    ASSERT_NE(pkVehicle, nullptr);
    GiveRegions(pkVehicle);
    pkVehicle->ChangeAllDamage(-0.5f);
    // The ghost kind runs the morph at once, once per target, leaving no dirty target behind.
    EXPECT_EQ(pkVehicle->GetLODInfo()->m_spMorph->GetUpdateCount(), 2);
    EXPECT_FALSE(pkVehicle->GetLODInfo()->m_spMorph->GetTargets()[1].m_bDirty);
}

TEST(GraphicalVehicleDamageModel, PreparationKeepsMorphableAndTextureChangingGeometryOnly) {
    SgPointer<SgNode> spRoot = CarNode("Damage");
    SgPointer<SgTriShape> spDent = MakeBox("Dent", 1.0f);
    spDent->AddExtraData(new SgStringExtraData("[General]\r\nMorphable=1\r\n"));
    spRoot->AttachChild(spDent);
    spRoot->AttachChild(MakeBox("Plain", 1.0f));
    // The lamp node carries texturechange, so its plain "Glass" child is expected to survive. The
    // sibling "Plain" box, with no INI, is expected to be removed.
    SgPointer<SgNode> spLamp = CarNode("Lamp", "[general]\r\ntexturechange=true\r\n");
    spLamp->AttachChild(MakeBox("Glass", 1.0f));
    spRoot->AttachChild(spLamp);
    SgPointer<SgTextureEffect> spEffect = new SgTextureEffect;
    spRoot->AttachChild(spEffect);
    spEffect->AttachAffectedNode(spRoot);

    CVeskGameObjectGraphicalVehicle::PrepareDamageModelNode(spRoot, false, 0);
    EXPECT_NE(FindObjectByName(spRoot, "Dent", true), nullptr);
    EXPECT_EQ(FindObjectByName(spRoot, "Plain", true), nullptr);
    EXPECT_NE(FindObjectByName(spRoot, "Glass", true), nullptr);
    // The texture effect is expected to leave the tree and to lose its affected-node list.
    EXPECT_EQ(spEffect->GetParent(), nullptr);
    EXPECT_TRUE(spEffect->GetAffectedNodeList().IsEmpty());
    // Kept geometry has its vertices and colours only.
    EXPECT_NE(spDent->GetVertices(), nullptr);
    EXPECT_NE(spDent->GetColors(), nullptr);
    EXPECT_EQ(spDent->GetNormals(), nullptr);
}

// ---- Environment-map modifiers

TEST_F(GraphicalVehicleTest, EnvironmentMapModifiersNeedWellFormedEntriesAndAMatchingCount) {
    struct Case {
        const char* m_pcName;
        const char* m_pcText;
        bool m_bResult;
        int m_iModifiers;
    };
    // Entries need two to six comma-separated items: one or seven fail. "Count" matches in any
    // case, and a non-numeric key such as "note" is ignored. A count that differs from the
    // entries, a missing count or an empty key makes the result false, though valid entries are
    // still kept.
    const Case kCases[] = {
        {"two entries", "Count=2\r\n0=chrome*,env.tga\r\n1=glass*,env.tga,0.5,1,1,0\r\nnote=x\r\n", true, 2},
        {"count in another case", "COUNT=1\r\n0=chrome*,env.tga\r\n", true, 1},
        {"one item", "Count=1\r\n0=chrome*\r\n", false, 0},
        {"seven items", "Count=1\r\n0=a,b,1,1,1,1,1\r\n", false, 0},
        {"count mismatch", "Count=3\r\n0=chrome*,env.tga\r\n", false, 1},
        {"no count", "0=chrome*,env.tga\r\n", false, 1},
        {"empty key", "Count=1\r\n=x\r\n0=chrome*,env.tga\r\n", false, 1},
        {"empty", "", false, 0},
    };
    CVeskRCPtr<CVeskSgTextureCache> spTextures = new CVeskSgTextureCache;
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // A fresh type per case, so modifier counts never add up across cases.
        CVeskGameObjectGraphicalVehicleType kType;
        CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFile(VeskString(""));
        CVeskIniSection* pkSection = spIni->GetOrAddSection("EnvMapModifiers");
        const std::string kText = kCase.m_pcText;
        // Splits the text at each CRLF and each line at its first '='. The key is the part before
        // '=' and the value the part after it, so "=x" adds an entry with an empty key. Every case
        // text ends its lines with CRLF.
        for (size_t uiAt = 0; uiAt < kText.size();) {
            const size_t uiEnd = kText.find("\r\n", uiAt);
            const std::string kLine = kText.substr(uiAt, uiEnd - uiAt);
            const size_t uiEquals = kLine.find('=');
            pkSection->AddEntry(kLine.substr(0, uiEquals).c_str(), VeskString(kLine.substr(uiEquals + 1).c_str()));
            uiAt = uiEnd + 2;
        }
        EXPECT_EQ(kType.ReadEnvMapModifiers(pkSection, spTextures.Get()), kCase.m_bResult);
        EXPECT_EQ(kType.GetEnvMapModifierCount(), kCase.m_iModifiers);
    }
    // With the option off entries are checked and counted but no modifier is kept.
    GetVehicleGlobalOptions().m_bUseTrackSpecificEnvMaps = false;
    CVeskGameObjectGraphicalVehicleType kType;
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFile(VeskString(""));
    CVeskIniSection* pkSection = spIni->GetOrAddSection("EnvMapModifiers");
    pkSection->AddEntry("Count", VeskString("1"));
    pkSection->AddEntry("0", VeskString("chrome*,env.tga"));
    EXPECT_TRUE(kType.ReadEnvMapModifiers(pkSection, spTextures.Get()));
    EXPECT_EQ(kType.GetEnvMapModifierCount(), 0);
}

TEST_F(GraphicalVehicleTest, ModelPlaceholdersBecomeAdaptersOnlyWithParticleSystemsOn) {
    // An exhaust placeholder under the body; its system takes the node out of the model.
    SgPointer<SgNode> spCar = CarNode("TestCar");
    SgPointer<SgNode> spBody = CarNode("Body");
    spBody->AttachChild(MakeBox("Panel", 2.0f));
    // The placeholder node is a particle-system SFX with sfxname enginesmoke, and it has a "Pipe"
    // box as its child.
    SgPointer<SgNode> spExhaust = CarNode("Exhaust", "[General]\r\nType=ParticleSystem\r\nisSFX=true\r\nsfxname=enginesmoke\r\n");
    spExhaust->AttachChild(MakeBox("Pipe", 0.5f));
    spBody->AttachChild(spExhaust);
    spCar->AttachChild(spBody);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spCar);
    Put(game + "/data/vehicle/exhaust.vrf", kWriter.Write());
    const std::string kIni = "[lod_0]\r\nlodfilename=exhaust.vrf\r\n";

    CVeskGameObjectGraphicalVehicle* pkVehicle = Create(kIni);
    ASSERT_NE(pkVehicle, nullptr);
    const std::vector<CVehicleAbstractSFXAdapter*> kSmoke = OfKind(pkVehicle, kEffectEngineSmoke);
    ASSERT_EQ(kSmoke.size(), 1u);
    EXPECT_STREQ(kSmoke[0]->GetName().GetText(), "enginesmoke");
    ASSERT_NE(kSmoke[0]->GetEffectObject(), nullptr);
    // The adapter's effect object keeps the placeholder as its node, and the placeholder with its
    // child is expected to be gone from the vehicle tree.
    EXPECT_STREQ(kSmoke[0]->GetEffectObject()->GetNode()->GetName(), "Exhaust");
    EXPECT_EQ(FindObjectByName(pkVehicle->GetRoot(), "Exhaust", true), nullptr);
    EXPECT_EQ(FindObjectByName(pkVehicle->GetRoot(), "Pipe", true), nullptr);

    // With particle systems off, no adapter of any kind is expected and the placeholder stays in
    // the model.
    GetVehicleGlobalOptions().m_bParticleSystems = false;
    CVeskGameObjectGraphicalVehicle* pkPlain = Create(kIni);
    ASSERT_NE(pkPlain, nullptr);
    EXPECT_EQ(pkPlain->GetAdapters().GetCount(), 0);
    EXPECT_NE(FindObjectByName(pkPlain->GetRoot(), "Exhaust", true), nullptr);
}

TEST_F(GraphicalVehicleTest, SkipCullingMarksTheWholeTreeAndTheRootsSubtrees) {
    GetVehicleGlobalOptions().m_bSkipCulling = true;
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create(kModel);
    ASSERT_NE(pkVehicle, nullptr);
    SgNode* pkRoot = pkVehicle->GetRoot();
    auto* pkTyre = SgDynamicCast<SgAVObject>(FindObjectByName(pkRoot, "Tyre", true));
    ASSERT_NE(pkTyre, nullptr);
    // Bit 0 is expected on every object, from the root down to the tyre geometry.
    for (SgAVObject* pkObject : {static_cast<SgAVObject*>(pkRoot), pkTyre}) EXPECT_TRUE(pkObject->GetExtraFlagBit(0));
    // Bit 3 is expected only below the root, and bit 1 only on the root, as in the construction
    // test.
    EXPECT_FALSE(pkRoot->GetExtraFlagBit(3));
    EXPECT_TRUE(pkTyre->GetExtraFlagBit(3));
    EXPECT_TRUE(pkRoot->GetExtraFlagBit(1));
    EXPECT_FALSE(pkTyre->GetExtraFlagBit(1));
}

}  // namespace CVeskGameObjectGraphicalVehicleTestFile
