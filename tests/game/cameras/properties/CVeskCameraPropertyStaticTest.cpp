// The sky-box, sun-corona and visibility properties on the generated demo track: the director's
// sky box follows the camera, the level is culled and drawn only through the visibility property,
// and the props it shows are seen by the level after the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "game/cameras/CAppCinematicDirector.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CGameRunSettings.h"
#include "game/objects/CVeskGameLevelStateCreateObjects.h"
#include "game/objects/CVeskGameObjectWithPhysicsType.h"
#include "game/props/CAppGameObjectDedicated.h"
#include "game/props/CAppGameObjectDedicatedType.h"
#include "game/props/CAppTriggerInformant.h"
#include "game/track/CVeskRaceChunkDelimiterType.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CVeskGameObjectSkyBox.h"
#include "game/world/CVeskGameObjectSkyBoxType.h"
#include "shell/CVeskSgScene.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/cameras/CameraTestKinds.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace {

// Writes the generated demo track into the test's game root: scene, sky, track ini and material
// ini. It then loads a race level from it, with a camera that renders into a recording renderer.
class DemoTrackCameraTest : public GameSceneFileTest {
protected:
    // The directories are created before the files are written into them. The default ini file
    // system is destroyed before the ini files exist and again in TearDown.
    void SetUp() override {
        GameSceneFileTest::SetUp();
        CVeskIniFileSystem::DestroyDefault();
        CAppDataManager::Get().GetRunSettings()->m_byDemoRun = 0;
        std::filesystem::create_directories(m_kRoots.Game() + "/data/tracks/demo");
        std::filesystem::create_directories(m_kRoots.Game() + "/data/ini");
        WriteSceneFile(m_kRoots, PelvorDemoData::kTrackScenePath, {PelvorDemoData::BuildDemoTrackScene()});
        WriteVrf(PelvorDemoData::kSkySceneName, {PelvorDemoData::BuildDemoSkyScene()});
        std::ofstream(m_kRoots.Game() + "/" + PelvorDemoData::kTrackIniPath) << PelvorDemoData::DemoTrackIniText();
        std::ofstream(m_kRoots.Game() + "/" + PelvorDemoData::kMaterialIniPath) << PelvorDemoData::DemoMaterialIniText();
        m_spCamera = new CVeskSgCamera(new SgCamera, false);
    }
    // Detaches the viz manager from the race, if there is one, before the race is released. The
    // base TearDown runs last.
    void TearDown() override {
        if (m_spRace.IsValid()) m_spRace->SetVizMgr(nullptr, nullptr);
        m_spRace.Release();
        m_spCamera.Release();
        m_spRenderer = nullptr;
        CVeskIniFileSystem::DestroyDefault();
        GameSceneFileTest::TearDown();
    }

    // Starts from the base frame info and swaps in the race level, the test clock and the given
    // step.
    CVeskGameFrameInfo RaceInfo(float fStep = 0.0f) {
        CVeskGameFrameInfo kInfo = Info();
        kInfo.m_pkLevel = m_spRace.Get();
        kInfo.m_fTime = m_fTime;
        kInfo.m_fFrameStep = fStep;
        return kInfo;
    }
    // The track as the race loads it: its props, chunks and sky, with the chunk visibility.
    bool Load() {
        // If the scene fails to load, the error is reported and false is returned, so the callers'
        // ASSERT stops the test.
        CVeskRCPtr<CVeskSgScene> spScene = new CVeskSgScene;
        VeskString kError;
        if (!spScene->Load(PelvorDemoData::kTrackScenePath, kError, true)) {
            ADD_FAILURE() << kError.GetText();
            return false;
        }
        // Every object type is registered before the scene is set and the types are initialised.
        // The creation order puts "Physics" first.
        m_spRace = new CRaceGameLevel(nullptr);
        m_spRace->RegisterObjectType(new CVeskGameObjectWithPhysicsType);
        m_spRace->RegisterObjectType(new CVeskRaceChunkDelimiterType);
        auto* pkSkyType = new CVeskGameObjectSkyBoxType(VeskString());
        pkSkyType->GetSettings().m_kFileName = PelvorDemoData::kSkySceneName;
        m_spRace->RegisterObjectType(pkSkyType);
        CDedicatedRemovalProfile kDefaults;
        m_spRace->RegisterObjectType(new CAppGameObjectDedicatedType(new CAppTriggerInformant, &kDefaults));
        m_spRace->SetScene(spScene.Get());
        const CVeskGameFrameInfo kInfo = RaceInfo();
        m_spRace->InitializeTypes(kInfo);
        CVeskGameLevelStateCreateObjects kCreate(m_spRace.Get());
        CVeskArray<VeskString> kOrder;
        kOrder.Add(VeskString("Physics"));
        kCreate.SetCreationOrder(kOrder);
        kCreate.CreateAllNow(kInfo);
        m_spRace->FinishObjectCreation(kInfo);
        // The chunk visibility manager runs in race mode and reads the track ini. It is attached
        // to the race with the same frame info and then finished.
        CVeskRaceChunkVizMgrParams kParams;
        kParams.m_bRaceMode = true;
        CVeskRCPtr<CVeskRaceChunkVizMgr> spVizMgr = new CVeskRaceChunkVizMgr(kParams);
        spVizMgr->SetIniName(PelvorDemoData::kTrackIniPath);
        m_spRace->SetVizMgr(spVizMgr.Get(), &kInfo);
        spVizMgr->Finish();

        SgCamera* pkCamera = m_spCamera->GetCamera();
        pkCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 3000.0f));
        pkCamera->SetRenderer(m_spRenderer);
        pkCamera->SetScene(spScene->GetRoot());
        // Collects the dedicated props whose node name starts with the barrel name; rfind at
        // position 0 is a prefix test.
        for (int i = 0; i < m_spRace->GetObjectCount(); ++i) {
            auto* pkProp = dynamic_cast<CAppGameObjectDedicated*>(m_spRace->GetObject(i));
            if (pkProp && pkProp->GetNode() && std::string(pkProp->GetNode()->GetName()).rfind(PelvorDemoData::kBarrelName, 0) == 0)
                m_kBarrels.push_back(pkProp);
        }
        // Checks the barrel count. Load still succeeds on a wrong count as long as at least one
        // barrel was found.
        EXPECT_EQ(static_cast<int>(m_kBarrels.size()), PelvorDemoData::kBarrelCount);
        return !m_kBarrels.empty();
    }
    // The camera on the road before the barrels, looking at the first of them.
    void PlaceCamera() {
        // The camera stands 5 above the track point at 4.6 and looks at the first barrel. Right is
        // the direction crossed with z, and up is right crossed with the direction. The columns
        // are view, up and right, the same layout the follow properties produce.
        const SgPoint3 kPosition = PelvorDemoData::TrackPoint(4.6f) + SgPoint3(0.0f, 0.0f, 5.0f);
        SgPoint3 kDirection = m_kBarrels[0]->GetNode()->GetWorldTranslate() - kPosition;
        kDirection.Unitize();
        const SgPoint3 kRight = kDirection.UnitCross(SgPoint3(0.0f, 0.0f, 1.0f));
        const SgPoint3 kUp = kRight.UnitCross(kDirection);
        SgMatrix3 kRotate;
        kRotate.SetCols(kDirection, kUp, kRight);
        m_spCamera->GetCamera()->SetRotate(kRotate);
        m_spCamera->GetCamera()->SetTranslate(kPosition);
        m_spCamera->GetCamera()->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
    // One race frame: the camera placed as a moving property would, update, both render passes.
    void Frame() {
        // Each frame advances the clock by 0.02 and re-places the camera. It then updates the race
        // and renders pass 0 and pass 1 with the same step.
        m_fTime += 0.02f;
        PlaceCamera();
        m_spRace->Update(RaceInfo(0.02f));
        m_spRace->Render(RaceInfo(0.02f), 0);
        m_spRace->Render(RaceInfo(0.02f), 1);
    }
    // A barrel counts as seen once the level has set its committed-visible flag during the frame.
    int BarrelsSeen() const {
        int iSeen = 0;
        for (const CVeskGameObject* pkBarrel : m_kBarrels)
            if (pkBarrel->HasFlag(CVeskGameObject::FLAG_COMMITTED_VISIBLE)) ++iSeen;
        return iSeen;
    }

    CVeskRCPtr<CRaceGameLevel> m_spRace;
    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
    CVeskRCPtr<CVeskSgCamera> m_spCamera;
    std::vector<CVeskGameObject*> m_kBarrels;
    float m_fTime = 0.0f;
    // Outlives the level, whose objects write into it as they go.
    CameraLog m_kCameraLog;
};

}  // namespace

// Adds a player car and a renderable cinematic director. The director is set up on the main camera
// as the top half of a split screen.
TEST_F(DemoTrackCameraTest, TheRacePhaseDrawsTheLevelAndThePropsInFrontOfTheCameraAreSeen) {
    ASSERT_TRUE(Load());
    auto* pkCar = new CAppPlayerVehicle(VeskString("Car_1"), nullptr);
    m_spRace->AddObject(pkCar);
    auto* pkDirector = new CAppCinematicDirector(VeskString("AppCinematicDirector0"), nullptr);
    pkDirector->SetRenderable(true);
    m_spRace->AddObject(pkDirector);
    // The top half of a split screen.
    pkDirector->Setup(pkCar, 1, m_spCamera.Get(), nullptr, nullptr, false);

    // The director's sky box: updated and drawn through the director only.
    CVeskGameObjectSkyBox* pkSkyBox = pkDirector->GetCameraSet()->m_pkSkyBoxObject;
    // The sky box is an object of the race, owned, updated and rendered by the director. The
    // sky-box and sun-corona properties share it.
    ASSERT_NE(pkSkyBox, nullptr);
    EXPECT_EQ(pkSkyBox->GetLevel(), m_spRace.Get());
    EXPECT_EQ(pkSkyBox->GetUpdateParent(), pkDirector);
    EXPECT_EQ(pkSkyBox->GetRenderParent(), pkDirector);
    EXPECT_EQ(pkSkyBox->GetOwner(), pkDirector);
    EXPECT_EQ(pkDirector->GetCameraSet()->m_spSkyBox->GetSkyBox(), pkSkyBox);
    EXPECT_EQ(pkDirector->GetCameraSet()->m_spSunCorona->GetSkyBox(), pkSkyBox);

    // No barrel is seen before a frame runs. After one frame all of them are, and the renderer has
    // recorded draws.
    EXPECT_EQ(BarrelsSeen(), 0);
    m_spRenderer->ClearLog();
    Frame();
    EXPECT_EQ(BarrelsSeen(), PelvorDemoData::kBarrelCount);
    EXPECT_FALSE(m_spRenderer->Log().empty());

    // The sky camera turned, cut and opened as the main camera.
    SgCamera* pkMain = m_spCamera->GetCamera();
    SgCamera* pkSky = pkSkyBox->GetSkyCamera()->GetCamera();
    // The sky camera must copy the main camera's rotation, viewport top and bottom, and field of
    // view. The field of view is compared through the derived angles, not the raw frustum.
    for (unsigned int r = 0; r < 3; ++r)
        for (unsigned int c = 0; c < 3; ++c)
            EXPECT_NEAR(pkSky->GetRotate().GetEntry(r, c), pkMain->GetRotate().GetEntry(r, c), 1e-6f);
    EXPECT_EQ(pkSky->GetViewport().m_top, pkMain->GetViewport().m_top);
    EXPECT_EQ(pkSky->GetViewport().m_bottom, pkMain->GetViewport().m_bottom);
    float fMainH = 0, fMainV = 0, fSkyH = 0, fSkyV = 0;
    CVeskSgCamera::GetFieldOfView(pkMain->GetFrustum(), fMainH, fMainV);
    CVeskSgCamera::GetFieldOfView(pkSky->GetFrustum(), fSkyH, fSkyV);
    EXPECT_NEAR(fSkyH, fMainH, 1e-3f);
    EXPECT_NEAR(fSkyV, fMainV, 1e-3f);
    // Drawn in pass 0 of the frame, never in pass 1.
    EXPECT_EQ(pkSkyBox->GetRenderStamp(0), m_spRace->GetFrameCounter());
    EXPECT_EQ(pkSkyBox->GetRenderStamp(1), -1);
}

// A bare phase holding only a logged static overlay is attached to a plain cinematic director. It
// has no visibility property.
TEST_F(DemoTrackCameraTest, APhaseWithoutTheVisibilityPropertyDrawsNoLevelGeometry) {
    ASSERT_TRUE(Load());
    // The log lives in the fixture and outlives the level, so the destructors can still write into
    // it.
    CameraLog& kLog = m_kCameraLog;
    auto* pkDirector = new CVeskGameObjectCinematicDirector(VeskString("Director"), nullptr);
    pkDirector->SetRenderable(true);
    pkDirector->SetCamera(m_spCamera.Get());
    CVeskRCPtr<CVeskCameraController> spPhase = new CVeskCameraController(VeskString("Race"));
    spPhase->AddProperty(new LoggedStaticProperty("Overlay", &kLog), 0, 0);
    // The phase is initialised with its property before it is added to the director.
    spPhase->Initialize();
    pkDirector->AddController(spPhase.Get());
    m_spRace->AddObject(pkDirector);
    m_spRenderer->ClearLog();
    Frame();
    Frame();
    // After two frames the overlay rendered last in pass 1, yet no barrel was seen and the
    // renderer recorded nothing.
    EXPECT_EQ(kLog.back(), "Overlay render 1");
    EXPECT_EQ(BarrelsSeen(), 0);
    EXPECT_EQ(m_spRenderer->Log(), std::vector<std::string>{});
}
