// The demo data's race markers and mirror images, read back the way the race reads them: the
// marker scenes into the markers' pool, the preload list into the race's texture cache, where the
// mirror finds its shine and frame.
#include <gtest/gtest.h>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgPixelFormat.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "game/cameras/CAppCameraPropertyMarkers.h"
#include "game/cameras/CCamerasState.h"
#include "game/cameras/properties/CVeskRearViewMirror.h"
#include "game/race/CAppPreload.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgGeometryCache.h"
#include "shell/CVeskSgTextureCache.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoMarkers.h"

namespace {

// Fixture that writes the demo's marker data and mirror data under the game root before each test,
// after the base fixture's own setup; an ASSERT failure in SetUp stops the test before its body
// runs.
class PelvorDemoMarkersTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        // The default ini file system is destroyed here and again in TearDown, so each test starts
        // and ends without one left over from another test.
        CVeskIniFileSystem::DestroyDefault();
        ASSERT_TRUE(PelvorDemoData::WriteMarkerData(m_kRoots.Game()));
        ASSERT_TRUE(PelvorDemoData::WriteMirrorData(m_kRoots.Game()));
    }
    void TearDown() override {
        CVeskIniFileSystem::DestroyDefault();
        GameSceneFileTest::TearDown();
    }
};

}  // namespace

// The pool must hold exactly 11 marker scenes. Each must load with an empty message text, have a
// sign material, and have exactly ten elements, indexed 0 to 9 in order and all colourable.
TEST_F(PelvorDemoMarkersTest, EveryMarkerSceneLoadsWithItsSignAndTenColourableSegments) {
    // Built with a null argument: only the pool that PreloadGeometries fills is checked here.
    CVeskRCPtr<CAppCameraPropertyMarkers> spMarkers = new CAppCameraPropertyMarkers(nullptr);
    spMarkers->PreloadGeometries();
    CMarkerGeomPool* pkPool = spMarkers->GetPool();
    ASSERT_EQ(pkPool->GetCount(), 11);
    for (int i = 0; i < pkPool->GetCount(); ++i) {
        CMarkerGeom* pkGeom = pkPool->GetAt(i);
        SCOPED_TRACE(pkGeom->GetFileName().GetText());
        EXPECT_STREQ(pkGeom->GetMessages().GetText(), "");
        ASSERT_NE(pkGeom->GetSignMaterial(), nullptr);
        ASSERT_EQ(pkGeom->GetElements().size(), 10u);
        for (size_t k = 0; k < 10; ++k) {
            // The element at slot k must carry index k, so a segment can be found by its position.
            EXPECT_EQ(pkGeom->GetElements()[k].GetIndex(), static_cast<int>(k));
            EXPECT_TRUE(pkGeom->GetElements()[k].IsColorable());
        }
    }
    // The arrow scene must be in the pool under its own file name, not only as one of the eleven
    // counted.
    EXPECT_NE(pkPool->Find(CAppCameraPropertyMarkers::ARROW_FILE), nullptr);
    // The colours of the file: the leader's sign gold, a short health bar red.
    const CMarkerColors& kColors = CCamerasState::Get().m_kMarkerColors;
    EXPECT_NEAR(kColors.m_akPosition[0].g, 0.85f, 1e-5f);
    EXPECT_EQ(kColors.m_akHealth[0], SgColorA(1, 0, 0, 1));
}

// Runs the preload list against fresh caches, then checks that the mirror can set itself up from
// the texture cache alone.
TEST_F(PelvorDemoMarkersTest, ThePreloadListPutsTheMirrorImagesIntoTheRacesTextureCache) {
    // The list loads the track's and the cars' files too.
    ASSERT_TRUE(PelvorDemoData::WriteAll(m_kRoots.Game()));
    // Created outside the inner block so it outlives the preload and both geometry caches, which
    // are freed at the block's end; the mirror reads from it later.
    CVeskRCPtr<CVeskSgTextureCache> spCache = new CVeskSgTextureCache;
    {
        CVeskRCPtr<CVeskSgGeometryCache> spPhysics = new CVeskSgGeometryCache(false, false);
        CVeskRCPtr<CVeskSgGeometryCache> spScenes = new CVeskSgGeometryCache(false, false);
        CAppPreload kPreload(spPhysics.Get(), spScenes.Get(), spCache.Get());
        EXPECT_EQ(kPreload.Run(CVeskSgApplication::DataPath("Ini", "PreLoad.INI").GetText()), 0);
    }
    SgTexture* pkShine =
        spCache->FindTexture(CVeskSgApplication::DataPath("bitmaps", CVeskRearViewMirror::SHINE_IMAGE).GetText());
    ASSERT_NE(pkShine, nullptr);
    // Both are images of the engine's own kind, read from the scene file's pixel data.
    for (const char* pcImage : {CVeskRearViewMirror::SHINE_IMAGE, CVeskRearViewMirror::BORDER_IMAGE}) {
        // Zeroed first, so a failed read leaves sizes of 0 and the size checks fail as well.
        unsigned int uiWidth = 0;
        unsigned int uiHeight = 0;
        SgPixelFormat kFormat;
        bool bMipmaps = false;
        EXPECT_TRUE(SgImageConverter::GetImageConverter()->ReadImageFileInfo(
            CVeskSgApplication::DataPath("bitmaps", pcImage).GetText(), uiWidth, uiHeight, kFormat, bMipmaps))
            << pcImage;
        // Both images are square, with each side equal to kMirrorImageSize.
        EXPECT_EQ(uiWidth, static_cast<unsigned int>(PelvorDemoData::kMirrorImageSize));
        EXPECT_EQ(uiHeight, static_cast<unsigned int>(PelvorDemoData::kMirrorImageSize));
    }
    ASSERT_NE(spCache->FindTexture(CVeskSgApplication::DataPath("bitmaps", CVeskRearViewMirror::BORDER_IMAGE).GetText()),
              nullptr);

    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    CVeskRCPtr<CVeskSgCamera> spCamera = new CVeskSgCamera(new SgCamera, false);
    spCamera->GetCamera()->SetRenderer(spRenderer);
    {
        // Scoped so the mirror is destroyed before the test releases its camera reference below.
        CVeskRearViewMirror kMirror;
        ASSERT_TRUE(kMirror.SetUp(spCamera.Get(), spCache.Get()));
        EXPECT_NE(kMirror.GetShineCamera(), nullptr);
        EXPECT_NE(kMirror.GetBorderImageCamera(), nullptr);
    }
    // The test's reference to the camera is dropped only after the mirror that used it has been
    // destroyed.
    spCamera.Release();
}
