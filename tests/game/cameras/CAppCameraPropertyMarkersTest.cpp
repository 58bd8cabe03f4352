// The race markers over the other cars: which cars get one, the sign and bar segments by position,
// role and damage, the size by distance and view, the refresh cadence over the race, the settings
// file, and marker scenes that lack what the drawing needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/cameras/CAppCameraPropertyMarkers.h"
#include "game/cameras/CCamerasState.h"
#include "game/cameras/properties/CVeskRearViewMirror.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "shell/CVeskSgApplication.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameSceneFileTest.h"

namespace {

// A bar segment or the sign: a node with its INI text, a material and (unless left out) a
// vertex-colour property that lights by the emissive colour.
SgPointer<SgNode> Part(const char* pcName, const std::string& kIni, bool bMaterial, bool bVertexColor) {
    // MakeNode attaches the INI text to the node. The [MarkerPosition] or [MarkerElement] section
    // it holds is what the drawing finds the sign and segments by.
    SgPointer<SgNode> spNode = MakeNode(pcName, kIni.c_str());
    if (bMaterial) {
        auto* pkMaterial = new SgMaterialProperty;
        // The emittance and the 0.5 alpha are the values the damaged-scene test expects left
        // untouched, and that a whole scene reports as the element colour.
        pkMaterial->SetEmittance(SgColor(0.2f, 0.3f, 0.4f));
        pkMaterial->SetAlpha(0.5f);
        spNode->AttachProperty(pkMaterial);
    }
    if (bVertexColor) {
        auto* pkVertexColor = new SgVertexColorProperty;
        // Without this property a segment is not colourable, and loading reports "No vertex color
        // property".
        pkVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
        spNode->AttachProperty(pkVertexColor);
    }
    return spNode;
}

struct SceneShape {
    bool m_bSignMaterial = true;
    bool m_bSegmentMaterial = true;
    bool m_bSegmentVertexColor = true;
    // Renamed in one case so that no pivot is found and the load fails.
    const char* m_pcPivot = CMarkerGeom::PIVOT_NAME;
};

// The sign and ten segments (Index 0 to 9) under the pivot, under the file's top node.
SgPointer<SgNode> MarkerScene(const SceneShape& kShape = SceneShape()) {
    SgPointer<SgNode> spPivot = MakeNode(kShape.m_pcPivot);
    spPivot->AttachChild(Part("Sign", "[MarkerPosition]\n", kShape.m_bSignMaterial, true));
    for (int i = 0; i < 10; ++i) {
        const std::string kIni = "[MarkerElement]\nIndex=" + std::to_string(i) + "\n";
        spPivot->AttachChild(Part(("Segment" + std::to_string(i)).c_str(), kIni, kShape.m_bSegmentMaterial, kShape.m_bSegmentVertexColor));
    }
    // The pivot must sit one level under the top node named Marker.
    return MakeNode("Marker", nullptr, {spPivot});
}

class MarkersTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        // The cached ini files are dropped, so marker.ini is read from this test's own game root.
        CVeskIniFileSystem::DestroyDefault();
        std::filesystem::create_directories(m_kRoots.Game() + "/data/ini");
        // Written before any property exists, so the first instance reads these colours into the
        // cameras state.
        WriteMarkerIni("[COLOR]\ndamage_color=0,1,0\nhealth_color_6=0,0,1\nmarker_color_2=1,1,0\n");
        m_spCamera = new CVeskSgCamera(new SgCamera, false);
        SgCamera* pkCamera = m_spCamera->GetCamera();
        // A 1 by 0.75 frustum with the default viewport gives view size 1, unflipped, as in the
        // first GetViewSize case.
        pkCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 3000.0f));
        pkCamera->SetRenderer(m_spRenderer);
        pkCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
        // The own car takes race position 0 at the origin; it is never given a marker.
        m_pkOwnCar = AddCar(0, SgPoint3(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override {
        // The markers go first, then the camera they render through. The ini system is destroyed
        // so that no cached file outlives the test root.
        m_spMarkers.Release();
        m_spCamera.Release();
        m_spRenderer = nullptr;
        CVeskIniFileSystem::DestroyDefault();
        GameSceneFileTest::TearDown();
    }

    void WriteMarkerIni(const std::string& kText) { std::ofstream(m_kRoots.Game() + "/data/ini/marker.ini") << kText; }
    void WriteMarker(const std::string& kName, const SceneShape& kShape = SceneShape()) {
        WriteVrf(kName, {MarkerScene(kShape)});
    }
    void WriteAllMarkers() {
        // Race positions 0 to 9 need files nr1 to nr10; the arrow is written as well for the
        // fugitive role.
        for (int i = 1; i <= 10; ++i) WriteMarker("marker_nr" + std::to_string(i) + "_status.vrf");
        WriteMarker(CAppCameraPropertyMarkers::ARROW_FILE);
    }
    // A race car at the race position (0 leads) standing at the point.
    CAppPlayerVehicle* AddCar(int iRacePosition, const SgPoint3& kAt, int iRole = 0) {
        auto* pkCar = new CAppPlayerVehicle(VeskString::Format("Car%d", m_iCars++), nullptr);
        SgPointer<SgNode> spNode = new SgNode;
        spNode->SetTranslate(kAt);
        // Updated so that its transform is current before the level and markers use it.
        spNode->Update(SgAVObject::NO_CONTROLLER_TIME);
        pkCar->SetNode(spNode);
        pkCar->GetInfo().m_iPosition = iRacePosition;
        pkCar->GetInfo().m_iRole = iRole;
        m_spLevel->AddObject(pkCar);
        return pkCar;
    }
    CAppCameraPropertyMarkers* Markers(int iDisplay = CAppCameraPropertyMarkers::DISPLAY_POSITION) {
        // Each call replaces the previous instance, so refresh timing starts again from nothing.
        m_spMarkers = new CAppCameraPropertyMarkers(m_pkOwnCar);
        m_spMarkers->EnableDisplay(iDisplay);
        return m_spMarkers.Get();
    }
    // One level frame of the step, then the camera's render in the pass.
    void Frame(float fStep = 0.5f, int iPass = 0) {
        m_fTime += fStep;
        // The frame info is kept so that a later Render() in the same frame reuses it.
        m_kInfo = FrameInfo(m_spLevel.Get(), m_fTime, fStep);
        m_spLevel->Update(m_kInfo);
        Render(iPass);
    }
    // Another render in the same frame.
    void Render(int iPass) {
        // The log is cleared first, so Draws() counts only this render.
        m_spRenderer->ClearLog();
        m_spMarkers->OnRender(m_kInfo, iPass, m_spCamera.Get());
    }
    int Draws() const {
        int iDraws = 0;
        for (const std::string& kLine : m_spRenderer->Log())
            if (kLine == "BeginFrame()") ++iDraws;
        return iDraws;
    }
    // The segments' shown flags, Index 0 first, as the nodes carry them.
    static std::string Segments(CMarkerGeom* pkGeom) {
        // '?' is left where no element has that Index.
        std::string kShown(10, '?');
        for (CMarkerElement& kElement : pkGeom->GetElements())
            kShown[static_cast<size_t>(kElement.GetIndex())] = kElement.GetNode()->GetAppCulled() ? '-' : '#';
        return kShown;
    }

    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
    CVeskRCPtr<CVeskSgCamera> m_spCamera;
    CVeskRCPtr<CAppCameraPropertyMarkers> m_spMarkers;
    CAppPlayerVehicle* m_pkOwnCar = nullptr;
    int m_iCars = 0;
    float m_fTime = 0.0f;
    CVeskGameFrameInfo m_kInfo;
};

}  // namespace

// Five other cars besides the own one: positions -1 and 10 fall outside 0 to 9, so only the first,
// the tenth and the fugitive get markers, hence three; the default 0.5 s step is past the 0.3 s
// start interval, so this first frame already refreshes.
TEST_F(MarkersTest, OnlyOtherCarsAtPositionsOneToTenGetAMarkerAndTheFugitiveAnArrow) {
    WriteAllMarkers();
    CAppPlayerVehicle* pkNoPosition = AddCar(-1, SgPoint3(100, 0, 0));
    CAppPlayerVehicle* pkFirst = AddCar(0, SgPoint3(100, 10, 0));
    CAppPlayerVehicle* pkTenth = AddCar(9, SgPoint3(100, 20, 0));
    CAppPlayerVehicle* pkEleventh = AddCar(10, SgPoint3(100, 30, 0));
    CAppPlayerVehicle* pkFugitive = AddCar(1, SgPoint3(100, 40, 0), CAppCameraPropertyMarkers::kRoleFugitive);
    Markers();
    Frame();
    EXPECT_EQ(m_spMarkers->GetMarkerCount(), 3);
    EXPECT_EQ(m_spMarkers->FindMarker(pkNoPosition->GetNode()), nullptr);
    EXPECT_EQ(m_spMarkers->FindMarker(pkEleventh->GetNode()), nullptr);
    EXPECT_EQ(m_spMarkers->FindMarker(m_pkOwnCar->GetNode()), nullptr);
    // Race position 0 maps to marker_nr1 and 9 to marker_nr10: the file number is the position
    // plus one.
    ASSERT_NE(m_spMarkers->FindMarker(pkFirst->GetNode()), nullptr);
    EXPECT_STREQ(m_spMarkers->FindMarker(pkFirst->GetNode())->GetGeom()->GetFileName().GetText(), "marker_nr1_status.vrf");
    ASSERT_NE(m_spMarkers->FindMarker(pkTenth->GetNode()), nullptr);
    EXPECT_STREQ(m_spMarkers->FindMarker(pkTenth->GetNode())->GetGeom()->GetFileName().GetText(), "marker_nr10_status.vrf");
    // The fugitive sits at position 1, yet its role gives it the arrow file, not marker_nr2.
    ASSERT_NE(m_spMarkers->FindMarker(pkFugitive->GetNode()), nullptr);
    EXPECT_STREQ(m_spMarkers->FindMarker(pkFugitive->GetNode())->GetGeom()->GetFileName().GetText(), CAppCameraPropertyMarkers::ARROW_FILE);
    // Each drawn alone through the camera, whose scene is put back.
    EXPECT_EQ(Draws(), 3);
    EXPECT_EQ(m_spCamera->GetCamera()->GetScene(), nullptr);

    // A car that overtakes gets its new number at the next refresh.
    pkTenth->GetInfo().m_iPosition = 2;
    Frame();
    EXPECT_STREQ(m_spMarkers->FindMarker(pkTenth->GetNode())->GetGeom()->GetFileName().GetText(), "marker_nr3_status.vrf");
    EXPECT_EQ(m_spMarkers->GetMarkerCount(), 3);
}

TEST_F(MarkersTest, TheSignTakesThePositionsColourAndTheBarsLightTheirSegments) {
    WriteAllMarkers();
    // Race position 1, so the position display colours the sign with marker_color_2, which the ini
    // file sets to yellow.
    CAppPlayerVehicle* pkCar = AddCar(1, SgPoint3(300, 0, 0));
    struct Case {
        int m_iDisplay;
        float m_fDamage;
        const char* m_pcSegments;
        SgColor m_kSegmentColor;
    };
    // Damage 0.35 lights four of ten damage segments, and health 0.65 (damage 0.35) lights seven;
    // 0.01 health lights none. The colour column is checked only on shown segments, so the black
    // entries are never compared.
    const Case kCases[] = {
        {CAppCameraPropertyMarkers::DISPLAY_DAMAGE, 0.35f, "####------", SgColor(0, 1, 0)},
        {CAppCameraPropertyMarkers::DISPLAY_DAMAGE, 1.0f, "##########", SgColor(0, 1, 0)},
        {CAppCameraPropertyMarkers::DISPLAY_HEALTH, 0.35f, "#######---", SgColor(0, 0, 1)},
        {CAppCameraPropertyMarkers::DISPLAY_HEALTH, 0.99f, "----------", SgColor(0, 0, 0)},
        {CAppCameraPropertyMarkers::DISPLAY_POSITION, 0.5f, "----------", SgColor(0, 0, 0)},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(std::to_string(kCase.m_iDisplay) + " " + std::to_string(kCase.m_fDamage));
        // Markers() makes a fresh property for each case, so each case's single frame of 0.5 s is
        // a refresh that applies the new damage.
        pkCar->SetDamage(kCase.m_fDamage);
        Markers(kCase.m_iDisplay);
        Frame();
        CMarker* pkMarker = m_spMarkers->FindMarker(pkCar->GetNode());
        ASSERT_NE(pkMarker, nullptr);
        CMarkerGeom* pkGeom = pkMarker->GetGeom();
        EXPECT_EQ(Segments(pkGeom), kCase.m_pcSegments);
        for (CMarkerElement& kElement : pkGeom->GetElements()) {
            if (kElement.GetNode()->GetAppCulled()) continue;
            EXPECT_EQ(kElement.GetMaterial()->GetEmittance(), kCase.m_kSegmentColor);
            EXPECT_EQ(kElement.GetMaterial()->GetAmbientColor(), kCase.m_kSegmentColor);
        }
        // The sign shows with either bar, and in marker_color_2 with the position display.
        EXPECT_FALSE(pkGeom->GetPositionNode()->GetAppCulled());
        if (kCase.m_iDisplay == CAppCameraPropertyMarkers::DISPLAY_POSITION) {
            EXPECT_EQ(pkGeom->GetSignMaterial()->GetEmittance(), SgColor(1, 1, 0));
        }
    }
}

TEST_F(MarkersTest, TheScaleFollowsTheDistanceAndNearCarsGetNoMarker) {
    struct Case {
        float m_fDistance;
        float m_fScale;
    };
    Markers();
    // The cases fit straight-line interpolation between 10 (0.05), 100 (0.08) and 1000 (0.5). For
    // example, 550 is half-way from 100 to 1000, so 0.08 + 0.5 × 0.42 gives 0.29. Below 10 the
    // scale is 0, and beyond 1000 it stays at 0.5.
    for (const Case& kCase : {Case{5.0f, 0.0f}, Case{10.0f, 0.05f}, Case{55.0f, 0.065f}, Case{100.0f, 0.08f},
                              Case{550.0f, 0.29f}, Case{1000.0f, 0.5f}, Case{5000.0f, 0.5f}}) {
        EXPECT_NEAR(CMarker::ScaleForDistance(kCase.m_fDistance), kCase.m_fScale, 1e-6f) << kCase.m_fDistance;
    }

    WriteAllMarkers();
    // The marker floats 20 above the car: 550 from the camera at 20 up, 5 from the one at 15 up.
    CAppPlayerVehicle* pkFar = AddCar(0, SgPoint3(550, 0, 0));
    // With the camera still at the origin, this frame creates the marker; the next frames measure
    // from the moved camera.
    Frame();
    CMarker* pkMarker = m_spMarkers->FindMarker(pkFar->GetNode());
    ASSERT_NE(pkMarker, nullptr);
    m_spCamera->GetCamera()->SgAVObject::SetTranslate(SgPoint3(0, 0, 20));
    m_spCamera->GetCamera()->Update(SgAVObject::NO_CONTROLLER_TIME);
    Frame();
    // One draw: only the far car has a marker, since the own car never gets one.
    EXPECT_EQ(Draws(), 1);
    SgNode* pkRoot = pkMarker->GetGeom()->GetRoot();
    // Exactly 550 from the camera at (0, 0, 20), so the interpolated 0.29 applies.
    EXPECT_NEAR(pkRoot->GetScale(), 0.29f, 1e-5f);
    EXPECT_EQ(pkRoot->GetTranslate(), SgPoint3(550, 0, 20));
    // Upright and square to the view line, its x axis pointing away from the camera.
    SgPoint3 kFace;
    pkRoot->GetRotate().GetCol(0, kFace);
    EXPECT_NEAR(kFace.x, 1.0f, 1e-5f);
    pkRoot->GetRotate().GetCol(2, kFace);
    EXPECT_EQ(kFace, SgPoint3(0, 0, 1));

    m_spCamera->GetCamera()->SgAVObject::SetTranslate(SgPoint3(545, 0, 20));
    m_spCamera->GetCamera()->Update(SgAVObject::NO_CONTROLLER_TIME);
    Frame();
    // 5 from the camera: the scale for 5 is 0, and the marker is not drawn.
    EXPECT_EQ(Draws(), 0);
    // Straight above the camera: not drawn either.
    m_spCamera->GetCamera()->SgAVObject::SetTranslate(SgPoint3(550, 0, -200));
    m_spCamera->GetCamera()->Update(SgAVObject::NO_CONTROLLER_TIME);
    Frame();
    // 220 below the marker on the same vertical, so the view line is straight up and no upright
    // facing can be square to it.
    EXPECT_EQ(Draws(), 0);
}

TEST_F(MarkersTest, SmallViewsGetLargeFlippedMarkers) {
    struct Case {
        SgFrustum m_kFrustum;
        SgRect<float> m_kPort;
        float m_fSize;
        bool m_bFlipped;
    };
    // A 1 by 0.75 view gives size 1. The 1 by 0.32 frustum and the left half viewport both give
    // size 3, flipped. The right half keeps size 1, unflipped.
    const Case kCases[] = {
        {SgFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1, 100), SgRect<float>(0, 1, 1, 0), 1.0f, false},
        {SgFrustum(-0.5f, 0.5f, 0.16f, -0.16f, 1, 100), SgRect<float>(0, 1, 1, 0), 3.0f, true},
        // The left half of a split screen.
        {SgFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1, 100), SgRect<float>(0, 0.5f, 1, 0), 3.0f, true},
        {SgFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1, 100), SgRect<float>(0.5f, 1, 1, 0), 1.0f, false},
    };
    for (const Case& kCase : kCases) {
        SgPointer<SgCamera> spCamera = new SgCamera;
        spCamera->SetFrustum(kCase.m_kFrustum);
        spCamera->SetViewport(kCase.m_kPort);
        float fSize = 0.0f;
        bool bFlipped = false;
        CAppCameraPropertyMarkers::GetViewSize(spCamera, fSize, bFlipped);
        EXPECT_EQ(fSize, kCase.m_fSize);
        EXPECT_EQ(bFlipped, kCase.m_bFlipped);
    }

    // A mirror behind a narrow main view draws its markers three times as large, turned the
    // other way round.
    WriteAllMarkers();
    CAppPlayerVehicle* pkCar = AddCar(0, SgPoint3(550, 0, 0));
    // A narrower main frustum (0.4 by 0.3). The mirror set up from this camera is the view
    // expected to give size 3, flipped.
    m_spCamera->GetCamera()->SetFrustum(SgFrustum(-0.2f, 0.2f, 0.15f, -0.15f, 1.0f, 3000.0f));
    CVeskRearViewMirror kMirror;
    ASSERT_TRUE(kMirror.SetUp(m_spCamera.Get(), nullptr));
    SgCamera* pkMirror = kMirror.GetCamera()->GetCamera();
    // The mirror camera must draw through the recording renderer so that its render reaches the
    // log, and it sits 550 from the marker like the main camera before.
    pkMirror->SetRenderer(m_spRenderer);
    pkMirror->SgAVObject::SetTranslate(SgPoint3(0, 0, 20));
    pkMirror->Update(SgAVObject::NO_CONTROLLER_TIME);
    Markers();
    // The frame is run by hand, since Frame() would render through the main camera instead of the
    // mirror's.
    m_fTime += 0.5f;
    const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get(), m_fTime, 0.5f);
    m_spLevel->Update(kInfo);
    m_spMarkers->OnRender(kInfo, 0, kMirror.GetCamera());
    SgNode* pkRoot = m_spMarkers->FindMarker(pkCar->GetNode())->GetGeom()->GetRoot();
    // Three times the 0.29 for distance 550 gives 0.87.
    EXPECT_NEAR(pkRoot->GetScale(), 0.87f, 1e-5f);
    SgPoint3 kFace;
    pkRoot->GetRotate().GetCol(0, kFace);
    // Flipped: the x axis now points back toward the camera, where the unflipped case gave +1.
    EXPECT_NEAR(kFace.x, -1.0f, 1e-5f);
}

TEST_F(MarkersTest, GeometriesAreRefreshedEveryThreeTenthsAtTheStartAndEveryTenthAtTheEnd) {
    WriteAllMarkers();
    CAppPlayerVehicle* pkCar = AddCar(0, SgPoint3(300, 0, 0));
    // Five waypoints over two laps make ten progress steps, so progress 5 is share 0.5 and 10 is
    // share 1.0.
    pkCar->GetInfo().m_iTotalLaps = 2;
    CVeskWaypointSystem* pkWaypoints = m_spLevel->GetWaypointSystem();
    for (int i = 0; i < 5; ++i) pkWaypoints->AddWaypoint(new CVeskGameObjectWaypoint);
    Markers();
    struct Case {
        int m_iProgress;
        float m_fShare;
        const char* m_pcRefreshes;
    };
    // Steps of 0.125 s: beyond 0.3 s on every third frame at the start, beyond 0.2 s on every
    // second frame half-way, beyond 0.1 s on every frame at the end and after it.
    const Case kCases[] = {{0, 0.0f, "--#--#"}, {-3, 0.0f, "--#--#"}, {5, 0.5f, "-#-#-#"}, {10, 1.0f, "######"}, {12, 1.2f, "######"}};
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_iProgress);
        pkCar->GetInfo().m_iProgress = kCase.m_iProgress;
        EXPECT_FLOAT_EQ(CAppCameraPropertyMarkers::GetRaceShare(m_spLevel.Get()), kCase.m_fShare);
        // A fresh property restarts the time since the last refresh, so each case's six frames are
        // counted from zero.
        Markers();
        std::string kRefreshes;
        for (int i = 0; i < 6; ++i) {
            Frame(0.125f);
            kRefreshes += m_spMarkers->IsRefreshFrame() ? '#' : '-';
        }
        EXPECT_EQ(kRefreshes, kCase.m_pcRefreshes);
    }

    // A second render in the same frame (the mirror's) refreshes with it; no frame, no time.
    Markers();
    // 0.5 s passes the 0.3 s start interval, so this frame refreshes.
    Frame(0.5f);
    ASSERT_TRUE(m_spMarkers->IsRefreshFrame());
    // Render() leaves time and level unchanged, so the frame's refresh flag stays set.
    Render(0);
    EXPECT_TRUE(m_spMarkers->IsRefreshFrame());
}

TEST_F(MarkersTest, WithoutARefreshOnlyExistingMarkersAreDrawnAndPass1DrawsNothing) {
    WriteAllMarkers();
    AddCar(0, SgPoint3(300, 0, 0));
    Markers();
    // 0.125 s is short of 0.3 s: no refresh, so no marker is made and nothing is drawn.
    Frame(0.125f);
    EXPECT_EQ(m_spMarkers->GetMarkerCount(), 0);
    EXPECT_EQ(Draws(), 0);
    // The refresh of a frame holds for all its renders.
    Frame(0.25f, 1);
    EXPECT_EQ(m_spMarkers->GetMarkerCount(), 0);
    EXPECT_EQ(Draws(), 0);
    // Pass 0 in the same frame still sees the refresh, so it creates and draws the marker.
    Render(0);
    EXPECT_EQ(m_spMarkers->GetMarkerCount(), 1);
    EXPECT_EQ(Draws(), 1);
    // 0.125 s after the refresh is no refresh, yet the existing marker is still drawn.
    Frame(0.125f);
    EXPECT_EQ(Draws(), 1);
    AddCar(1, SgPoint3(300, 50, 0));
    // 0.25 s since the refresh is still short of 0.3 s, so the new car waits and the count stays
    // one.
    Frame(0.125f);
    EXPECT_EQ(m_spMarkers->GetMarkerCount(), 1);
    EXPECT_EQ(Draws(), 1);
}

TEST_F(MarkersTest, PreloadingFillsThePoolOnceAndAPreloadedPoolLoadsNothingMore) {
    // Mixed-case names on disk test that pool lookups ignore letter case.
    for (int i = 1; i <= 3; ++i) WriteMarker("Marker_Nr" + std::to_string(i) + "_Status.Vrf");
    WriteMarker(CAppCameraPropertyMarkers::ARROW_FILE);
    Markers();
    m_spMarkers->PreloadGeometries();
    // The second preload must not add to the pool: three numbered files plus the arrow make four.
    m_spMarkers->PreloadGeometries();
    CMarkerGeomPool* pkPool = m_spMarkers->GetPool();
    ASSERT_EQ(pkPool->GetCount(), 4);
    // Loaded in the preload colour; found again whatever the letter case.
    EXPECT_EQ(pkPool->GetAt(0)->GetSignMaterial()->GetEmittance(), SgColor(1, 0, 0));
    EXPECT_EQ(pkPool->Find("marker_nr2_status.vrf"), pkPool->GetAt(1));

    // Once preloaded, a file written afterwards is never loaded: the fifth car gets no marker, the
    // second car uses the pooled marker_nr2, and the pool stays at four.
    m_spMarkers->SetPreloaded(true);
    WriteMarker("marker_nr5_status.vrf");
    CAppPlayerVehicle* pkFifth = AddCar(4, SgPoint3(300, 0, 0));
    CAppPlayerVehicle* pkSecond = AddCar(1, SgPoint3(300, 50, 0));
    Frame();
    EXPECT_EQ(m_spMarkers->FindMarker(pkFifth->GetNode()), nullptr);
    ASSERT_NE(m_spMarkers->FindMarker(pkSecond->GetNode()), nullptr);
    EXPECT_EQ(pkPool->GetCount(), 4);
}

TEST_F(MarkersTest, ColoursAreReadOnceWithoutWritingAndTheScaleSectionIsAddedInMemory) {
    Markers();
    // The colours go into the process-wide cameras state, which is why a later instance does not
    // read them again.
    const CMarkerColors& kColors = CCamerasState::Get().m_kMarkerColors;
    EXPECT_EQ(kColors.m_kDamage, SgColorA(0, 1, 0, 1));
    EXPECT_EQ(kColors.m_akHealth[6], SgColorA(0, 0, 1, 1));
    // The key marker_color_2 fills index 1 of the position colours. Index 0, absent from the file,
    // is white with full alpha.
    EXPECT_EQ(kColors.m_akPosition[1], SgColorA(1, 1, 0, 1));
    EXPECT_EQ(kColors.m_akPosition[0], SgColorA(1, 1, 1, 1));
    CVeskIniFile* pkIni = CVeskIniFileSystem::Open(CVeskSgApplication::DataPath("ini", "marker.ini").GetText());
    // A colour key absent from the file is not written into it, so the lookup returns the caller's
    // default.
    EXPECT_STREQ(pkIni->FindSection("COLOR")->GetString("ok_color", "missing").GetText(), "missing");

    // The first marker adds the scale keys to the file in memory.
    WriteAllMarkers();
    AddCar(0, SgPoint3(300, 0, 0));
    Frame();
    ASSERT_NE(pkIni->FindSection("SCALE"), nullptr);
    // 1000 matches the distance from which the scale stops growing, 0.5 in the distance cases.
    EXPECT_FLOAT_EQ(pkIni->GetFloat("SCALE", "FAR_DIST", 0.0f), 1000.0f);

    // Read once per run: a changed file is not read again.
    WriteMarkerIni("[COLOR]\ndamage_color=1,0,0\n[SCALE]\nFAR_DIST=5\n");
    // Dropping the cached ini files forces any reread to see the new text; the values below show
    // that none happens.
    CVeskIniFileSystem::DestroyDefault();
    Markers();
    AddCar(1, SgPoint3(300, 50, 0));
    Frame();
    EXPECT_EQ(CCamerasState::Get().m_kMarkerColors.m_kDamage, SgColorA(0, 1, 0, 1));
    EXPECT_EQ(CCamerasState::Get().m_kMarkerScale.m_fFarDist, 1000.0f);
}

// Marker scenes are outside input.
TEST_F(MarkersTest, DamagedMarkerScenesAreReportedAndLeftUncoloured) {
    struct Case {
        const char* m_pcName;
        SceneShape m_kShape;
        bool m_bLoads;
        const char* m_pcMessage;
    };
    // Each shape drops one piece: the sign material, the segment materials, or the segment vertex
    // colours. The wrong pivot name makes the load fail outright, as does the file that is never
    // written.
    SceneShape kNoSignMaterial;
    kNoSignMaterial.m_bSignMaterial = false;
    SceneShape kNoSegmentMaterial;
    kNoSegmentMaterial.m_bSegmentMaterial = false;
    SceneShape kNoVertexColor;
    kNoVertexColor.m_bSegmentVertexColor = false;
    SceneShape kNoPivot;
    kNoPivot.m_pcPivot = "SomethingElse";
    const Case kCases[] = {
        {"nosign.vrf", kNoSignMaterial, true, "No material property found below element 'Sign'"},
        {"nosegmentmaterial.vrf", kNoSegmentMaterial, true, "No material property found below element 'Segment0'"},
        {"novertexcolor.vrf", kNoVertexColor, true, "No vertex color property found below element 'Segment9'"},
        {"nopivot.vrf", kNoPivot, false, ""},
        {"missing.vrf", SceneShape(), false, ""},
    };
    CVeskRCPtr<CMarkerGeomPool> spPool = new CMarkerGeomPool;
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        if (std::string(kCase.m_pcName) != "missing.vrf") WriteMarker(kCase.m_pcName, kCase.m_kShape);
        // Load returns null when the scene cannot be used; the loop then checks nothing further
        // for that case.
        CMarkerGeom* pkGeom = spPool->Load(kCase.m_pcName, SgColorA(1, 0, 0, 1));
        ASSERT_EQ(pkGeom != nullptr, kCase.m_bLoads);
        if (!pkGeom) continue;
        EXPECT_NE(std::string(pkGeom->GetMessages().GetText()).find(kCase.m_pcMessage), std::string::npos) << pkGeom->GetMessages().GetText();
        // Everything the drawing does goes on without the missing property.
        pkGeom->SetSignColor(SgColorA(0, 1, 0, 1));
        pkGeom->HideSegments();
        // The shown string reads "######----", so ShowSegments(5) lights Index 0 to 5, six
        // segments.
        pkGeom->ShowSegments(5, SgColorA(0, 0, 1, 1));
        pkGeom->ApplyElements();
        EXPECT_EQ(Segments(pkGeom), "######----");
        for (CMarkerElement& kElement : pkGeom->GetElements())
            if (kElement.GetMaterial() && !kElement.IsColorable()) {
                EXPECT_EQ(kElement.GetMaterial()->GetEmittance(), SgColor(0.2f, 0.3f, 0.4f));
            }
    }
    // A whole scene reports nothing.
    WriteMarker("whole.vrf");
    CMarkerGeom* pkWhole = spPool->Load("whole.vrf", SgColorA(1, 0, 0, 1));
    ASSERT_NE(pkWhole, nullptr);
    EXPECT_STREQ(pkWhole->GetMessages().GetText(), "");
    // Colours from the material: its emissive colour for lighting mode 0, its alpha.
    EXPECT_EQ(pkWhole->GetElements()[0].GetColor(), SgColorA(0.2f, 0.3f, 0.4f, 0.5f));
}

// Outside the fixture, FindMarkerProperty is called directly on a bare two-child element with no
// file behind it.
TEST(MarkerProperties, SharedAndRepeatedPropertiesAreReportedAndTheFirstIsUsed) {
    SgPointer<SgMaterialProperty> spShared = new SgMaterialProperty;
    SgPointer<SgNode> spElement = MakeNode("Element", nullptr, {MakeNode("A"), MakeNode("B")});
    // The test keeps its own reference, so the property is held by both the node and the test,
    // which makes it shared.
    static_cast<SgNode*>(spElement->GetAt(0))->AttachProperty(spShared);
    VeskString kMessages;
    // Held by this test too: shared.
    EXPECT_EQ(FindMarkerProperty(spElement, SgProperty::MATERIAL, "material", kMessages), spShared.Get());
    EXPECT_STREQ(kMessages.GetText(), "Found shared material property below element 'Element' (should be unique)");

    // The node takes over the raw pointer once it is attached.
    auto* pkSecond = new SgMaterialProperty;
    static_cast<SgNode*>(spElement->GetAt(1))->AttachProperty(pkSecond);
    // Releasing the test's reference leaves A's property held only by its node, so the only thing
    // left to report is the second property under B.
    spShared = nullptr;
    kMessages = VeskString();
    SgProperty* pkFound = FindMarkerProperty(spElement, SgProperty::MATERIAL, "material", kMessages);
    // The property under A, the first child searched, is the one returned.
    EXPECT_EQ(pkFound, static_cast<SgNode*>(spElement->GetAt(0))->GetProperty(SgProperty::MATERIAL));
    EXPECT_STREQ(kMessages.GetText(), "Found more than one material property below element 'Element'");
}
