// The detail-level update state: its settings file, the level chosen from the camera distance
// and zoom, the part groups hidden below their level (lamps kept at night), the level chosen once
// per camera and frame, the per-camera work run at most once a frame, and the surface probes at
// the rear wheels.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/CVehicleUpdateState.h"
#include "game/vehicles/CVehicleUpdateStateSettings.h"
#include "game/vehicles/graphics/CAnimatableVehiclePartManager.h"
#include "game/vehicles/graphics/CGraphicalDriver.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CTimeOfDaySettings.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/support/TempDir.h"

namespace CVehicleUpdateStateTestFile {

namespace {

// Counts the per-camera steps that ran; the real work of those the tests do not look into is
// left out.
class SpyState : public CVehicleUpdateState {
public:
    using CVehicleUpdateState::CVehicleUpdateState;

    std::map<std::string, int> m_kCounts;
    std::vector<int> m_kSkidModes;
    // The value UpdateSkidMarks returns; the test that sets it to 2 then expects
    // GetSkidWheelCount() to read 2.
    int m_iSkidResult = 0;

protected:
    // Each override only counts its call, so a test can read how often each step ran; looking up a
    // step that never ran through operator[] adds it with a count of 0.
    void UpdateNode() override { ++m_kCounts["node"]; }
    void PlaceWheels(const CVeskGameFrameInfo&) override { ++m_kCounts["wheels"]; }
    void UpdateLighting(const CVeskGameFrameInfo&) override { ++m_kCounts["lighting"]; }
    // Records the mode argument of every call in order, so a test can see what the state passed at
    // each detail level, and hands back m_iSkidResult.
    int UpdateSkidMarks(const CVeskGameFrameInfo&, int iMode) override {
        ++m_kCounts["skid"];
        m_kSkidModes.push_back(iMode);
        return m_iSkidResult;
    }
    void UpdateLights() override { ++m_kCounts["lights"]; }
    void UpdateDriver(const CVeskGameFrameInfo&) override { ++m_kCounts["driver"]; }
    void RenderDriver(const CVeskGameFrameInfo&, SgCamera*, bool) override { ++m_kCounts["driver render"]; }
    void UpdateEffectHull(const CVeskGameFrameInfo&) override { ++m_kCounts["hull"]; }
    // Counts the call and still runs the base step, so the part advance really happens alongside
    // the count.
    void AdvanceParts() override {
        ++m_kCounts["parts"];
        CVehicleUpdateState::AdvanceParts();
    }
    void UpdateShadows(const CVeskGameFrameInfo&) override { ++m_kCounts["shadows"]; }
    // Counts the call and still runs the base probes, so the rear-wheel surface flags that the
    // probe test checks are really set.
    void ProbeSurfaces() override {
        ++m_kCounts["probes"];
        CVehicleUpdateState::ProbeSurfaces();
    }
};

// Answers every surface query with one kind at a set distance below the point; without a kind
// it gives the base's answer.
class SurfaceVizMgr : public TestVizMgr {
public:
    explicit SurfaceVizMgr(TestLog& kLog) : TestVizMgr("surface", kLog) {}
    // With a kind set, only pkHit and pucKind are written; pkNormal is left as the caller passed
    // it.
    bool QuerySurface(const SgPoint3& kPoint, SgPoint3* pkHit, unsigned char* pucKind, SgPoint3* pkNormal,
                      CVeskGameObject* pkObject) override {
        // Every query is counted, those handed to the base included, so the "no hit" case still
        // shows two queries.
        ++m_iQueries;
        // A negative kind means no kind: the level manager's own answer is used, which the probe
        // test expects to read as tarmac.
        if (m_iKind < 0) return CVeskGameLevelVizMgr::QuerySurface(kPoint, pkHit, pucKind, pkNormal, pkObject);
        *pkHit = kPoint - SgPoint3(0, 0, m_fDepth);
        *pucKind = static_cast<unsigned char>(m_iKind);
        // The hit lies m_fDepth straight below the point; with depth 201 the hit is 201 under the
        // wheel, which the probe test treats as a far hit.
        return true;
    }
    // The surface kind to report, or negative to fall back to the base.
    int m_iKind = -1;
    // How far below the queried point the hit is placed.
    float m_fDepth = 1.0f;
    // The number of queries since the test last reset it.
    int m_iQueries = 0;
};

// Makes a node with the given name and, when pcIni is given, attaches that text to it as string
// extra data.
SgPointer<SgNode> Named(const char* pcName, const char* pcIni = nullptr) {
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetName(pcName);
    if (pcIni) spNode->AddExtraData(new SgStringExtraData(pcIni));
    return spNode;
}

// The camera sits on the y axis at fDistance from the origin, where the car is, so the distance
// the state measures is exactly fDistance. The zoom goes to SetLODAdjust, and one update puts the
// translation in place before the camera is used.
SgPointer<SgCamera> CameraAt(float fDistance, float fZoom = 1.0f) {
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetTranslate(SgPoint3(0, fDistance, 0));
    spCamera->SetLODAdjust(fZoom);
    spCamera->Update(0.0f);
    return spCamera;
}

// A car at the origin with a graphical part whose model holds a few part groups and the four
// wheels, in a level with a visibility manager that answers surface queries.
class UpdateStateTest : public GameIniDiskTest {
protected:
    // Builds the four part groups the detail tests look up by name, then the four wheels under the
    // same model.
    void SetUp() override {
        GameIniDiskTest::SetUp();
        m_spModel->AttachChild(Named("Windows"));
        m_spModel->AttachChild(Named("chrome STUFF"));
        m_spModel->AttachChild(Named("L headlights"));
        m_spModel->AttachChild(Named("textured stuff"));
        const char* const kWheels[4] = {"wheel left front", "wheel right front", "wheel left rear", "wheel right rear"};
        for (int i = 0; i < 4; ++i) {
            SgPointer<SgNode> spWheel = Named(kWheels[i]);
            // Odd i gives the right side (x = 5), and i below 2 gives the front (y = 8). For
            // example, i = 2, "wheel left rear", sits at (-5, -8, 0).
            spWheel->SetTranslate(SgPoint3(i % 2 ? 5.0f : -5.0f, i < 2 ? 8.0f : -8.0f, 0.0f));
            m_spModel->AttachChild(spWheel);
            CGraphicalWheel kWheel;
            // Each wheel is bound to its node and pushed onto the graphical part's list in the
            // order left front, right front, left rear, right rear.
            kWheel.Init(spWheel, false);
            m_pkGraphics->GetWheels().push_back(kWheel);
        }
        // The graphical part has no root of its own here: the groups are found under the car's node.
        m_spNode->AttachChild(m_spModel);
        // The node is updated before the driver and the part manager are built on the model.
        m_spNode->Update(0.0f);
        m_pkGraphics->SetDriver(new CGraphicalDriver(m_spModel, "Bip01", "Steer"));
        m_pkGraphics->SetPartManager(new CAnimatableVehiclePartManager(m_spModel));
    }
    // The state is released first because it was built on the car. A car added to a level is not
    // deleted here, and the level pointer is dropped only after the graphical part is deleted.
    void TearDown() override {
        m_spState = nullptr;
        if (m_pkCar && !m_pkCar->GetLevel()) delete m_pkCar;
        delete m_pkGraphics;
        m_spLevel = nullptr;
        GameIniDiskTest::TearDown();
    }
    // The car, in the level when one is given, with its graphical part and a spying state.
    SpyState& Car(CVeskGameLevel* pkLevel) {
        // The node is set and updated before the graphical part is attached, as in the night test,
        // which builds its car the same way.
        m_pkCar = new CVehicle("car", nullptr);
        m_pkCar->SetNode(m_spNode, CVeskGameObject::VIZ_NONE);
        m_spNode->Update(0.0f);
        m_pkCar->SetGraphicalPart(m_pkGraphics, nullptr);
        if (pkLevel) pkLevel->AddObject(m_pkCar);
        CVeskGameObjectDescription kContext;
        kContext.m_pkLevel = pkLevel;
        // The state takes the car and a description whose level is null when no level is given;
        // m_spState keeps it alive for the test.
        m_spState = new SpyState(m_pkCar, kContext);
        return *m_spState.Get();
    }
    // Each call starts a new frame at fTime with a fixed 0.02 step; the frame tests advance time
    // by that step.
    void Frame(float fTime) {
        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = fTime;
        kInfo.m_fFrameStep = 0.02f;
        m_spState->SetFrameTimes(kInfo);
    }
    // Reads the app-culled flag of the model's child found by that name.
    bool Culled(const char* pcName) const { return m_spModel->GetObjectByName(pcName)->GetAppCulled(); }

    // The car's own node, with the model attached as its child in SetUp.
    SgPointer<SgNode> m_spNode = new SgNode;
    SgPointer<SgNode> m_spModel = Named("TestCar");
    CVehicle* m_pkCar = nullptr;
    // Owned by the fixture and deleted in TearDown.
    CVeskGameObjectGraphicalVehicle* m_pkGraphics = new CVeskGameObjectGraphicalVehicle("graphics", nullptr);
    CVeskRCPtr<SpyState> m_spState;
    CVeskRCPtr<CVeskGameLevel> m_spLevel;
};

}  // namespace

// With no settings file present, Get() writes the defaults under the user folder with two decimals
// and CRLF line ends. It keeps the distances squared, so Low = 125 becomes 15625. Level names map
// off 0, min 1, low 2, medium 3, high 4, max 5, so Shadow=low reads 2 and Lighting=medium reads 3.
TEST_F(UpdateStateTest, TheSettingsFileGainsItsDefaultsWithTwoDecimals) {
    const CVehicleUpdateStateSettings& kSettings = CVehicleUpdateStateSettings::Get();
    EXPECT_FLOAT_EQ(kSettings.m_fLowSquared, 125.0f * 125.0f);
    EXPECT_FLOAT_EQ(kSettings.m_fMaxSquared, 600.0f * 600.0f);
    EXPECT_EQ(kSettings.m_iShadow, 2);
    EXPECT_EQ(kSettings.m_iLighting, 3);
    const std::string kSaved = ReadWholeFile(user + "/data/vehicle/UpdateStateSettings.ini");
    EXPECT_NE(kSaved.find("[distances]\r\nMin=0.00\r\nLow=125.00\r\nMedium=300.00\r\nHigh=450.00\r\nMax=600.00\r\n"),
              std::string::npos)
        << kSaved;
    EXPECT_NE(kSaved.find("[switches]\r\nLighting=medium\r\nSkidMarkNew=medium\r\nSkidMarkExisting=medium\r\n"
                          "Shadow=low\r\nEffects=low\r\nDriver=low\r\nUpdateLights=medium\r\nUpdateWheels=low\r\n"
                          "UpdateDriver=low\r\n"),
              std::string::npos)
        << kSaved;
    // Read once: a changed file is not seen again.
    EXPECT_EQ(&CVehicleUpdateStateSettings::Get(), &kSettings);
}

// The file goes in the game folder, and the restart with "file:" added lets Get() read it afresh.
// Max=500 gives 250000, while Low, being absent, keeps its default of 125 squared. A switch is the
// lowest level at which its step runs, so "off", which names no level, reads 0 and allows every
// level.
TEST_F(UpdateStateTest, SwitchNamesMapIgnoringCaseAndAnyOtherTextIsAlwaysOn) {
    Put(game + "/data/vehicle/UpdateStateSettings.ini",
        "[distances]\r\nMin=50\r\nMax=500\r\n[switches]\r\nShadow=Max\r\nEffects=off\r\nDriver=HIGH\r\nLighting=min\r\n");
    Restart();
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    const CVehicleUpdateStateSettings& kSettings = CVehicleUpdateStateSettings::Get();
    EXPECT_EQ(kSettings.m_iShadow, 5);
    EXPECT_EQ(kSettings.m_iEffects, 0);
    EXPECT_EQ(kSettings.m_iDriver, 4);
    EXPECT_EQ(kSettings.m_iLighting, 1);
    EXPECT_FLOAT_EQ(kSettings.m_fMaxSquared, 250000.0f);
    EXPECT_FLOAT_EQ(kSettings.m_fLowSquared, 125.0f * 125.0f);
}

// The squared distance, divided by the zoom squared, is checked against the squared bounds: below
// 125 gives level 5, up to 300 gives 4, up to 450 gives 3, up to 600 gives 2, and 600 or more
// gives 1. For example, 1000 at zoom 2 gives 1000² / 4 = 500², which is level 2.
TEST_F(UpdateStateTest, TheLevelFollowsTheDistanceLessTheRadiusScaledByAZoomInRange) {
    SpyState& kState = Car(nullptr);
    struct Case {
        float fDistance;
        float fRadius;
        float fZoom;
        int iLevel;
    };
    for (const Case& k : {Case{124, 0, 1, 5}, Case{125, 0, 1, 4}, Case{300, 0, 1, 3}, Case{450, 0, 1, 2},
                          Case{599, 0, 1, 2}, Case{600, 0, 1, 1},
                          // The bound's radius comes off the squared distance: 130² - 50² = 120².
                          Case{130, 50, 1, 5},
                          // A zoom outside (0.05, 5) is ignored; 2 divides the squared distance by 4.
                          Case{124, 0, 10, 5}, Case{600, 0, 10, 1}, Case{1000, 0, 2, 2}, Case{240, 0, 2, 5},
                          Case{600, 0, 0.05f, 1}}) {
        SCOPED_TRACE(testing::Message() << k.fDistance << " r " << k.fRadius << " zoom " << k.fZoom);
        // The bound is centred on the car, with the radius of the case.
        m_spNode->SetWorldBound(SgBound(SgPoint3(0, 0, 0), k.fRadius));
        EXPECT_EQ(kState.ChooseDetailLevel(CameraAt(k.fDistance, k.fZoom)), k.iLevel);
    }
}

TEST_F(UpdateStateTest, PartGroupsAreHiddenBelowTheirLevelAndTheLampsStayAtNight) {
    for (const bool bNight : {false, true}) {
        SCOPED_TRACE(bNight ? "night" : "day");
        CVeskRCPtr<CRaceGameLevel> spRace = new CRaceGameLevel(nullptr);
        CVeskRCPtr<CVeskIniFile> spTrack =
            new CVeskIniFakeFile("track.ini", bNight ? "[TimeOfDay]\r\nNightTime=1\r\n" : "[TimeOfDay]\r\nNightTime=0\r\n");
        spRace->GetTimeOfDaySettings()->Load(spTrack->FindSection("TimeOfDay"));
        CVeskGameObjectDescription kContext;
        kContext.m_pkLevel = spRace.Get();
        m_pkCar = new CVehicle("car", nullptr);
        m_pkCar->SetNode(m_spNode, CVeskGameObject::VIZ_NONE);
        m_pkCar->SetGraphicalPart(m_pkGraphics, nullptr);
        CVeskRCPtr<CVehicleUpdateState> spState = new CVehicleUpdateState(m_pkCar, kContext);
        // The state keeps two fewer node cullings at night than by day.
        EXPECT_EQ(spState->GetNodeCullingCount(), bNight ? 13 : 15);
        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = 1.0f;
        spState->SetFrameTimes(kInfo);

        // At 700, beyond the 600 bound, the level is 1, so the groups are hidden while the wheel
        // stays shown; the headlights are hidden only by day.
        spState->UpdateDetail(CameraAt(700));
        EXPECT_EQ(spState->GetDetailLevel(), 1);
        EXPECT_TRUE(Culled("Windows"));
        EXPECT_TRUE(Culled("chrome STUFF"));
        EXPECT_TRUE(Culled("textured stuff"));
        EXPECT_FALSE(Culled("wheel left front"));
        EXPECT_EQ(Culled("L headlights"), !bNight);

        // A new frame time lets the next camera at 400, between 300 and 450, choose level 3 and
        // show the groups again.
        kInfo.m_fTime = 2.0f;
        spState->SetFrameTimes(kInfo);
        spState->UpdateDetail(CameraAt(400));
        EXPECT_EQ(spState->GetDetailLevel(), 3);
        EXPECT_FALSE(Culled("Windows"));
        EXPECT_FALSE(Culled("textured stuff"));
        EXPECT_FALSE(Culled("L headlights"));
        // The state goes before its car; the car is in no level, so it is deleted here and the
        // pointer is cleared so TearDown does not delete it again.
        spState = nullptr;
        delete m_pkCar;
        m_pkCar = nullptr;
    }
}

TEST_F(UpdateStateTest, EachCameraChoosesTheLevelOnceAFrame) {
    SpyState& kState = Car(nullptr);
    const SgPointer<SgCamera> spNear = CameraAt(10);
    const SgPointer<SgCamera> spFar = CameraAt(700);
    // No frame yet: nothing happens.
    kState.UpdateDetail(spNear);
    EXPECT_EQ(kState.GetChoiceCount(), 0);
    EXPECT_TRUE(kState.m_kCounts.empty());

    Frame(1.0f);
    kState.UpdateDetail(spNear);
    // The second call with the same camera in the same frame keeps the first choice.
    kState.UpdateDetail(spNear);
    EXPECT_EQ(kState.GetChoiceCount(), 1);
    EXPECT_EQ(kState.GetDetailLevel(), 5);
    // Another camera in the same frame chooses again.
    kState.UpdateDetail(spFar);
    EXPECT_EQ(kState.GetChoiceCount(), 2);
    EXPECT_EQ(kState.GetDetailLevel(), 1);
    kState.UpdateDetail(spFar);
    EXPECT_EQ(kState.GetChoiceCount(), 2);
    // A new frame time lets the same camera choose again.
    Frame(1.02f);
    kState.UpdateDetail(spFar);
    EXPECT_EQ(kState.GetChoiceCount(), 3);
}

TEST_F(UpdateStateTest, EveryPerCameraStepRunsAtMostOnceAFrameHoweverManyCamerasCull) {
    // A level whose manager answers surface queries, so the probes have something to ask.
    m_spLevel = new CVeskGameLevel(false, nullptr);
    TestLog kLog;
    m_spLevel->SetVizMgr(new SurfaceVizMgr(kLog), nullptr);
    SpyState& kState = Car(m_spLevel.Get());
    kState.m_iSkidResult = 2;
    const SgPointer<SgCamera> spNear = CameraAt(10);
    const SgPointer<SgCamera> spOther = CameraAt(20);
    // Three frames at 1.00, 1.02 and 1.04, each culled twice by both cameras.
    for (int iFrame = 0; iFrame < 3; ++iFrame) {
        Frame(1.0f + 0.02f * static_cast<float>(iFrame));
        for (int k = 0; k < 2; ++k) {
            kState.UpdateDetail(spNear);
            kState.UpdateDetail(spOther);
        }
    }
    // Four cullings a frame for three frames: the node update and the driver's drawing are per
    // camera; every other step once a frame.
    EXPECT_EQ(kState.m_kCounts["node"], 12);
    EXPECT_EQ(kState.m_kCounts["driver render"], 12);
    for (const char* pcStep : {"wheels", "lighting", "skid", "lights", "driver", "hull", "parts", "shadows", "probes"})
        EXPECT_EQ(kState.m_kCounts[pcStep], 3) << pcStep;
    // Near, every skid call got mode 2, and the returned 2 is what the skid wheel count reads.
    EXPECT_EQ(kState.m_kSkidModes, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(kState.GetSkidWheelCount(), 2);
    EXPECT_EQ(kState.GetEffectsState(), 1);
    EXPECT_EQ(kState.GetShadowsState(), 1);

    // Far away: no wheels, lamps, driver or new skid marks; the laid marks go on only while their
    // level allows (medium), so here they end; the lighting ran before and stays off now.
    kState.m_kCounts.clear();
    kState.m_iSkidResult = 1;
    const SgPointer<SgCamera> spFar = CameraAt(700);
    // Two far frames at level 1, below every switch except the laid skid marks' pass that ends
    // them.
    Frame(2.0f);
    kState.UpdateDetail(spFar);
    Frame(2.02f);
    kState.UpdateDetail(spFar);
    for (const char* pcStep : {"wheels", "lighting", "lights", "driver", "driver render", "shadows"})
        EXPECT_EQ(kState.m_kCounts[pcStep], 0) << pcStep;
    // The skid step is still called in each far frame, now with mode 0.
    EXPECT_EQ(kState.m_kSkidModes, (std::vector<int>{2, 2, 2, 0, 0}));
    EXPECT_EQ(kState.GetShadowsState(), 0);
    EXPECT_EQ(kState.GetNewSkidMarksState(), 0);
}

// At 700 the first level is 1, under the lighting switch of 3, yet the lighting still runs in the
// first frame; the next two frames skip it.
TEST_F(UpdateStateTest, TheLightingRunsOnceEvenWhenTheFirstLevelHasItOff) {
    SpyState& kState = Car(nullptr);
    const SgPointer<SgCamera> spFar = CameraAt(700);
    for (float fTime : {1.0f, 1.02f, 1.04f}) {
        Frame(fTime);
        kState.UpdateDetail(spFar);
    }
    EXPECT_EQ(kState.m_kCounts["lighting"], 1);
    EXPECT_EQ(kState.GetLightingState(), 0);
}

// The probe results are read per rear wheel through the graphical part's surface flags.
TEST_F(UpdateStateTest, TheRearWheelsProbeTheSurfaceAndAFarHitCountsAsTarmac) {
    m_spLevel = new CVeskGameLevel(false, nullptr);
    TestLog kLog;
    auto* pkViz = new SurfaceVizMgr(kLog);
    m_spLevel->SetVizMgr(pkViz, nullptr);
    SpyState& kState = Car(m_spLevel.Get());
    const SgPointer<SgCamera> spNear = CameraAt(10);
    struct Case {
        const char* pcName;
        int iKind;
        float fDepth;
        bool bWater, bGrass, bDust, bTarmac;
    };
    float fTime = 1.0f;
    // Kind 1 is water, 3 is grass and 4 is dust, while 0 and 7 read as tarmac. Water 199 below
    // still counts as water, but 201 below counts as tarmac.
    for (const Case& k : {Case{"water", 1, 1, true, false, false, false}, Case{"grass", 3, 1, false, true, false, false},
                          Case{"dust", 4, 1, false, false, true, false}, Case{"kind 0", 0, 1, false, false, false, true},
                          Case{"other kind", 7, 1, false, false, false, true},
                          Case{"water 201 below", 1, 201, false, false, false, true},
                          Case{"water 199 below", 1, 199, true, false, false, false},
                          Case{"no hit", -1, 0, false, false, false, true}}) {
        SCOPED_TRACE(k.pcName);
        pkViz->m_iKind = k.iKind;
        pkViz->m_fDepth = k.fDepth;
        // The count is reset for each case; one query per rear wheel gives 2.
        pkViz->m_iQueries = 0;
        // A new frame for each case, since the probes run at most once a frame.
        Frame(fTime += 0.02f);
        kState.UpdateDetail(spNear);
        EXPECT_EQ(pkViz->m_iQueries, 2);
        for (int w : {LEFT_REAR, RIGHT_REAR}) {
            EXPECT_EQ(m_pkGraphics->IsInWater(w), k.bWater) << w;
            EXPECT_EQ(m_pkGraphics->IsOnGrass(w), k.bGrass) << w;
            EXPECT_EQ(m_pkGraphics->IsOnDust(w), k.bDust) << w;
            EXPECT_EQ(m_pkGraphics->IsOnTarmac(w), k.bTarmac) << w;
        }
        // The front wheels are never probed.
        EXPECT_FALSE(m_pkGraphics->IsInWater(LEFT_FRONT) || m_pkGraphics->IsOnTarmac(RIGHT_FRONT));
    }
    // The same answer again changes nothing, so the surface effects have nothing to redo.
    m_pkGraphics->UpdateSurfaceEffects();
    Frame(fTime += 0.02f);
    kState.UpdateDetail(spNear);
    EXPECT_FALSE(m_pkGraphics->IsSurfaceStateChanged());
    // Without "SurfaceDetection" nothing is asked.
    GetVehicleGlobalOptions().m_bSurfaceDetection = false;
    pkViz->m_iQueries = 0;
    Frame(fTime += 0.02f);
    kState.UpdateDetail(spNear);
    EXPECT_EQ(pkViz->m_iQueries, 0);
}

}  // namespace CVehicleUpdateStateTestFile
