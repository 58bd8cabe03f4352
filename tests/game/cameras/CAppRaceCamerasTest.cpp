// The race's smaller cameras and phases: the bumper view with the car hidden, the static and
// dollying cameras, the camera circling a wrecked car, the intro flight along the track's camera
// animation, the line-up path round the car, and the mirror switched by the run's modes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/cameras/CAppCameraPropertyAnimation.h"
#include "game/cameras/CAppCameraPropertyBumperCam.h"
#include "game/cameras/CAppCameraPropertyFollowRotate.h"
#include "game/cameras/CAppCameraPropertyLineUpAnimation.h"
#include "game/cameras/CAppCameraPropertyStaticCam.h"
#include "game/cameras/CAppCinematicDirector.h"
#include "game/cameras/CAppIntroCameraController.h"
#include "game/cameras/CAppLineUpCameraController.h"
#include "game/cameras/CAppVehicleCameraController.h"
#include "game/cameras/properties/CVeskCameraPropertyStaticVisibilityManager.h"
#include "game/effects/CEffectAnimationController.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CGameRunSettings.h"
#include "game/props/CVeskGameObjectIntroCameraAnimation.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "shell/CVeskSgCamera.h"
#include "tests/game/objects/GameSceneFileTest.h"

namespace CAppRaceCamerasTestFile {

namespace {

// Shorthand for the data manager's run settings, which persist across tests; SetUp sets the demo,
// player and play modes to 0, the one-player racing case in the mirror table below.
CGameRunSettings& RunSettings() { return *CAppDataManager::Get().GetRunSettings(); }

// Checks each axis separately, so a failure names the coordinate that drifted and carries kWhat as
// its label; a tolerance of 0 demands the exact value.
void ExpectNear(const SgPoint3& kActual, const SgPoint3& kExpected, float fTolerance, const std::string& kWhat) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance) << kWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance) << kWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance) << kWhat;
}

// Column 0 of a camera's rotation is read throughout as its view direction, e.g. (0, 1, 0) while
// riding a car that heads along +y.
SgPoint3 Column(const SgMatrix3& kMatrix, unsigned int uiColumn) {
    SgPoint3 kColumn;
    kMatrix.GetCol(uiColumn, kColumn);
    return kColumn;
}

// Draws nothing; on each draw it writes whether the engine's culling would let the car's node
// through (the car is its node's culling callback) and whether the car is visible.
class CarWatchingVizMgr : public TestVizMgr {
public:
    // Holds a reference to the caller's vector, which must outlive this manager.
    CarWatchingVizMgr(TestLog& kLog, std::vector<std::string>& kDraws) : TestVizMgr("viz", kLog), m_kDraws(kDraws) {}
    void Render(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo*) override {
        if (!m_pkCar) return;
        // Records one entry per Render call, so the vector's length counts how often the level
        // reached this manager.
        m_kDraws.push_back(m_pkCar->IsInViewRange(m_pkCar->GetNode(), spCamera) ? "car drawn" : "car hidden");
    }
    // Left null until the test has added the car; until then Render records nothing.
    CVehicle* m_pkCar = nullptr;

private:
    std::vector<std::string>& m_kDraws;
};

// Runs on the scene-file fixture's level and log, with one camera that every phase under test
// moves and a settings file opened only on demand.
class RaceCamerasTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        // Dropping the default ini file system here and in TearDown keeps entries one test writes
        // from reaching the next test's director.
        CVeskIniFileSystem::DestroyDefault();
        RunSettings().m_byDemoRun = 0;
        RunSettings().m_iPlayerMode = 0;
        RunSettings().m_iPlayMode = 0;
    }
    void TearDown() override {
        m_spSettings.Release();
        m_spCamera.Release();
        // The viz manager is cleared only while the level is still valid, and before the base
        // fixture tears the level down.
        if (m_spLevel.IsValid()) m_spLevel->SetVizMgr(nullptr, nullptr);
        CVeskIniFileSystem::DestroyDefault();
        GameSceneFileTest::TearDown();
    }

    // A racing car standing at the point, heading along +y, in the level.
    CAppPlayerVehicle* AddCar(const SgPoint3& kAt = SgPoint3(0.0f, 0.0f, 0.0f)) {
        // The node is updated with no controller time right after its translate is set, so the car
        // is placed at kAt before the level sees it; the level takes the car and m_pkCar keeps a
        // plain pointer.
        auto* pkCar = new CAppPlayerVehicle(VeskString("Car_1"), nullptr);
        SgPointer<SgNode> spNode = MakeNode("Car_1");
        spNode->SetTranslate(kAt);
        spNode->Update(SgAVObject::NO_CONTROLLER_TIME);
        pkCar->SetNode(spNode);
        m_spLevel->AddObject(pkCar);
        m_pkCar = pkCar;
        return pkCar;
    }
    void SetUpDirector() {
        m_pkDirector = new CAppCinematicDirector(VeskString("AppCinematicDirector0"), nullptr);
        m_pkDirector->SetRenderable(true);
        m_spLevel->AddObject(m_pkDirector);
        // The director reads the car, the settings file and the level's objects while it is set
        // up, so tests add the car, write settings and add intro scenes or paths before calling
        // this.
        m_pkDirector->Setup(m_pkCar, 0, m_spCamera.Get(), nullptr, nullptr, true);
    }
    // The settings file the director will read, held so that what is written stays in memory.
    CVeskIniFile* Settings() {
        // Opened on the first call only; the held reference keeps the file, and every entry added
        // through it, alive for the director to read.
        if (!m_spSettings.IsValid())
            CVeskIniFileSystem::OpenRef(m_spSettings, CVeskSgApplication::DataPath("ini", "CinematicDirector.ini").GetText());
        return m_spSettings.Get();
    }
    // A linear search by exact name over the director's phases; it returns null when no phase
    // matches, and callers cast the result without checking.
    CVeskCameraController* Phase(const char* pcName) const {
        for (int i = 0; i < m_pkDirector->GetControllerCount(); ++i)
            if (std::string(m_pkDirector->GetController(i)->GetName().GetText()) == pcName)
                return m_pkDirector->GetController(i);
        return nullptr;
    }
    // Each call advances the shared clock by 0.02 s, so the third frame of a test runs at 0.06 s;
    // the update comes before both render passes, so the phase has placed the camera before
    // anything is drawn.
    void Frame() {
        m_pkCar->SetActive(true);
        m_fTime += 0.02f;
        CVeskGameFrameInfo kInfo = Info();
        kInfo.m_fTime = m_fTime;
        kInfo.m_fFrameStep = 0.02f;
        m_spLevel->Update(kInfo);
        m_spLevel->Render(kInfo, 0);
        m_spLevel->Render(kInfo, 1);
    }
    // Builds frame info for a chosen time and step without moving m_fTime, for tests that drive a
    // property or controller by hand.
    CVeskGameFrameInfo At(float fTime, float fStep = 0.02f) {
        CVeskGameFrameInfo kInfo = Info();
        kInfo.m_fTime = fTime;
        kInfo.m_fFrameStep = fStep;
        return kInfo;
    }
    // The bare SgCamera inside the wrapper, whose translate and rotate the tests inspect.
    SgCamera* Camera() const { return m_spCamera->GetCamera(); }

    CVeskRCPtr<CVeskSgCamera> m_spCamera = new CVeskSgCamera(new SgCamera, false);
    CVeskRCPtr<CVeskIniFile> m_spSettings;
    CAppPlayerVehicle* m_pkCar = nullptr;
    CAppCinematicDirector* m_pkDirector = nullptr;
    float m_fTime = 0.0f;
};

}  // namespace

TEST_F(RaceCamerasTest, TheBumperViewIsDrawnWithoutTheCarWhichIsVisibleAfterEveryFrameAndAtOnceInRace) {
    std::vector<std::string> kDraws;
    auto* pkViz = new CarWatchingVizMgr(m_kLog, kDraws);
    m_spLevel->SetVizMgr(pkViz, nullptr);
    AddCar();
    pkViz->m_pkCar = m_pkCar;
    SetUpDirector();
    // Phase names must match the director's spelling exactly, "Bumber cam" included.
    m_pkDirector->SelectPhase("Bumber cam");
    for (int i = 0; i < 3; ++i) {
        Frame();
        // The car's visibility flag stays set through the bumper frames, so only the culling check
        // keeps it out of the picture.
        EXPECT_TRUE(m_pkCar->IsVisible()) << "after bumper frame " << i;
    }
    // Three frames give three draws, one per frame, and the car is culled in each.
    EXPECT_EQ(kDraws, (std::vector<std::string>{"car hidden", "car hidden", "car hidden"}));
    kDraws.clear();
    m_pkDirector->SelectPhase("Race");
    Frame();
    // Leaving the bumper view lets the car through culling in the very next frame.
    EXPECT_EQ(kDraws, (std::vector<std::string>{"car drawn"}));
}

TEST_F(RaceCamerasTest, TheBumperOffsetComesFromTheSectionTheCarsBumberCamKeyNames) {
    CVeskIniSection* pkCar = Settings()->GetOrAddSection("Car_1");
    // The car's section names the section holding its offsets; YOffset is left out on purpose.
    pkCar->AddEntry("BumberCam", VeskString("camHood"));
    CVeskIniSection* pkHood = Settings()->GetOrAddSection("camHood");
    pkHood->AddEntry("XOffset", VeskString("1.5"));
    pkHood->AddEntry("ZOffset", VeskString("4"));
    AddCar(SgPoint3(10.0f, 20.0f, 0.0f));
    SetUpDirector();
    CAppCameraPropertyBumperCam* pkBumper = m_pkDirector->GetCameraSet()->m_spBumper.Get();
    // Zero tolerance: the offsets are read exactly as written, with the absent Y taken as 0.
    ExpectNear(pkBumper->GetOffset(), SgPoint3(1.5f, 0.0f, 4.0f), 0.0f, "offset");
    // The missing key was written with 0; the default section is not read by the race.
    EXPECT_FLOAT_EQ(pkHood->GetFloat("YOffset", -1.0f), 0.0f);
    EXPECT_EQ(Settings()->FindSection(CAppCameraPropertyBumperCam::DEFAULT_SECTION), nullptr);
    // The bumper property is bound to the car the director was set up with.
    EXPECT_EQ(pkBumper->GetTarget(), m_pkCar);

    // Riding in the car at that offset, looking along its forward axis.
    m_pkDirector->SelectPhase("Bumber cam");
    Frame();
    // Car (10, 20, 0) plus offset (1.5, 0, 4) gives (11.5, 20, 4); the car's node has no rotation
    // here, so the offset is added as it stands.
    ExpectNear(Camera()->GetTranslate(), SgPoint3(11.5f, 20.0f, 4.0f), 1e-4f, "camera");
    ExpectNear(Column(Camera()->GetRotate(), 0), SgPoint3(0.0f, 1.0f, 0.0f), 1e-5f, "view direction");

    // Without the race's section the settings file's "BumperCam" gains the three keys.
    CAppCameraPropertyBumperCam kDefault(nullptr);
    // With no target, this property initialised from the same file creates the default section
    // that the director's setup left alone.
    kDefault.Initialize(Settings());
    const CVeskIniSection* pkDefault = Settings()->FindSection(CAppCameraPropertyBumperCam::DEFAULT_SECTION);
    ASSERT_NE(pkDefault, nullptr);
    EXPECT_EQ(pkDefault->GetEntryCount(), 3);
}

TEST_F(RaceCamerasTest, AStaticZoomCameraKeepsTenTimesItsFactorFromTheCarAndNeverPassesItsPoint) {
    AddCar();
    CVeskRCPtr<CAppCameraPropertyStaticCam> spStatic = new CAppCameraPropertyStaticCam;
    spStatic->SetTarget(m_pkCar);
    // The camera's point lies 300 units behind the car's starting place, on the y axis.
    spStatic->SetRelativePosition(SgPoint3(0.0f, -300.0f, 0.0f));
    struct Row {
        const char* pcName;
        bool bZoom;
        float fCarY;
        float fCameraY;
    };
    // With factor 10 the zoom keeps 100 units from the car: car at 0 puts the camera at -100 and
    // car at 200 at 100; a car only 50 ahead of the point, or 100 behind it, leaves the camera on
    // the point at -300.
    const Row akRows[] = {
        {"fixed, car far", false, 0.0f, -300.0f},
        {"zoom, car far", true, 0.0f, -100.0f},
        {"zoom, car further", true, 200.0f, 100.0f},
        {"zoom, car nearer than the kept distance", true, -250.0f, -300.0f},
        {"zoom, car behind the point", true, -400.0f, -300.0f},
    };
    for (const Row& kRow : akRows) {
        spStatic->SetZoom(kRow.bZoom);
        spStatic->SetZoomFactor(10.0f);
        m_pkCar->GetNode()->SetTranslate(SgPoint3(0.0f, kRow.fCarY, 0.0f));
        m_pkCar->GetNode()->Update(SgAVObject::NO_CONTROLLER_TIME);
        // Updated directly without an activation, at a fixed time of 1 s; only the car's place
        // changes between rows.
        spStatic->OnUpdate(At(1.0f), m_spCamera.Get());
        ExpectNear(Camera()->GetTranslate(), SgPoint3(0.0f, kRow.fCameraY, 0.0f), 1e-3f, kRow.pcName);
        // Always looking at the car from the fixed point.
        const float fSign = kRow.fCarY > -300.0f ? 1.0f : -1.0f;
        ExpectNear(Column(Camera()->GetRotate(), 0), SgPoint3(0.0f, fSign, 0.0f), 1e-5f, kRow.pcName);
    }
}

TEST_F(RaceCamerasTest, RotationSpeedOneTenthTurnsTheTotalLossCameraOnceInTenSeconds) {
    AddCar(SgPoint3(50.0f, 60.0f, 0.0f));
    // The car points along -x: its heading basis turns the offsets with it.
    SgMatrix3 kHeading;
    // The columns are the car's axes in the world: its x maps to world +y and its forward y to
    // world -x, so the local offset (0, -100, 30) lands at world (100, 0, 30), the first row's
    // offset.
    kHeading.SetCols(SgPoint3(0.0f, 1.0f, 0.0f), SgPoint3(-1.0f, 0.0f, 0.0f), SgPoint3(0.0f, 0.0f, 1.0f));
    m_pkCar->GetNode()->SetRotate(kHeading);
    m_pkCar->GetNode()->Update(SgAVObject::NO_CONTROLLER_TIME);
    CVeskRCPtr<CAppCameraPropertyFollowRotate> spRotate = new CAppCameraPropertyFollowRotate(m_pkCar);
    EXPECT_EQ(spRotate->GetTarget(), m_pkCar);
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFile(VeskString("rotate.ini"));
    CVeskIniSection* pkSection = spIni->GetOrAddSection("camRotation");
    pkSection->AddEntry("RotationSpeed", VeskString("-0.1"));
    pkSection->AddEntry("RelativePositionY", VeskString("-100"));
    pkSection->AddEntry("RelativePositionZ", VeskString("30"));
    spRotate->ReadSettings(pkSection);
    // The negative speed reads back as 0.1, so ReadSettings drops its sign.
    EXPECT_FLOAT_EQ(spRotate->GetRotationSpeed(), 0.1f);

    // Angles count from the time recorded here, so 22.5 s is 2.5 s at 0.1 turns per second, a
    // quarter turn, and 30 s is a whole one.
    spRotate->OnActivate(At(20.0f), m_spCamera.Get());
    EXPECT_FLOAT_EQ(spRotate->GetStartTime(), 20.0f);
    // Behind the car (+x here) at the start, then a quarter turn (clockwise seen from above), a
    // half and a whole turn.
    const struct {
        float fTime;
        SgPoint3 kOffset;
    } akRows[] = {{20.0f, SgPoint3(100.0f, 0.0f, 30.0f)},
                  {22.5f, SgPoint3(0.0f, -100.0f, 30.0f)},
                  {25.0f, SgPoint3(-100.0f, 0.0f, 30.0f)},
                  {30.0f, SgPoint3(100.0f, 0.0f, 30.0f)}};
    for (const auto& kRow : akRows) {
        spRotate->OnUpdate(At(kRow.fTime), m_spCamera.Get());
        const std::string kWhat = "at " + std::to_string(kRow.fTime);
        // Offsets are added to the car's place (50, 60, 0), e.g. (100, 60, 30) at the start.
        ExpectNear(Camera()->GetTranslate(), SgPoint3(50.0f, 60.0f, 0.0f) + kRow.kOffset, 1e-2f, kWhat);
        // Looking at the car's relative target, towards the car, without smoothing lag.
        SgPoint3 kLook = spRotate->GetDesiredTarget() - Camera()->GetTranslate();
        kLook.Unitize();
        ExpectNear(Column(Camera()->GetRotate(), 0), kLook, 1e-4f, kWhat);
    }
}

TEST_F(RaceCamerasTest, TheRotatingCameraReadsOnlyItsSevenKeys) {
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFile(VeskString("rotate.ini"));
    CVeskRCPtr<CAppCameraPropertyFollowRotate> spRotate = new CAppCameraPropertyFollowRotate(nullptr);
    // Initialising with a fresh, empty file creates the default section with every key the
    // property writes.
    spRotate->Initialize(spIni.Get());
    const CVeskIniSection* pkSection = spIni->FindSection(CAppCameraPropertyFollowRotate::DEFAULT_SECTION);
    ASSERT_NE(pkSection, nullptr);
    std::vector<std::string> kKeys;
    for (int i = 0; i < pkSection->GetEntryCount(); ++i) {
        // Entries are held as "key=value" text, so the key is everything before the first '='.
        const std::string kEntry = pkSection->GetEntry(i)->GetText();
        kKeys.push_back(kEntry.substr(0, kEntry.find('=')));
    }
    // The comparison is ordered, so the keys must come out in this order and with no extras.
    EXPECT_EQ(kKeys, (std::vector<std::string>{"RelativePositionX", "RelativePositionY", "RelativePositionZ",
                                               "RelativeTargetX", "RelativeTargetY", "RelativeTargetZ", "RotationSpeed"}));
}

namespace {

// An "IntroCamera" animation effect whose node holds the camera and target nodes.
struct IntroScene {
    // The root is the animation effect's node; the camera and target nodes hang from it as its two
    // children.
    SgPointer<SgNode> m_spRoot = MakeNode("IntroRoot");
    SgPointer<SgNode> m_spCamera = MakeNode("IntroCamera");
    SgPointer<SgNode> m_spTarget = MakeNode("IntroCamera.Target");
    // Owned by the level once added; the scene keeps a plain pointer.
    CEffectAnimationController* m_pkAnimation = nullptr;

    IntroScene(CVeskGameLevel& kLevel, const char* pcEffectName) {
        // Camera at (0, 0, 50) and target at (100, 0, 50), so a camera on this pair looks along
        // +x.
        m_spCamera->SetTranslate(SgPoint3(0.0f, 0.0f, 50.0f));
        m_spTarget->SetTranslate(SgPoint3(100.0f, 0.0f, 50.0f));
        m_spRoot->AttachChild(m_spCamera);
        m_spRoot->AttachChild(m_spTarget);
        m_pkAnimation = new CEffectAnimationController(VeskString("IntroRoot_0"), nullptr);
        m_pkAnimation->SetEffectName(VeskString(pcEffectName));
        m_pkAnimation->SetNode(m_spRoot);
        kLevel.AddObject(m_pkAnimation);
    }
};

}  // namespace

TEST_F(RaceCamerasTest, ALevelWithoutIntroAnimationsFinishesTheIntroAtOnce) {
    // An animation effect of another name is not the intro's.
    IntroScene kOther(*m_spLevel, "Flag");
    AddCar();
    SetUpDirector();
    auto* pkIntro = static_cast<CAppIntroCameraController*>(Phase("Intro"));
    // The "Flag" effect is not counted, so the phase has no intro animation at all.
    EXPECT_EQ(pkIntro->GetIntroAnimationCount(), 0);
    m_pkDirector->SelectPhase("Intro");
    Frame();
    ASSERT_EQ(m_pkDirector->GetCurrentController(), pkIntro);
    // With nothing to play, the intro is finished in its first frame yet stays the current phase.
    EXPECT_TRUE(pkIntro->IsFinished());
}

TEST_F(RaceCamerasTest, TheIntroFliesOnTheAnimationsCameraNodeAndEndsWithTheAnimation) {
    // The two names differ only in case and both are counted, so the intro's name match ignores
    // case; the first one added is animation 0.
    IntroScene kFirst(*m_spLevel, "introcamera");
    IntroScene kSecond(*m_spLevel, "IntroCamera");
    AddCar();
    SetUpDirector();
    auto* pkIntro = static_cast<CAppIntroCameraController*>(Phase("Intro"));
    ASSERT_EQ(pkIntro->GetIntroAnimationCount(), 2);
    EXPECT_EQ(pkIntro->GetIntroAnimation(0), kFirst.m_pkAnimation);
    EXPECT_TRUE(pkIntro->IsFinished());  // not active yet

    m_pkDirector->SelectPhase("Intro");
    // The first frame binds the property to the first animation's nodes and enables only that
    // effect.
    Frame();
    CAppCameraPropertyAnimation* pkProperty = pkIntro->GetCurrentProperty();
    ASSERT_NE(pkProperty, nullptr);
    EXPECT_EQ(pkProperty->GetAnimation(), kFirst.m_pkAnimation);
    EXPECT_EQ(pkProperty->GetCameraNode(), kFirst.m_spCamera.Get());
    EXPECT_EQ(pkProperty->GetTargetNode(), kFirst.m_spTarget.Get());
    EXPECT_TRUE(kFirst.m_pkAnimation->IsEffectEnabled());
    EXPECT_TRUE(kFirst.m_pkAnimation->IsActive());
    EXPECT_FALSE(kSecond.m_pkAnimation->IsEffectEnabled());
    EXPECT_FALSE(pkIntro->IsFinished());
    ExpectNear(Camera()->GetTranslate(), SgPoint3(0.0f, 0.0f, 50.0f), 1e-5f, "camera");
    ExpectNear(Column(Camera()->GetRotate(), 0), SgPoint3(1.0f, 0.0f, 0.0f), 1e-5f, "looking at the target");

    // The camera node moves with the animation.
    kFirst.m_spCamera->SetTranslate(SgPoint3(0.0f, -100.0f, 50.0f));
    Frame();
    ExpectNear(Camera()->GetTranslate(), SgPoint3(0.0f, -100.0f, 50.0f), 1e-5f, "moved camera");
    // From (0, -100, 50) the target (100, 0, 50) lies along (100, 100, 0), which unitizes to (√½,
    // √½, 0).
    ExpectNear(Column(Camera()->GetRotate(), 0), SgPoint3(std::sqrt(0.5f), std::sqrt(0.5f), 0.0f), 1e-5f, "turned");

    // Setting the ended state finishes the phase without a further frame; switching to Race then
    // disables and deactivates the effect and drops the property.
    kFirst.m_pkAnimation->SetAnimationState(CEffectAnimationController::STATE_ENDED);
    EXPECT_TRUE(pkIntro->IsFinished());
    m_pkDirector->SelectPhase("Race");
    Frame();
    EXPECT_FALSE(kFirst.m_pkAnimation->IsEffectEnabled());
    EXPECT_FALSE(kFirst.m_pkAnimation->IsActive());
    EXPECT_EQ(pkIntro->GetCurrentProperty(), nullptr);
}

namespace {

// The line-up phase built as the race builds it, with its "Animation" property, run by hand.
class LineUpTest : public RaceCamerasTest {
protected:
    void SetUp() override {
        RaceCamerasTest::SetUp();
        // The car stands at (100, 100, 0), the point the camera must keep looking at.
        AddCar(SgPoint3(100.0f, 100.0f, 0.0f));
        m_spController->AddProperty(m_spProperty.Get(), 1, 2);
        // Initialize runs after the property is added and before the vehicle is set, the order the
        // race uses.
        m_spController->Initialize();
        m_spController->SetVehicle(m_pkCar);
    }
    void TearDown() override {
        // The controller and property go before the base tear-down, while the level and car they
        // point to still exist.
        m_spController.Release();
        m_spProperty.Release();
        RaceCamerasTest::TearDown();
    }
    // A path whose node moves from (0, -50, 10) at 0 s to (50, 0, 10) at 2 s, loaded from a scene
    // file, turned a quarter about z.
    CVeskGameObjectIntroCameraAnimation* AddPath() {
        SgPointer<SgNode> spNode = MakeNode("LineUp");
        SgLinPosKey* pkKeys = SgMakeKeyArray<SgLinPosKey>(2);
        pkKeys[0].m_kPoint = SgPoint3(0.0f, -50.0f, 10.0f);
        // Key 0 keeps its default time, so the path runs from 0 s to 2 s.
        pkKeys[1].m_fTime = 2.0f;
        pkKeys[1].m_kPoint = SgPoint3(50.0f, 0.0f, 10.0f);
        SgPointer<SgKeyframeData> spData = new SgKeyframeData;
        spData->ReplacePosKeys(pkKeys, 2, SG_KEY_LINEAR);
        SgPointer<SgKeyframeController> spKeys = new SgKeyframeController;
        spKeys->SetKeyframeData(spData);
        spKeys->ComputeKeyRange();
        spKeys->SetTarget(spNode);
        // The node used from here on is the copy loaded back from the scene file; the quarter turn
        // is set on that copy, not on the node built above.
        m_spPath = ThroughSceneFile(spNode);
        SgMatrix3 kQuarter;
        // A quarter turn about z, in radians.
        kQuarter.MakeZRotation(1.5707964f);
        m_spPath->SetRotate(kQuarter);
        m_spRoot->AttachChild(m_spPath);
        auto* pkPath = new CVeskGameObjectIntroCameraAnimation(VeskString("LineUp_0"), nullptr);
        m_spLevel->AddObject(pkPath);
        // The level owns the path object; Setup hands it the loaded node.
        pkPath->Setup(m_spPath);
        return pkPath;
    }
    // The path's frame, then the phase's.
    void Step(CVeskGameObjectIntroCameraAnimation* pkPath) {
        // Half-second steps; the path is updated before the phase, so the phase reads the node's
        // new place in the same step.
        m_fTime += 0.5f;
        const CVeskGameFrameInfo kInfo = At(m_fTime, 0.5f);
        if (pkPath) pkPath->Update(kInfo);
        m_spController->Update(kInfo, m_spCamera.Get());
    }
    // Where the camera stands for the path node's place: the offset turned back by the node's
    // rotation, from the car.
    SgPoint3 Expected() const {
        // At 1.5 s the node stands at (37.5, -12.5, 10); turned back a quarter about z that is
        // (-12.5, -37.5, 10), and adding the car gives (87.5, 62.5, 10).
        return m_spPath->GetRotate().Inverse().TransposeTimes(m_spPath->GetTranslate()) + SgPoint3(100.0f, 100.0f, 0.0f);
    }

    CVeskRCPtr<CAppLineUpCameraController> m_spController = new CAppLineUpCameraController;
    CVeskRCPtr<CAppCameraPropertyLineUpAnimation> m_spProperty = new CAppCameraPropertyLineUpAnimation;
    SgPointer<SgNode> m_spPath;
};

}  // namespace

TEST_F(LineUpTest, TheCameraFollowsThePathRoundTheCarFreezesWhereItEndsAndThenFinishes) {
    CVeskGameObjectIntroCameraAnimation* pkPath = AddPath();
    // Built outside the director, the phase is pointed at the level's path by hand.
    m_spController->FindLineUpAnimation(m_spLevel.Get());
    ASSERT_EQ(m_spController->GetLineUpAnimation(), pkPath);
    m_spController->Activate(At(0.0f), m_spCamera.Get());
    // Activation starts the path and gives the property the phase's vehicle.
    EXPECT_TRUE(pkPath->IsStarted());
    EXPECT_EQ(m_spProperty->GetVehicle(), m_pkCar);
    std::vector<SgPoint3> kPlaces;
    // Bounded at ten steps so a phase that never finishes cannot hang the test.
    for (int i = 0; i < 10 && !m_spController->IsFinished(); ++i) {
        Step(pkPath);
        // The frame that finishes the phase is not checked, since it moves nothing.
        if (m_spController->IsFinished()) break;
        ExpectNear(Camera()->GetTranslate(), Expected(), 1e-3f, "step " + std::to_string(i));
        SgPoint3 kLook = SgPoint3(100.0f, 100.0f, 0.0f) - Camera()->GetTranslate();
        kLook.Unitize();
        ExpectNear(Column(Camera()->GetRotate(), 0), kLook, 1e-5f, "looking at the car");
        kPlaces.push_back(Camera()->GetTranslate());
    }
    EXPECT_TRUE(m_spController->IsFinished());
    EXPECT_TRUE(m_spProperty->HasAnimationEnded());
    // The fourth half-second step brings the path to its end at 2 s: that frame moves nothing, so
    // the camera stays where the path stood at 1.5 s, (37.5, -12.5, 10) turned back a quarter.
    ASSERT_EQ(kPlaces.size(), 3u);
    ExpectNear(kPlaces.back(), SgPoint3(87.5f, 62.5f, 10.0f), 1e-3f, "last frame");
    Step(pkPath);
    // Zero tolerance: a step after the end leaves the camera exactly where it stood.
    ExpectNear(Camera()->GetTranslate(), kPlaces.back(), 0.0f, "frozen");

    // The path plays once per race: a second activation finds none and waits for a skip.
    m_spController->Deactivate(At(m_fTime), m_spCamera.Get());
    // Deactivation clears the path from both the phase and its property.
    EXPECT_EQ(m_spController->GetLineUpAnimation(), nullptr);
    EXPECT_EQ(m_spProperty->GetAnimation(), nullptr);
    m_spController->Activate(At(m_fTime), m_spCamera.Get());
    // With no path left, the phase stays unfinished until something skips it.
    EXPECT_FALSE(m_spController->IsFinished());
}

TEST_F(LineUpTest, WithoutAPathThePhaseNeverFinishesAndLeavesTheCameraAlone) {
    m_spController->FindLineUpAnimation(m_spLevel.Get());
    ASSERT_EQ(m_spController->GetLineUpAnimation(), nullptr);
    // An arbitrary place and turn are set first, so any write by the phase would show.
    Camera()->SetTranslate(SgPoint3(1.0f, 2.0f, 3.0f));
    SgMatrix3 kTurned;
    kTurned.MakeZRotation(0.5f);
    Camera()->SetRotate(kTurned);
    m_spController->Activate(At(0.0f), m_spCamera.Get());
    // Twenty half-second steps, ten seconds in all, well past the two seconds a path would take.
    for (int i = 0; i < 20; ++i) Step(nullptr);
    EXPECT_FALSE(m_spController->IsFinished());
    EXPECT_EQ(Camera()->GetTranslate(), SgPoint3(1.0f, 2.0f, 3.0f));
    // Exact comparisons: the camera is never written without a path.
    EXPECT_EQ(Camera()->GetRotate(), kTurned);
}

TEST_F(RaceCamerasTest, TheRaceFindsTheLevelsFirstPathForTheLineUpWithThePlayersCar) {
    auto* pkFirst = new CVeskGameObjectIntroCameraAnimation(VeskString("Path_0"), nullptr);
    m_spLevel->AddObject(pkFirst);
    // Two paths are added before the car and the director; the director picks the first added,
    // Path_0.
    m_spLevel->AddObject(new CVeskGameObjectIntroCameraAnimation(VeskString("Path_1"), nullptr));
    AddCar();
    SetUpDirector();
    auto* pkLineUp = static_cast<CAppLineUpCameraController*>(Phase("Line up"));
    EXPECT_EQ(pkLineUp->GetLineUpAnimation(), pkFirst);
    // The line-up phase is given the same car the director was set up with.
    EXPECT_EQ(pkLineUp->GetVehicle(), m_pkCar);
}

TEST(RaceMirror, TheVehiclePhasesSwitchTheMirrorByTheRunsModesAndEveryDeactivationClearsIt) {
    struct Row {
        const char* pcName;
        int iPlayerMode;
        int iPlayMode;
        bool bShownBefore;
        bool bShown;
    };
    // Player mode 0 with play mode 0 or 3 shows the mirror; play modes 1 and 2 leave it as it was,
    // shown or hidden; player mode 1 hides it even if it was shown.
    const Row akRows[] = {
        {"one player racing", 0, 0, false, true},
        {"one player against the police", 0, 3, false, true},
        {"time trial", 0, 1, false, false},
        {"duel", 0, 2, false, false},
        {"time trial leaves it as it was", 0, 1, true, true},
        {"two players racing", 1, 0, true, false},
        {"two players against the police", 1, 3, true, false},
    };
    // Run as a plain test without the fixture, so the run settings are written directly and put
    // back at the end.
    CGameRunSettings& kRun = RunSettings();
    for (const Row& kRow : akRows) {
        kRun.m_iPlayerMode = kRow.iPlayerMode;
        kRun.m_iPlayMode = kRow.iPlayMode;
        // A fresh property and phase for each row, so no mirror state carries from one row into
        // the next.
        CVeskRCPtr<CVeskCameraPropertyStaticVisibilityManager> spViz =
            new CVeskCameraPropertyStaticVisibilityManager(nullptr, nullptr);
        CVeskRCPtr<CAppVehicleCameraController> spRace = new CAppVehicleCameraController(VeskString("Race"));
        spRace->AddProperty(spViz.Get(), 0, 2);
        spRace->Initialize();
        // Setting the mirror before activation shows whether activation overwrites it or leaves
        // it.
        spViz->SetMirrorShown(kRow.bShownBefore);
        // Default frame info and a null camera are enough for the mirror switch.
        const CVeskGameFrameInfo kInfo;
        spRace->Activate(kInfo, nullptr);
        EXPECT_EQ(spViz->IsMirrorShown(), kRow.bShown) << kRow.pcName;
        spRace->Deactivate(kInfo, nullptr);
        // Deactivation clears the mirror whatever the modes were.
        EXPECT_FALSE(spViz->IsMirrorShown()) << kRow.pcName;
    }
    // Restores one-player racing so later tests start from the default modes.
    kRun.m_iPlayerMode = 0;
    kRun.m_iPlayMode = 0;
}

}  // namespace CAppRaceCamerasTestFile
