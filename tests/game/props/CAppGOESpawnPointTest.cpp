/*
 * Tests spawn-point bonuses placed from scene nodes whose ini text names a bonus kind: which kinds
 * a race allows, how a bonus reads bonus.ini and its model file, how cars within reach collect it,
 * and how it fades out, respawns and hovers. The fixture writes bonus.ini and three model files
 * into the game folder, registers an effect type that records the node's name, and adds cars with
 * drivers at a set distance from the bonus. Tests step the level with Frames and hand the
 * fixture's drivers to CheckPickup directly, while DriversOf, which picks a race level's lists, is
 * checked on its own. A last test runs collection after a failed sound start-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/props/CAppGOESpawnPoint.h"
#include "game/props/CAppGOESpawnPointType.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CAppHumanVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"
#include "platform/miles/MilesBackend.h"
#include "platform/miles/MilesRecorder.h"
#include "tests/game/props/RaceObjectFixtures.h"
#include "tests/sound/RecordingSndEngine.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

// Makes particle systems bound to the node, logging the node's name at the time.
class EffectType : public CVeskGameObjectType {
public:
    // Keeps the log pointer without owning it; the log belongs to the fixture.
    explicit EffectType(TestLog* pkLog) : CVeskGameObjectType("ParticleSystem"), m_pkLog(pkLog) {}
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override {
        // The nitro test reads this last entry to learn which name the node carried while its
        // effect was made.
        m_pkLog->push_back(std::string("effect for ") + kDescription.m_spNode->GetName());
        return new CParticleSystem("effect", this);
    }

private:
    TestLog* m_pkLog;
};

// Masks of allowed kinds: with kNitrosOnly the tests see MoneyBig and FreeRepair refused, while
// kRepairsAndNitros also lets RepairSmall be made.
constexpr uint32_t kNitrosOnly = 96;
constexpr uint32_t kRepairsAndNitros = 99;

class SpawnPointTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        RaceObjectsTest::SetUp();
        // Only two sound keys and two race keys are written; the other keys the tests read back
        // are added to the file by the spawn type.
        Put(game + "/data/ini/bonus.ini",
            "[BonusSoundFiles]\r\nNitroSoundBig=Whoosh\r\nMoneySoundBig=Cash\r\n"
            "[BonusPropertiesRace]\r\nRespawnTime=2.9\r\nHoverRadius=0\r\n");
        std::filesystem::create_directories(game + "/data/vrf");
        // Each model file holds a "Model" node whose child is named after the bonus and carries
        // BoostPower 0.3 and IncreaseAmountBy 250, the amounts the nitro and money tests expect.
        for (const char* pcModel : {"NitroBig", "RepairSmall", "MoneyBig"}) {
            SgSceneFileWriter kWriter;
            SgPointer<SgNode> spModel =
                MakeNode("Model", nullptr, {MakeNode(pcModel, "[BonusProperties]\r\nBoostPower=0.3\r\nIncreaseAmountBy=250\r\n")});
            kWriter.AddTopLevelObject(spModel);
            kWriter.WriteFile(game + "/data/vrf/" + pcModel + ".vrf");
        }
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new EffectType(&m_kLog)));
    }
    // The type is kept so tests can ask it for its bonus sounds.
    void Register(uint32_t uiAllowed) { ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType = new CAppGOESpawnPointType(uiAllowed))); }
    SgPointer<SgNode> SpawnNode(const char* pcKind) {
        // The placeholder child is what a refused kind strips from the node.
        return MakeNode("spawn", (std::string("[General]\r\nType=SpawnPoint\r\n[SpawnProperties]\r\nSpawnThis=") + pcKind + "\r\n").c_str(),
                        {MakeNode("placeholder")});
    }
    // A driver of the kind with a car at the distance from the bonus along x.
    CAppPlayerVehicle* AddDriver(bool bHuman, const CAppGOESpawnPoint* pkPoint, float fDistance) {
        // m_kOwned keeps car and driver alive until the fixture ends; m_kDrivers holds refs in the
        // order they were added, which is the order CheckPickup sees them.
        auto* pkCar = new CAppPlayerVehicle("car", nullptr);
        pkCar->m_bPlayer = bHuman;
        // As the race set-up does: cars start with damage off.
        pkCar->SetDamageEnabled(true);
        pkCar->m_kPosition = pkPoint->GetBonusNode()->GetWorldTranslate() + SgPoint3(fDistance, 0, 0);
        CVehicleDriver* pkDriver = bHuman ? new CAppHumanVehicleDriver("human", nullptr) : new CVehicleDriver("ai", nullptr);
        pkDriver->SetVehicle(pkCar);
        m_kDrivers.Add(CVeskObjectRef(pkDriver));
        m_kOwned.emplace_back(pkCar);
        m_kOwned.emplace_back(pkDriver);
        return pkCar;
    }
    // Level frames until the bonus waits to be collected.
    void UntilWaiting(CAppGOESpawnPoint* pkPoint) {
        // At most 200 frames of 0.1 s, 20 s of level time, for the bonus to reach STATE_WAITING.
        for (int i = 0; i < 200 && pkPoint->GetState() != CAppGOESpawnPoint::STATE_WAITING; ++i) Frames(1, 0.1f);
        ASSERT_EQ(pkPoint->GetState(), CAppGOESpawnPoint::STATE_WAITING);
    }
    void Offer(CAppGOESpawnPoint* pkPoint, bool bAllHuman = false) {
        // Passes the current time and every added driver; the money test instead calls CheckPickup
        // with true itself.
        pkPoint->CheckPickup(FrameInfo(m_spLevel.Get(), m_fTime), m_kDrivers, bAllHuman);
    }

    RecordingSndEngine m_kSound;
    CAppGOESpawnPointType* m_pkType = nullptr;
    CVeskArray<CVeskObjectRef> m_kDrivers;
    std::vector<std::unique_ptr<CVeskGameObject>> m_kOwned;
};

}  // namespace

TEST_F(SpawnPointTest, AKindTheRaceDoesNotAllowMakesNothingAndTheNodeLosesItsGraphics) {
    Register(kNitrosOnly);
    for (const char* pcKind : {"MoneyBig", "FreeRepair"}) {
        SgPointer<SgNode> spNode = SpawnNode(pcKind);
        EXPECT_EQ(Create("SpawnPoint", spNode), nullptr) << pcKind;
        EXPECT_EQ(spNode->GetChildCount(), 0u);
    }
}

TEST_F(SpawnPointTest, ANitroBonusIsMadeFromBonusIniAndItsModel) {
    Register(kNitrosOnly);
    // A lower-case kind name still gives KIND_NITRO_BIG.
    SgPointer<SgNode> spNode = SpawnNode("nitrobig");
    auto* pkPoint = Create<CAppGOESpawnPoint>("SpawnPoint", spNode);
    ASSERT_NE(pkPoint, nullptr);
    EXPECT_EQ(pkPoint->GetKind(), CAppGOESpawnPoint::KIND_NITRO_BIG);
    EXPECT_EQ(pkPoint->GetState(), CAppGOESpawnPoint::STATE_CREATED);
    EXPECT_FLOAT_EQ(pkPoint->m_fAmount, 0.3f);
    EXPECT_EQ(pkPoint->m_fCarThreshold, 490000.0f);
    ASSERT_NE(pkPoint->GetBonusNode(), nullptr);
    EXPECT_STREQ(pkPoint->GetBonusNode()->GetName(), "NitroBig");
    EXPECT_TRUE(pkPoint->GetBonusNode()->GetAppCulled());
    EXPECT_EQ(pkPoint->GetBonusNode()->GetTranslate(), SgPoint3(0, 0, 30));
    EXPECT_FLOAT_EQ(pkPoint->GetBonusNode()->GetScale(), 0.5f);
    // The effect was made while the node carried the effect's name, and starts switched off.
    EXPECT_EQ(m_kLog.back(), "effect for PARTSYS spawn");
    EXPECT_STREQ(spNode->GetName(), "spawn");
    ASSERT_NE(pkPoint->GetParticleSystem(), nullptr);
    EXPECT_FALSE(pkPoint->GetParticleSystem()->IsEmitterEnabled());
    EXPECT_EQ(pkPoint->GetParticleSystem()->GetUpdateParent(), pkPoint);
    // The file gained the keys of the race's section and of the files.
    CVeskIniFile* pkBonus = CVeskIniFileSystem::Open("data/ini/bonus.ini");
    EXPECT_EQ(pkBonus->GetFloat("BonusPropertiesRace", "FadeInTime", -1.0f), 2.0f);
    VeskString kFile;
    pkBonus->GetString(kFile, "BonusFiles", "NitroBig", "");
    EXPECT_STREQ(kFile.GetText(), "NitroBig.vrf");
    pkBonus->GetString(kFile, "BonusSoundFiles", "RepairSoundSmall", "");
    EXPECT_STREQ(kFile.GetText(), "none");
}

TEST_F(SpawnPointTest, ThePlayModeChoosesTheSectionOfBonusIni) {
    // The play mode is set before the type reads bonus.ini, so it picks BonusPropertiesVersusCop,
    // a section the file lacked and gains.
    CAppDataManager::Get().SetPlayMode(AppDataType::PLAYMODE_VERSUSCOP);
    Register(kNitrosOnly);
    auto* pkPoint = Create<CAppGOESpawnPoint>("SpawnPoint", SpawnNode("NitroBig"));
    ASSERT_NE(pkPoint, nullptr);
    // Not the race's 2.9.
    EXPECT_EQ(pkPoint->m_fRespawnTime, 4.0f);
    EXPECT_NE(CVeskIniFileSystem::Open("data/ini/bonus.ini")->FindSection("BonusPropertiesVersusCop"), nullptr);
}

TEST_F(SpawnPointTest, ACarCollectsWithinSevenHundredUnitsButNotAtThem) {
    Register(kRepairsAndNitros);
    auto* pkPoint = Create<CAppGOESpawnPoint>("SpawnPoint", SpawnNode("RepairSmall"));
    UntilWaiting(pkPoint);
    CAppPlayerVehicle* pkFar = AddDriver(true, pkPoint, 700.0f);
    pkFar->SetDamage(0.8f);
    // At exactly 700 units nothing is collected and the damage stays at 0.8.
    Offer(pkPoint);
    EXPECT_EQ(pkPoint->GetState(), CAppGOESpawnPoint::STATE_WAITING);
    EXPECT_EQ(pkFar->GetDamage(), 0.8f);
    pkFar->m_kPosition.x -= 1.0f;
    // One unit closer the repair is collected: damage back to 0, the bonus fading out and its
    // emitter on.
    Offer(pkPoint);
    EXPECT_EQ(pkPoint->GetState(), CAppGOESpawnPoint::STATE_FADING_OUT);
    EXPECT_EQ(pkFar->GetDamage(), 0.0f);
    EXPECT_EQ(pkPoint->GetCollectingVehicle(), pkFar);
    EXPECT_TRUE(pkPoint->GetParticleSystem()->IsEmitterEnabled());
    // The effect follows the car, its particles taking the car's speed in world units.
    pkFar->m_kPosition = SgPoint3(40, 50, 60);
    pkFar->m_kVelocity = SgPoint3(1, 2, 3);
    Frames(1);
    EXPECT_EQ(pkPoint->GetParticleSystem()->GetPosition(), SgPoint3(40, 50, 60));
    // Velocity (1,2,3) is expected as an inherited (10,20,30), ten times the car's.
    EXPECT_EQ(pkPoint->GetParticleSystem()->m_kInheritedVelocity, SgPoint3(10, 20, 30));
}

TEST_F(SpawnPointTest, TwoCarsInTheSameFrameBothGetNitroAndOnlyHumansHearIt) {
    Register(kNitrosOnly);
    auto* pkPoint = Create<CAppGOESpawnPoint>("SpawnPoint", SpawnNode("NitroBig"));
    UntilWaiting(pkPoint);
    // The AI car comes first in the drivers list, 10 units one way; the player is 10 units the
    // other way.
    CAppPlayerVehicle* pkAI = AddDriver(false, pkPoint, 10.0f);
    CAppPlayerVehicle* pkPlayer = AddDriver(true, pkPoint, -10.0f);
    pkPlayer->GetPlayerInfo().m_fTurboCharge = 0.9f;
    m_kSound.m_kLog.clear();
    Offer(pkPoint);
    // AI turbo 0 + 0.3 gives 0.3; player 0.9 + 0.3 is held at 1.0.
    EXPECT_FLOAT_EQ(pkAI->GetPlayerInfo().m_fTurboCharge, 0.3f);
    EXPECT_EQ(pkPlayer->GetPlayerInfo().m_fTurboCharge, 1.0f);
    // The first collector was no human, which holds for the whole step.
    EXPECT_TRUE(m_kSound.m_kLog.empty());
    // The collecting vehicle is the last to collect in the step, the player.
    EXPECT_EQ(pkPoint->GetCollectingVehicle(), pkPlayer);
}

TEST_F(SpawnPointTest, ACollectedNitroComesBackAfterTheWholeSecondsOfItsRespawnTimeAndMoneyNever) {
    // Adding 16 lets MoneyBig be made, which kNitrosOnly alone refuses.
    Register(kNitrosOnly | 16);
    auto* pkNitro = Create<CAppGOESpawnPoint>("SpawnPoint", SpawnNode("NitroBig"));
    auto* pkMoney = Create<CAppGOESpawnPoint>("SpawnPoint", SpawnNode("MoneyBig"));
    UntilWaiting(pkNitro);
    UntilWaiting(pkMoney);
    CAppPlayerVehicle* pkCar = AddDriver(true, pkNitro, 0.0f);
    m_kSound.m_kLog.clear();
    Offer(pkNitro);
    pkMoney->CheckPickup(FrameInfo(m_spLevel.Get(), m_fTime), m_kDrivers, true);
    EXPECT_EQ(pkCar->GetPlayerInfo().m_iMoney, 250);
    // Both bonuses play their sound once, in the order they were offered.
    EXPECT_EQ(m_kSound.m_kLog, (TestLog{"Whoosh play once", "Cash play once"}));
    const float fCollected = m_fTime;
    float fHidden = -1.0f;
    float fShown = -1.0f;
    // Ten seconds of 0.05 s frames, noting the first STATE_RESPAWNING after collection and the
    // first STATE_FADING_IN after that.
    while (m_fTime < fCollected + 10.0f) {
        Frames(1, 0.05f);
        if (fHidden < 0.0f && pkNitro->GetState() == CAppGOESpawnPoint::STATE_RESPAWNING) fHidden = m_fTime;
        if (fHidden > 0.0f && fShown < 0.0f && pkNitro->GetState() == CAppGOESpawnPoint::STATE_FADING_IN) fShown = m_fTime;
    }
    // Fade-out 0.5 s, then 2 s for "RespawnTime" 2.9.
    EXPECT_NEAR(fHidden - fCollected, 0.5f, 0.16f);
    EXPECT_NEAR(fShown - fHidden, 2.0f, 0.16f);
    EXPECT_FALSE(pkNitro->GetBonusNode()->GetAppCulled());
    // After 10 s the money bonus is still respawning and culled.
    EXPECT_EQ(pkMoney->GetState(), CAppGOESpawnPoint::STATE_RESPAWNING);
    EXPECT_TRUE(pkMoney->GetBonusNode()->GetAppCulled());
}

TEST_F(SpawnPointTest, BeyondTenTimesTheMaximumDistanceTheModelIsNeitherDrawnNorMoved) {
    // MaxDistMeters 20 gives a range of 200, so the camera at 201 units is out and at 199 is in;
    // HoverRadius 50 sets the circle.
    Put(game + "/data/ini/bonus.ini", "[BonusPropertiesRace]\r\nMaxDistMeters=20\r\nHoverRadius=50\r\n");
    Register(kNitrosOnly);
    auto* pkPoint = Create<CAppGOESpawnPoint>("SpawnPoint", SpawnNode("NitroBig"));
    Frames(3, 0.1f);
    SgNode* pkBonus = pkPoint->GetBonusNode();
    const SgPoint3 kModel = pkBonus->GetWorldTranslate();
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetTranslate(kModel + SgPoint3(0, 201, 0));
    spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    const SgPoint3 kBefore = pkBonus->GetTranslate();
    EXPECT_FALSE(pkPoint->IsInViewRange(pkBonus, spCamera));
    // Out of range, the model's translate is left as it was.
    EXPECT_EQ(pkBonus->GetTranslate(), kBefore);
    spCamera->SetTranslate(kModel + SgPoint3(0, 199, 0));
    spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    EXPECT_TRUE(pkPoint->IsInViewRange(pkBonus, spCamera));
    const float fTime = m_spLevel->GetLastUpdateTime();
    // The speeds as written into the file and read back.
    EXPECT_NEAR(pkBonus->GetTranslate().x, std::sin(fTime * pkPoint->m_fHoverSpeedX * 6.2831855f) * 50.0f, 1e-3f);
    EXPECT_NEAR(pkBonus->GetTranslate().y, std::cos(fTime * pkPoint->m_fHoverSpeedY * 6.2831855f) * 50.0f, 1e-3f);
    EXPECT_NEAR(pkBonus->GetTranslate().z, 0.0f, 1e-6f);
    // Once per update only.
    pkBonus->SetTranslate(SgPoint3(0, 0, 0));
    EXPECT_TRUE(pkPoint->IsInViewRange(pkBonus, spCamera));
    EXPECT_EQ(pkBonus->GetTranslate(), SgPoint3(0, 0, 0));
}

TEST(SpawnPointDrivers, MoneyIsOfferedToTheRaceLevelsHumansAndOtherBonusesToItsRacers) {
    CVeskRCPtr<CRaceGameLevel> spRace = new CRaceGameLevel(nullptr);
    // DriversOf returns the address of the race level's list: humans for true, racers for false; a
    // plain level or null gives null.
    EXPECT_EQ(CAppGOESpawnPoint::DriversOf(spRace.Get(), true), &spRace->GetHumanDrivers());
    EXPECT_EQ(CAppGOESpawnPoint::DriversOf(spRace.Get(), false), &spRace->GetRacingDrivers());
    CVeskRCPtr<CVeskGameLevel> spPlain = new CVeskGameLevel(true, nullptr);
    EXPECT_EQ(CAppGOESpawnPoint::DriversOf(spPlain.Get(), false), nullptr);
    EXPECT_EQ(CAppGOESpawnPoint::DriversOf(nullptr, true), nullptr);
}

TEST_F(SpawnPointTest, AfterAFailedSoundStartUpABonusHasNoSoundAndIsStillCollected) {
    MilesRecorder kMiles;
    // The recorder fails AIL_startup, so Initialize returns false.
    kMiles.FailCall("AIL_startup");
    m_kSound.StopAll();
    MilesInstallBackend(&kMiles);
    EXPECT_FALSE(m_kSound.Initialize(2, 0x800000, false));
    Register(kNitrosOnly);
    auto* pkPoint = Create<CAppGOESpawnPoint>("SpawnPoint", SpawnNode("NitroBig"));
    ASSERT_NE(pkPoint, nullptr);
    // The nitro's sound slot holds no sound, yet the bonus still gives its 0.3 and records the
    // collector.
    EXPECT_EQ(m_pkType->GetBonusSound(CAppGOESpawnPoint::SoundSlotOf(CAppGOESpawnPoint::KIND_NITRO_BIG)), nullptr);
    UntilWaiting(pkPoint);
    CAppPlayerVehicle* pkPlayer = AddDriver(true, pkPoint, 0.0f);
    Offer(pkPoint);
    EXPECT_FLOAT_EQ(pkPlayer->GetPlayerInfo().m_fTurboCharge, 0.3f);
    EXPECT_EQ(pkPoint->GetCollectingVehicle(), pkPlayer);
    // Removing the backend keeps the recorder from reaching later tests.
    MilesInstallBackend(nullptr);
}
