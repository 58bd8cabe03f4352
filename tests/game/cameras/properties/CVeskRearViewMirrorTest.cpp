// The rear-view mirror drawn by the visibility property: its set-up by screen width and by what
// the renderer can make, the frame's sequence on the recording renderer (the own car hidden only
// for the mirror's passes, fog thickened and restored, the background, the layers), and on the
// OpenGL device a car's rear view reaching the strip's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgSharedTextureMap.h"
#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgRenderedTexture.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "game/cameras/properties/CVeskCameraPropertyStaticVisibilityManager.h"
#include "game/cameras/properties/CVeskRearViewMirror.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgTextureCache.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tests/game/shadows/OffscreenGL.h"
#include "tests/game/shadows/ShadowTestScenes.h"

namespace {

// Makes render targets only up to a width, and tells which sizes were asked for.
class SizedRenderer : public RecordingRenderer {
public:
    // Records each requested size as "WxH" and then passes the texture on to the recording base,
    // so the base still logs it. Success is reported only when the width is at most
    // m_uiMaxTargetWidth: with a limit of 64, a 128x64 request fails and a 64x32 one succeeds.
    bool PrepareRenderedTexture(SgRenderedTexture* pkTexture) override {
        m_kAsked.push_back(std::to_string(pkTexture->GetWidth()) + "x" + std::to_string(pkTexture->GetHeight()));
        RecordingRenderer::PrepareRenderedTexture(pkTexture);
        return pkTexture->GetWidth() <= m_uiMaxTargetWidth;
    }
    // The widest target that can be made. 4096 lets every size these tests ask for succeed, and 0
    // makes every request fail.
    unsigned int m_uiMaxTargetWidth = 4096;
    // Sizes requested since the last clear, in order. Tests compare the whole list, so it shows
    // both how far halving went and whether a later frame asked again.
    std::vector<std::string> m_kAsked;
};

// Writes each pass it runs with the camera's label and whether the own car was visible then, and
// what the level's fog was during it.
class MirrorVizMgr : public TestVizMgr {
public:
    // The four references point at the fixture's own fields, so the manager sees values set after
    // it was built, such as the mirror camera that Frame reads back after each OnRender. Until
    // that pointer is set, no camera equals it and every pass is labelled main.
    MirrorVizMgr(TestLog& kLog, SgCamera*& rpkMirror, CVehicle*& rpkCar, SgFogProperty*& rpkFog)
        : TestVizMgr("viz", kLog), m_kLog(kLog), m_rpkMirror(rpkMirror), m_rpkCar(rpkCar), m_rpkFog(rpkFog) {}
    void Cull(SgPointer<SgCamera> spCamera, CVeskGameObjectVizInfo*, const CVeskGameFrameInfo*) override { Pass("cull", spCamera); }
    void Prepare(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo*) override { Pass("prepare", spCamera); }
    void Render(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo*) override { Pass("render", spCamera); }

private:
    // Builds a line such as "cull mirror car hidden fog on (1,0,0)". The fog depth is printed
    // through the point formatter as the x of a point, and the car and fog parts are added only
    // when those pointers are set.
    void Pass(const char* pcWhat, SgCamera* pkCamera) {
        std::string kLine = std::string(pcWhat) + (pkCamera == m_rpkMirror ? " mirror" : " main");
        if (m_rpkCar) kLine += m_rpkCar->IsVisible() ? " car shown" : " car hidden";
        if (m_rpkFog) kLine += std::string(m_rpkFog->GetFog() ? " fog on " : " fog off ") + RecordingRenderer::Text(SgPoint3(m_rpkFog->GetDepth(), 0, 0));
        m_kLog.push_back(kLine);
    }
    TestLog& m_kLog;
    SgCamera*& m_rpkMirror;
    CVehicle*& m_rpkCar;
    SgFogProperty*& m_rpkFog;
};

// Logs the camera it draws for.
class CameraMarkers : public CVeskCameraPropertyStatic {
public:
    // Keeps each camera and pass number the property hands over, so a test can tell which view the
    // markers were drawn for.
    void OnRender(const CVeskGameFrameInfo&, int iPass, CVeskSgCamera* pkCamera) override {
        m_kCameras.push_back(pkCamera);
        m_kPasses.push_back(iPass);
    }
    std::vector<CVeskSgCamera*> m_kCameras;
    std::vector<int> m_kPasses;
};

// A car facing the direction (its forward axis is the node's second column), up +z.
SgMatrix3 Facing(const SgPoint3& kForward) {
    const SgPoint3 kUp(0.0f, 0.0f, 1.0f);
    SgMatrix3 kRotate;
    // Columns are right, forward and up, with right = forward × up. For forward +y this gives
    // right (1,0,0), so the matrix is the identity; for forward +x it gives (0,-1,0); for forward
    // -y it gives (-1,0,0).
    kRotate.SetCols(kForward.Cross(kUp), kForward, kUp);
    return kRotate;
}

class MirrorTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        // The default INI file system is destroyed here and again in TearDown, so no default INI
        // file system from an earlier test carries over into the settings this test reads.
        CVeskIniFileSystem::DestroyDefault();
        m_spCamera = new CVeskSgCamera(new SgCamera, false);
        SgCamera* pkMain = m_spCamera->GetCamera();
        // The main view's frustum. The mirror is expected to copy its top, right and bottom, and
        // its far of 3000 equals the far plane expected for the widest screens.
        pkMain->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 3000.0f));
        pkMain->SetRenderer(m_spRenderer);
        pkMain->SetScene(m_spRoot);
        pkMain->Update(SgAVObject::NO_CONTROLLER_TIME);

        m_pkCar = new CAppPlayerVehicle(VeskString("Car"), nullptr);
        m_spCarNode = MakeNode("CarNode");
        // Facing +y gives the identity rotation, so the car's forward is world +y and the mirror
        // should look along -y.
        m_spCarNode->SetRotate(Facing(SgPoint3(0.0f, 1.0f, 0.0f)));
        m_spCarNode->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_pkCar->SetNode(m_spCarNode);
        m_spLevel->AddObject(m_pkCar);

        // The fog and mirror camera fields are still null at this point; AddFog and Frame fill
        // them in later, and the manager reads them through its references.
        m_spVizMgr = new MirrorVizMgr(m_kVizLog, m_pkMirrorCamera, m_pkCar, m_pkFog);
        m_spProperty = new CVeskCameraPropertyStaticVisibilityManager(m_spVizMgr.Get(), new CVeskGameObjectVizInfo);
        m_spProperty->SetVehicle(m_pkCar);
        m_spProperty->SetMirrorShown(true);
        m_spCache = new CVeskSgTextureCache;
        m_spProperty->SetTextureCache(m_spCache.Get());
    }
    void TearDown() override {
        // The property is released first, while the viz manager and texture cache it was handed
        // through Get() are still alive.
        m_spProperty.Release();
        m_spVizMgr.Release();
        m_spCache.Release();
        m_spCamera.Release();
        m_spCarNode = nullptr;
        m_spRenderer = nullptr;
        m_spFog = nullptr;
        CVeskIniFileSystem::DestroyDefault();
        GameSceneFileTest::TearDown();
    }

    // An image of the bitmaps folder the race's texture cache holds.
    void CacheImage(const char* pcName) {
        const VeskString kPath = CVeskSgApplication::DataPath("bitmaps", pcName);
        std::string kKey(kPath.GetText());
        // The shared-texture key is the lower-cased data path. The assertion below shows that the
        // race's cache finds the entry through the path as written, mixed case included.
        std::transform(kKey.begin(), kKey.end(), kKey.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // A 4x4 RGBA image; its pixels are never checked, only whether the cache finds it.
        SgPointer<SgPixelData> spPixels = new SgPixelData(4, 4, SgPixelFormat::RGBA32, 1);
        SgAddSharedTexture(kKey.c_str(), SgSourceTexture::CreateFromPixelData(spPixels, SgTexture::GetDefaultLoadOptions()));
        ASSERT_NE(m_spCache->GetTexture(kPath.GetText()), nullptr);
    }
    void AddFog(float fDepth, bool bOn, const SgColor& kColor) {
        // The fog is attached to the scene root, and its raw pointer is copied into m_pkFog for
        // the viz manager to read.
        m_spFog = new SgFogProperty;
        m_spFog->SetDepth(fDepth);
        m_spFog->SetFog(bOn);
        m_spFog->SetFogColor(kColor);
        m_spRoot->AttachProperty(m_spFog);
        m_pkFog = m_spFog;
    }
    // The main view's pass 0, then the mirror; its log from here on. The mirror's parts get their
    // names once it is set up, so the frames after the first show them.
    void Frame() {
        // Both logs are cleared first, so every check sees this frame only.
        m_spRenderer->ClearLog();
        m_kVizLog.clear();
        m_spProperty->OnRender(Info(), 0, m_spCamera.Get());
        const CVeskRearViewMirror& kMirror = m_spProperty->GetMirror();
        // Read back after OnRender, because the mirror makes its camera on its first draw. The viz
        // manager compares each pass's camera against this pointer.
        m_pkMirrorCamera = kMirror.GetCamera() ? kMirror.GetCamera()->GetCamera() : nullptr;
        if (kMirror.GetTexture()) m_spRenderer->Label(kMirror.GetTexture(), "mirror");
        Label(kMirror.GetScreenCamera(), "screen");
        Label(kMirror.GetBorderCamera(), "veil");
        Label(kMirror.GetBorderImageCamera(), "border");
        Label(kMirror.GetShineCamera(), "shine");
    }
    // Names each screen polygon of a camera with the given name plus its index, such as border0 to
    // border3 for a four-polygon frame. A camera not made yet is skipped.
    void Label(SgCamera* pkCamera, const std::string& kName) {
        if (!pkCamera) return;
        for (unsigned int i = 0; i < pkCamera->GetScreenPolygons().GetSize(); ++i)
            m_spRenderer->Label(pkCamera->GetScreenPolygons().GetAt(i), kName + std::to_string(i));
    }
    // The labels of the screen polygons drawn, in order.
    std::vector<std::string> Layers() const {
        std::vector<std::string> kLayers;
        // "RenderScreenPolygon(" is 20 characters long, so substr(20, ...) keeps the label up to
        // the first ')'. rfind with position 0 matches only at the start of a line.
        for (const std::string& kLine : m_spRenderer->Log())
            if (kLine.rfind("RenderScreenPolygon(", 0) == 0) kLayers.push_back(kLine.substr(20, kLine.find(')') - 20));
        return kLayers;
    }
    // Searches from iFrom onward and returns the log size when the line is absent; that is why the
    // screen index is checked against the log size before indexing.
    size_t IndexOf(const std::string& kLine, size_t iFrom = 0) const {
        const auto& kLog = m_spRenderer->Log();
        const auto it = std::find(kLog.begin() + static_cast<long>(iFrom), kLog.end(), kLine);
        return static_cast<size_t>(it - kLog.begin());
    }

    SgPointer<SizedRenderer> m_spRenderer = new SizedRenderer;
    CVeskRCPtr<CVeskSgCamera> m_spCamera;
    CVehicle* m_pkCar = nullptr;
    SgPointer<SgNode> m_spCarNode;
    TestLog m_kVizLog;
    SgCamera* m_pkMirrorCamera = nullptr;
    SgPointer<SgFogProperty> m_spFog;
    SgFogProperty* m_pkFog = nullptr;
    CVeskRCPtr<MirrorVizMgr> m_spVizMgr;
    CVeskRCPtr<CVeskCameraPropertyStaticVisibilityManager> m_spProperty;
    CVeskRCPtr<CVeskSgTextureCache> m_spCache;
};

}  // namespace

TEST_F(MirrorTest, TheScreenWidthSetsTheQualityTheTargetSizeAndTheFarPlane) {
    struct Case {
        unsigned int m_uiWidth;
        int m_iQuality;
        unsigned int m_uiTargetWidth;
        float m_fFar;
    };
    // At 1023 the quality is 2 and the target stays 256 wide. One pixel more, at 1024, gives
    // quality 3, a 512 target and a far plane of 3000.
    for (const Case& kCase : {Case{640, 1, 256, 1250.0f}, Case{1023, 2, 256, 2000.0f}, Case{1024, 3, 512, 3000.0f}}) {
        SCOPED_TRACE(kCase.m_uiWidth);
        m_spRenderer->m_uiScreenWidth = kCase.m_uiWidth;
        CVeskRearViewMirror kMirror;
        ASSERT_TRUE(kMirror.SetUp(m_spCamera.Get(), nullptr));
        EXPECT_EQ(kMirror.GetQuality(), kCase.m_iQuality);
        EXPECT_EQ(kMirror.GetTexture()->GetWidth(), kCase.m_uiTargetWidth);
        // Each target is twice as wide as it is high: 256x128 or 512x256.
        EXPECT_EQ(kMirror.GetTexture()->GetHeight(), kCase.m_uiTargetWidth / 2);
        const SgFrustum& kFrustum = kMirror.GetCamera()->GetCamera()->GetFrustum();
        EXPECT_EQ(kFrustum.m_fFar, kCase.m_fFar);
        // The near plane may not sit closer than far divided by the camera's far/near ratio, with
        // 1e-4 allowed for rounding.
        EXPECT_GE(kFrustum.m_fNear, kCase.m_fFar / SgCamera::GetFarNearRatio() - 1e-4f);
        // The main camera's view angles.
        EXPECT_NEAR(kFrustum.m_fTop, 0.375f, 1e-5f);
        EXPECT_NEAR(kFrustum.m_fRight, 0.5f, 1e-5f);
        EXPECT_NEAR(kFrustum.m_fBottom, -0.375f, 1e-5f);
    }
}

TEST_F(MirrorTest, RenderTargetsHalveUntilOneIsMadeAndAFailedMirrorIsNeverTriedAgain) {
    struct Case {
        unsigned int m_uiScreenWidth;
        unsigned int m_uiMaxTarget;
        std::vector<std::string> m_kAsked;
        bool m_bMade;
    };
    // Traced: at 800 wide the first request is 256x128. With a limit of 64, the 256 and 128 widths
    // fail and 64x32 succeeds, so three sizes are asked. At 1280 the first request is 512x256, and
    // 128x64 is the first that fits a limit of 128. With a limit of 0 the halving still ends after
    // 64x32, and the mirror is marked failed.
    const Case kCases[] = {
        {800, 64, {"256x128", "128x64", "64x32"}, true},
        {1280, 128, {"512x256", "256x128", "128x64"}, true},
        {800, 0, {"256x128", "128x64", "64x32"}, false},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_uiMaxTarget);
        m_spRenderer->m_uiScreenWidth = kCase.m_uiScreenWidth;
        m_spRenderer->m_uiMaxTargetWidth = kCase.m_uiMaxTarget;
        m_spRenderer->m_kAsked.clear();
        // A new property for each case, so no failure or mirror from the previous case carries
        // over. Its texture cache is left unset.
        m_spProperty = new CVeskCameraPropertyStaticVisibilityManager(m_spVizMgr.Get(), new CVeskGameObjectVizInfo);
        m_spProperty->SetVehicle(m_pkCar);
        m_spProperty->SetMirrorShown(true);
        Frame();
        EXPECT_EQ(m_spRenderer->m_kAsked, kCase.m_kAsked);
        EXPECT_EQ(m_spProperty->HasMirrorFailed(), !kCase.m_bMade);
        if (kCase.m_bMade) {
            // The second frame is the one whose polygons carry labels, so the picture layer can be
            // identified as screen0.
            Frame();
            EXPECT_EQ(m_spProperty->GetMirror().GetTexture()->GetWidth(), kCase.m_uiMaxTarget);
            EXPECT_EQ(Layers().front(), "screen0");
        } else {
            EXPECT_TRUE(Layers().empty());
            // The main view still ran, the mirror's passes did not.
            EXPECT_EQ(m_kVizLog, (TestLog{"cull main car shown", "prepare main car shown", "render main car shown"}));
            // Every size can now be made, so an unchanged request list after another frame shows
            // that the failed mirror asked for no target again.
            m_spRenderer->m_uiMaxTargetWidth = 4096;
            Frame();
            EXPECT_EQ(m_spRenderer->m_kAsked, kCase.m_kAsked);
            EXPECT_TRUE(Layers().empty());
        }
    }
}

TEST_F(MirrorTest, TheSettingIsReadOnceAndAMirrorSwitchedOffFailsAtItsFirstDraw) {
    // Written under the game root before the first frame, so the mirror's first draw reads the
    // setting as 0 and fails without requesting any target.
    std::ofstream(m_kRoots.Game() + "/Pelvor.ini") << "[Optimize]\nRearViewMirrorAllowed=0\n";
    Frame();
    EXPECT_TRUE(m_spProperty->HasMirrorFailed());
    EXPECT_TRUE(m_spRenderer->m_kAsked.empty());
    EXPECT_TRUE(Layers().empty());

    // The options menu's switch overrides the kept value without writing the file; the failed
    // mirror stays failed for this race.
    SetRearViewMirrorAllowed(true);
    EXPECT_TRUE(IsRearViewMirrorAllowed());
    // The loaded application INI still holds false for the key, because the default of true is not
    // what comes back. The switch therefore changed only the value kept in memory.
    EXPECT_FALSE(CVeskGameObjectsState::GetApplicationIni()->GetBool("Optimize", "RearViewMirrorAllowed", true));
    Frame();
    // No size is asked for on this frame either, even though the switch is now on.
    EXPECT_TRUE(m_spRenderer->m_kAsked.empty());
}

TEST_F(MirrorTest, AMissingSettingAllowsTheMirrorAndIsAddedToTheFile) {
    EXPECT_TRUE(IsRearViewMirrorAllowed());
    CVeskIniFile* pkIni = CVeskGameObjectsState::GetApplicationIni();
    ASSERT_NE(pkIni->FindSection("Optimize"), nullptr);
    // The default of -7 could come back only if the entry were absent, so reading 1 shows the
    // entry was added with the value 1.
    EXPECT_EQ(pkIni->GetInt("Optimize", "RearViewMirrorAllowed", -7), 1);
}

TEST_F(MirrorTest, TheOwnCarIsDrawnInTheMainViewAndHiddenOnlyForTheMirrorsPasses) {
    CameraMarkers* pkMarkers = new CameraMarkers;
    m_spProperty->SetMarkersProperty(pkMarkers);
    Frame();
    Frame();
    EXPECT_EQ(m_kVizLog, (TestLog{"cull main car shown", "prepare main car shown", "render main car shown", "cull mirror car hidden",
                                  "prepare mirror car hidden", "render mirror car hidden"}));
    EXPECT_TRUE(m_pkCar->IsVisible());
    // The markers draw for the mirror's camera.
    ASSERT_EQ(pkMarkers->m_kCameras.size(), 2u);
    EXPECT_EQ(pkMarkers->m_kCameras[1], m_spProperty->GetMirror().GetCamera());
    EXPECT_EQ(pkMarkers->m_kPasses, (std::vector<int>{0, 0}));
    // Detail reduced for the mirror; the camera above the car looking back along -y.
    SgCamera* pkMirror = m_pkMirrorCamera;
    EXPECT_FLOAT_EQ(pkMirror->GetLODAdjust(), 0.35f);
    // The car node sits at the origin, so the mirror camera is 15 units straight above it.
    EXPECT_EQ(pkMirror->GetWorldTranslate(), SgPoint3(0.0f, 0.0f, 15.0f));
    EXPECT_NEAR(pkMirror->GetWorldDirection().y, -1.0f, 1e-5f);
    EXPECT_NEAR(pkMirror->GetWorldUpVector().z, 1.0f, 1e-5f);

    // A car the camera has hidden itself (a bumper view) is not shown by the mirror.
    m_pkCar->SetVisible(false);
    Frame();
    EXPECT_EQ(m_kVizLog.back(), "render mirror car hidden");
    EXPECT_FALSE(m_pkCar->IsVisible());
}

TEST_F(MirrorTest, TheFrameClearsAndFillsTheTargetThenDrawsTheStripAndTheVeilLast) {
    Frame();
    Frame();
    const std::vector<std::string>& kLog = m_spRenderer->Log();
    const size_t iBlackBehindFrame = IndexOf("ClearBuffer((0.3225,0.7775,0.976,0.804), 5)");
    const size_t iTarget = IndexOf("SetRenderTarget(mirror)");
    // Searched from the switch to the target, so a clear of the same form earlier in the log is
    // not taken.
    const size_t iClearTarget = IndexOf("ClearBuffer((0,1,1,0), 5)", iTarget);
    // The first switch back to the screen after the target marks where drawing into the mirror's
    // texture ends.
    const size_t iScreen = IndexOf("SetRenderTarget(null)", iTarget);
    ASSERT_LT(iScreen, kLog.size());
    EXPECT_EQ(kLog[iBlackBehindFrame - 1], "SetBackgroundColor(0,0,0)");
    EXPECT_LT(iBlackBehindFrame, iTarget);
    // No fog and no colour of the track: pale blue, then black again.
    EXPECT_EQ(kLog[iClearTarget - 1], "SetBackgroundColor(0.8,0.8,0.9)");
    EXPECT_EQ(kLog[iClearTarget + 1], "SetBackgroundColor(0,0,0)");
    EXPECT_LT(iClearTarget, iScreen);
    // Without images: the picture, then the veil.
    EXPECT_EQ(Layers(), (std::vector<std::string>{"screen0", "veil0"}));
    // Without the shine image no shine material is made.
    EXPECT_EQ(m_spProperty->GetMirror().GetShineMaterial(), nullptr);
}

TEST_F(MirrorTest, WithTheImagesTheFrameAndTheShineAreDrawnAndTheVeilIsNot) {
    CacheImage(CVeskRearViewMirror::SHINE_IMAGE);
    CacheImage(CVeskRearViewMirror::BORDER_IMAGE);
    // The entry count is taken before drawing. An equal count after two frames shows that both
    // images were found in the cache and nothing was loaded.
    const int iEntries = m_spCache->GetEntryCount();
    Frame();
    Frame();
    // The border frame is four polygons, drawn after the picture and before the shine. No veil0
    // appears once the images are present.
    EXPECT_EQ(Layers(), (std::vector<std::string>{"screen0", "border0", "border1", "border2", "border3", "shine0"}));
    // Found, never loaded.
    EXPECT_EQ(m_spCache->GetEntryCount(), iEntries);

    // Only the shine: it is drawn last, over the picture, and the veil is left out.
    m_spProperty = new CVeskCameraPropertyStaticVisibilityManager(m_spVizMgr.Get(), new CVeskGameObjectVizInfo);
    m_spProperty->SetVehicle(m_pkCar);
    m_spProperty->SetMirrorShown(true);
    // This cache has been asked for the shine only. The border is still registered as a shared
    // texture, yet the test expects no border layers from this cache.
    CVeskRCPtr<CVeskSgTextureCache> spShineOnly = new CVeskSgTextureCache;
    spShineOnly->GetTexture(CVeskSgApplication::DataPath("bitmaps", CVeskRearViewMirror::SHINE_IMAGE).GetText());
    m_spProperty->SetTextureCache(spShineOnly.Get());
    Frame();
    Frame();
    EXPECT_EQ(Layers(), (std::vector<std::string>{"screen0", "shine0"}));
}

TEST_F(MirrorTest, TheShineFadesAsTheCarTurnsAwayFromPlusY) {
    CacheImage(CVeskRearViewMirror::SHINE_IMAGE);
    struct Case {
        SgPoint3 m_kForward;
        float m_fAlpha;
    };
    // The car turns through the headings -y, +x and +y, which give an alpha of 0.2, 0.3 and 0.4.
    // The node's matrix is rebuilt and updated each time, so the mirror sees the new heading.
    for (const Case& kCase : {Case{SgPoint3(0.0f, -1.0f, 0.0f), 0.2f}, Case{SgPoint3(1.0f, 0.0f, 0.0f), 0.3f},
                              Case{SgPoint3(0.0f, 1.0f, 0.0f), 0.4f}}) {
        SCOPED_TRACE(RecordingRenderer::Text(kCase.m_kForward));
        m_spCarNode->SetRotate(Facing(kCase.m_kForward));
        m_spCarNode->Update(SgAVObject::NO_CONTROLLER_TIME);
        // One frame per case is enough: the alpha is read from the mirror's material, not from
        // labelled log lines.
        Frame();
        SgMaterialProperty* pkShine = m_spProperty->GetMirror().GetShineMaterial();
        ASSERT_NE(pkShine, nullptr);
        EXPECT_NEAR(pkShine->GetAlpha(), kCase.m_fAlpha, 1e-6f);
    }
}

TEST_F(MirrorTest, FogIsThickenedForTheMirrorOnlyAndGivesItsBackground) {
    AddFog(0.7f, false, SgColor(0.25f, 0.5f, 0.75f));
    Frame();
    Frame();
    // Switched on and raised (kept at most 1) while the mirror draws, as it was for the main view.
    EXPECT_EQ(m_kVizLog[0], "cull main car shown fog off (0.7,0,0)");
    EXPECT_EQ(m_kVizLog[3], "cull mirror car hidden fog on (1,0,0)");
    // After the frame the fog is off again and back at 0.7, so the thickening lasts only for the
    // mirror's passes.
    EXPECT_FALSE(m_spFog->GetFog());
    EXPECT_FLOAT_EQ(m_spFog->GetDepth(), 0.7f);
    const size_t iClearTarget = IndexOf("ClearBuffer((0,1,1,0), 5)", IndexOf("SetRenderTarget(mirror)"));
    // The fog is present but switched off, and its colour still becomes the background used to
    // clear the target.
    EXPECT_EQ(m_spRenderer->Log()[iClearTarget - 1], "SetBackgroundColor(0.25,0.5,0.75)");

    // A track colour wins over the fog's.
    m_spProperty->SetBackgroundColor(SgPoint3(0.5f, 0.0f, 0.0f));
    // With a depth of 0.25 the mirror's passes see 0.75, whereas the earlier 0.7 was capped at 1.
    m_spFog->SetDepth(0.25f);
    Frame();
    EXPECT_EQ(m_kVizLog[3], "cull mirror car hidden fog on (0.75,0,0)");
    EXPECT_FLOAT_EQ(m_spFog->GetDepth(), 0.25f);
    const size_t iClearAgain = IndexOf("ClearBuffer((0,1,1,0), 5)", IndexOf("SetRenderTarget(mirror)"));
    // The track colour set on the property replaces the fog's colour as the target's background.
    EXPECT_EQ(m_spRenderer->Log()[iClearAgain - 1], "SetBackgroundColor(0.5,0,0)");
}

TEST_F(MirrorTest, AHiddenMirrorDrawsNothing) {
    m_spProperty->SetMirrorShown(false);
    Frame();
    // A hidden mirror is never set up: it has no camera, makes no target request, and only the
    // main view's three passes run.
    EXPECT_EQ(m_spProperty->GetMirror().GetCamera(), nullptr);
    EXPECT_TRUE(m_spRenderer->m_kAsked.empty());
    EXPECT_EQ(m_kVizLog.size(), 3u);
}

// On the OpenGL device: a red square standing behind the car (in -y), out of the main view, shows
// in the middle of the strip at the top of the screen on the mirror's pale background, while the
// rest of the screen keeps its blue.
TEST(MirrorGL, ASquareBehindTheCarAppearsInTheStrip) {
    OffscreenGL kGL;
    // Start returns null when no device could be made; the assertion then prints the renderer's
    // last error.
    SgDX7Renderer* pkRenderer = kGL.Start();
    ASSERT_NE(pkRenderer, nullptr) << SgDX7Renderer::GetLastErrorText();
    {
        CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(false, nullptr);
        SgPointer<SgNode> spRoot = new SgNode;
        SetSceneRoot(*spLevel, spRoot);
        // Upright, facing the car, 60 units behind it at the mirror's height; it glows red.
        SgPointer<SgTriShape> spSquare = MakeFlatSquare(10.0f);
        auto* pkGlow = new SgMaterialProperty;
        pkGlow->SetEmittance(SgColor(1.0f, 0.0f, 0.0f));
        spSquare->AttachProperty(pkGlow);
        SgMatrix3 kStand;
        // The columns send the square's local y to world +z and its local z to world -y, which
        // stands it upright across the y axis.
        kStand.SetCols(SgPoint3(1, 0, 0), SgPoint3(0, 0, 1), SgPoint3(0, -1, 0));
        spSquare->SetRotate(kStand);
        spSquare->SetTranslate(SgPoint3(0.0f, -60.0f, 15.0f));
        spRoot->AttachChild(spSquare);
        spRoot->UpdateProperties();
        spRoot->Update(0.0f, true);

        CVeskRCPtr<CVeskSgCamera> spCamera = new CVeskSgCamera(new SgCamera, false);
        spCamera->GetCamera()->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f));
        spCamera->GetCamera()->SetRenderer(pkRenderer);
        spCamera->GetCamera()->SetScene(spRoot);
        // The main view looks ahead (+y) and sees nothing.
        spCamera->GetCamera()->SgAVObject::SetTranslate(SgPoint3(0.0f, 0.0f, 15.0f));
        spCamera->GetCamera()->Update(0.0f, true);
        // Looking from (0,0,15) toward (0,100,15) keeps the view level and pointed along +y, away
        // from the square at y -60.
        spCamera->GetCamera()->LookAtWorldPoint(SgPoint3(0.0f, 100.0f, 15.0f), SgPoint3(0.0f, 0.0f, 1.0f));
        spCamera->GetCamera()->Update(0.0f, true);

        auto* pkCar = new CAppPlayerVehicle(VeskString("Car"), nullptr);
        SgPointer<SgNode> spCarNode = new SgNode;
        spCarNode->SetRotate(Facing(SgPoint3(0.0f, 1.0f, 0.0f)));
        spCarNode->Update(0.0f, true);
        pkCar->SetNode(spCarNode);
        spLevel->AddObject(pkCar);

        class DrawingVizMgr : public TestVizMgr {
        public:
            using TestVizMgr::TestVizMgr;
            // Each render pass draws its camera's scene, so the mirror's picture actually reaches
            // its target and then the screen.
            void Render(SgPointer<SgCamera> spView, const CVeskGameFrameInfo*) override { spView->Render(); }
        };
        TestLog kLog;
        CVeskRCPtr<DrawingVizMgr> spViz = new DrawingVizMgr("viz", kLog);
        CVeskRCPtr<CVeskCameraPropertyStaticVisibilityManager> spProperty =
            new CVeskCameraPropertyStaticVisibilityManager(spViz.Get(), new CVeskGameObjectVizInfo);
        spProperty->SetVehicle(pkCar);
        spProperty->SetMirrorShown(true);

        // The screen is first cleared to pure blue, so any pixel the mirror does not cover keeps
        // 0x0000FF.
        pkRenderer->SetBackgroundColor(SgColor(0.0f, 0.0f, 1.0f));
        pkRenderer->ClearBuffer(nullptr, SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER);
        CVeskGameFrameInfo kInfo = FrameInfo(spLevel.Get());
        spProperty->OnRender(kInfo, 0, spCamera.Get());
        ASSERT_FALSE(spProperty->HasMirrorFailed());
        ASSERT_NE(spProperty->GetMirror().GetTexture(), nullptr);

        // The strip spans x 0.33..0.77 and the top 3 to 19 % of the 64-pixel screen.
        const int iMidX = static_cast<int>(0.55f * OffscreenGL::kScreen);
        const int iMidY = static_cast<int>(0.11f * OffscreenGL::kScreen);
        // Red under the faint veil.
        const uint32_t uiStrip = kGL.Pixel(iMidX, iMidY);
        // Pixels read as 0x..RRGGBB, as the blue check below confirms, so bits 16 to 23 are red.
        // The test wants red high and both green and blue low.
        EXPECT_GT((uiStrip >> 16) & 0xFFu, 0xC0u) << std::hex << uiStrip;
        EXPECT_LT((uiStrip >> 8) & 0xFFu, 0x40u) << std::hex << uiStrip;
        EXPECT_LT(uiStrip & 0xFFu, 0x40u) << std::hex << uiStrip;
        // Beside the square the mirror's pale background.
        const uint32_t uiBeside = kGL.Pixel(static_cast<int>(0.36f * OffscreenGL::kScreen), iMidY);
        EXPECT_GT(uiBeside & 0xFFu, 0xC0u) << std::hex << uiBeside;
        EXPECT_GT((uiBeside >> 16) & 0xFFu, 0xB0u) << std::hex << uiBeside;
        // Row 48 is three quarters of the way down, well below the strip, so it must still hold
        // the cleared blue.
        EXPECT_EQ(kGL.Pixel(iMidX, 48) & 0xFFFFFFu, 0x0000FFu) << std::hex << kGL.Pixel(iMidX, 48);
        // Released before the block ends, the property first, while the viz manager and camera it
        // was given still exist.
        spProperty.Release();
        spViz.Release();
        spCamera.Release();
        spLevel = nullptr;
    }
    // Stop comes after the block closes, so the level, scene, camera and property are destroyed
    // while the device still exists.
    kGL.Stop();
}

TEST_F(MirrorTest, TheRendererGivesUpTheTargetWhenThePropertyGoes) {
    Frame();
    Frame();
    m_spRenderer->ClearLog();
    // Releasing the last reference to the property must make the renderer purge the mirror's
    // target exactly once. The log was cleared first, so no earlier purge is counted.
    m_spProperty.Release();
    const std::vector<std::string>& kLog = m_spRenderer->Log();
    EXPECT_EQ(std::count(kLog.begin(), kLog.end(), "PurgeTexture(mirror)"), 1);
}
