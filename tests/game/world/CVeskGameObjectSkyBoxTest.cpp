/*
 * Tests the skybox object type and the skybox objects it creates. The type is registered with
 * file, rotation and height settings. Its Initialize loads the sky scene from the last part of the
 * file name and leaves depth test and write off for the whole sky. Each skybox added afterwards
 * gets a camera under a pivot hung from the sky root; the pivot sits at the height and is turned
 * about Z by the rotation. OnObjectsCreated hands the sky's Glow node to the level's Corona type.
 * Render with pass 0 draws the sky and culls the corona, and RenderSkyBoxCorona draws the corona
 * alone and unculls it.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/SgSDK/render/SgTextureQuality.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "game/shadows/CVeskSgCorona.h"
#include "game/world/CVeskGameObjectCoronaType.h"
#include "game/world/CVeskGameObjectSkyBox.h"
#include "game/world/CVeskGameObjectSkyBoxType.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameSceneFileTest.h"

namespace {

class SkyBoxTest : public GameSceneFileTest {
protected:
    // A sky scene: a camera at (1, 2, 3), the sun's glow node, and clouds with a depth property
    // of their own.
    void WriteSky(const char* pcGlowIni = "[General]\nType=Corona\n") {
        SgPointer<SgCamera> spCamera = new SgCamera;
        spCamera->SetName("SkyCam");
        spCamera->SetTranslate(SgPoint3(1.0f, 2.0f, 3.0f));
        SgPointer<SgNode> spClouds = MakeNode("Clouds", "[General]\nType=Nothing\n");
        spClouds->AttachChild(MakeTriangles("CloudShape", 1));
        // This depth property belongs to the clouds alone; after loading, the tests expect exactly
        // one depth property in the whole sky.
        spClouds->AttachProperty(new SgZBufferProperty);
        // SkyRoot has no ini and holds Clouds and Glow; the camera is attached after them.
        SgPointer<SgNode> spSky = MakeNode("SkyRoot", nullptr, {spClouds, MakeNode("Glow", pcGlowIni)});
        spSky->AttachChild(spCamera);
        WriteVrf("sky.vrf", {spSky});
    }
    // Settings are filled in before registration so that the Initialize each test calls later sees
    // them; registration itself is expected to succeed.
    CVeskGameObjectSkyBoxType* Register(const char* pcFileName, float fRotation = 0.0f, float fHeight = 0.0f) {
        auto* pkType = new CVeskGameObjectSkyBoxType(pcFileName);
        pkType->GetSettings().m_fRotation = fRotation;
        pkType->GetSettings().m_fHeight = fHeight;
        EXPECT_TRUE(m_spLevel->RegisterObjectType(pkType));
        return pkType;
    }
    // CreateSkyBoxObject returns null when the level has no skybox type, so only a real object is
    // added to the level.
    CVeskGameObjectSkyBox* AddSkyBox() {
        CVeskGameObjectSkyBox* pkSkyBox = CreateSkyBoxObject(Info());
        if (pkSkyBox) m_spLevel->AddObject(pkSkyBox);
        return pkSkyBox;
    }
};

// Counts z-buffer properties on the object and, through nodes, on every non-null descendant; skips
// empty child slots.
int CountDepthProperties(SgAVObject* pkObject) {
    int iCount = pkObject->GetProperty(SgProperty::ZBUFFER) ? 1 : 0;
    if (auto* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            if (pkNode->GetAt(i)) iCount += CountDepthProperties(pkNode->GetAt(i));
        }
    }
    return iCount;
}

}  // namespace

TEST_F(SkyBoxTest, OnlyTheLastComponentOfTheNameIsLoadedFromTheVrfFolderWithoutDepth) {
    WriteSky();
    // The path mixes backslash, slash and colon, and only the part after the last of them,
    // sky.vrf, is found.
    CVeskGameObjectSkyBoxType* pkType = Register("C:\\Game\\Skies/evening:sky.vrf");
    // Quality 4 is pushed around Initialize to check that loading leaves the current texture
    // quality as it was.
    SgTextureQuality::PushTextureQuality(4);
    pkType->Initialize(Info());
    EXPECT_EQ(SgTextureQuality::GetTextureQuality(), 4);
    SgTextureQuality::PopTextureQuality();
    ASSERT_NE(pkType->GetSkyScene(), nullptr);
    SgNode* pkSky = pkType->GetSkyScene()->GetRoot();
    ASSERT_NE(pkSky, nullptr);
    EXPECT_STREQ(pkSky->GetName(), "SkyRoot");
    // The clouds' own property is gone; the single one left sits on the root with both test and
    // write off.
    EXPECT_EQ(CountDepthProperties(pkSky), 1);
    auto* pkDepth = SgDynamicCast<SgZBufferProperty>(pkSky->GetProperty(SgProperty::ZBUFFER));
    ASSERT_NE(pkDepth, nullptr);
    EXPECT_FALSE(pkDepth->GetZBufferTest());
    EXPECT_FALSE(pkDepth->GetZBufferWrite());
}

// Without a scene the type still yields skybox objects; they have no camera, and both render calls
// run with nothing to draw.
TEST_F(SkyBoxTest, AMissingSkySceneGivesSkyBoxesThatDrawNothing) {
    CVeskGameObjectSkyBoxType* pkType = Register("nosky.vrf");
    pkType->Initialize(Info());
    EXPECT_EQ(pkType->GetSkyScene(), nullptr);
    pkType->OnObjectsCreated(Info());
    CVeskGameObjectSkyBox* pkSkyBox = AddSkyBox();
    ASSERT_NE(pkSkyBox, nullptr);
    EXPECT_EQ(pkSkyBox->GetSkyCamera(), nullptr);
    pkSkyBox->Render(Info(), 0);
    RenderSkyBoxCorona(pkSkyBox, false);
}

TEST_F(SkyBoxTest, ALevelWithoutTheSkyBoxTypeGetsNoSkyBox) { EXPECT_EQ(CreateSkyBoxObject(Info()), nullptr); }

TEST_F(SkyBoxTest, ThreeSkyBoxesOnOneSceneCameraGetTheCameraThenTwoNewOnesAtItsPlace) {
    WriteSky();
    CVeskGameObjectSkyBoxType* pkType = Register("sky.vrf", 0.0f, 50.0f);
    pkType->Initialize(Info());
    ASSERT_NE(pkType->GetSkyScene(), nullptr);
    // The camera read from the scene file; the first skybox reuses this very object.
    SgCamera* pkSceneCamera = pkType->GetSkyScene()->GetCameras().GetAt(0)->GetCamera();
    CVeskGameObjectSkyBox* apkSkyBoxes[3] = {AddSkyBox(), AddSkyBox(), AddSkyBox()};
    EXPECT_EQ(pkType->GetCameraCount(), 3);
    EXPECT_EQ(apkSkyBoxes[0]->GetSkyCamera()->GetCamera(), pkSceneCamera);
    for (int i = 0; i < 3; ++i) {
        CVeskGameObjectSkyBox* pkSkyBox = apkSkyBoxes[i];
        EXPECT_EQ(pkSkyBox->GetName(), VeskString::Format("Skybox%d", i));
        EXPECT_TRUE(pkSkyBox->IsRenderable());
        EXPECT_EQ(pkSkyBox->GetSkyScene(), pkType->GetSkyScene());
        SgCamera* pkCamera = pkSkyBox->GetSkyCamera()->GetCamera();
        // The second and third skyboxes get new cameras that copy the scene camera's local
        // translate.
        if (i > 0) {
            EXPECT_NE(pkCamera, pkSceneCamera);
        }
        EXPECT_EQ(pkCamera->GetTranslate(), SgPoint3(1.0f, 2.0f, 3.0f)) << i;
        SgNode* pkPivot = pkCamera->GetParent();
        ASSERT_NE(pkPivot, nullptr);
        EXPECT_EQ(pkPivot->GetParent(), pkType->GetSkyScene()->GetRoot());
        EXPECT_EQ(pkPivot->GetTranslate(), SgPoint3(0.0f, 0.0f, 50.0f));
        // World position is the pivot's (0, 0, 50) plus the camera's (1, 2, 3): (1, 2, 53).
        EXPECT_EQ(pkCamera->GetWorldTranslate(), SgPoint3(1.0f, 2.0f, 53.0f));
    }
}

TEST_F(SkyBoxTest, RotateNinetyTurnsThePivotAQuarterTurnAboutZ) {
    WriteSky();
    CVeskGameObjectSkyBoxType* pkType = Register("sky.vrf");
    CVeskRCPtr<CVeskIniFile> spTrack = new CVeskIniFakeFile("track", "[Sky]\nSkyBoxRotate=90\nSkyBoxHeight=-5\n");
    // The section names no file, so the name given at registration stays; rotation 90 and height
    // -5 are read.
    pkType->ReadSkyBoxSettings(spTrack->FindSection("Sky"), true);
    EXPECT_EQ(pkType->GetSettings().m_kFileName, "sky.vrf");
    pkType->Initialize(Info());
    CVeskGameObjectSkyBox* pkSkyBox = AddSkyBox();
    SgNode* pkPivot = pkSkyBox->GetSkyCamera()->GetCamera()->GetParent();
    SgMatrix3 kQuarter;
    // The 90 degrees from the ini becomes pi/2 radians about Z on the pivot.
    kQuarter.MakeZRotation(std::numbers::pi_v<float> / 2.0f);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(pkPivot->GetRotate().GetEntry(r, c), kQuarter.GetEntry(r, c), 1e-6f);
    }
    EXPECT_EQ(pkPivot->GetTranslate(), SgPoint3(0.0f, 0.0f, -5.0f));
    // The camera follows the world camera's rotation and frustum sides.
    SgMatrix3 kTurn;
    kTurn.MakeXRotation(0.5f);
    pkSkyBox->SetSkyCameraRotation(kTurn);
    EXPECT_EQ(pkSkyBox->GetSkyCamera()->GetCamera()->GetRotate(), kTurn);
    // Far is sampled before the call to show that SetSkyCameraFrustum changes only the four sides.
    const float fFar = pkSkyBox->GetSkyCamera()->GetCamera()->GetFrustum().m_fFar;
    pkSkyBox->SetSkyCameraFrustum(-0.5f, 0.5f, 0.4f, -0.4f);
    const SgFrustum& kFrustum = pkSkyBox->GetSkyCamera()->GetCamera()->GetFrustum();
    EXPECT_EQ(kFrustum.m_fLeft, -0.5f);
    EXPECT_EQ(kFrustum.m_fTop, 0.4f);
    EXPECT_EQ(kFrustum.m_fFar, fFar);
}

TEST_F(SkyBoxTest, TheSkyCoronaIsHiddenFromTheSkyAndDrawnAloneOverTheWorld) {
    WriteSky();
    // A test type named Corona logs each object it creates, showing which sky node becomes the
    // corona.
    ASSERT_TRUE(m_spLevel->RegisterObjectType(new TestGameObjectType("Corona", &m_kLog)));
    CVeskGameObjectSkyBoxType* pkType = Register("sky.vrf");
    pkType->Initialize(Info());
    pkType->OnObjectsCreated(Info());
    EXPECT_EQ(m_kLog, (TestLog{"create Glow"}));
    CVeskGameObject* pkCorona = pkType->GetCoronaObject();
    ASSERT_NE(pkCorona, nullptr);
    EXPECT_EQ(pkCorona->GetLevel(), m_spLevel.Get());

    CVeskGameObjectSkyBox* pkSkyBox = AddSkyBox();
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    pkSkyBox->GetSkyCamera()->GetCamera()->SetRenderer(spRenderer);
    // Pass 1 draws nothing and leaves the corona visible; pass 0 draws the sky and culls the
    // corona node.
    pkSkyBox->Render(Info(), 1);
    EXPECT_TRUE(spRenderer->Log().empty());
    EXPECT_FALSE(pkCorona->GetNode()->GetAppCulled());
    pkSkyBox->Render(Info(), 0);
    EXPECT_FALSE(spRenderer->Log().empty());
    EXPECT_TRUE(pkCorona->GetNode()->GetAppCulled());

    spRenderer->ClearLog();
    // With true nothing is drawn; with false the corona is drawn alone, after which no child of
    // the sky root remains culled.
    RenderSkyBoxCorona(pkSkyBox, true);
    EXPECT_TRUE(spRenderer->Log().empty());
    RenderSkyBoxCorona(pkSkyBox, false);
    EXPECT_FALSE(spRenderer->Log().empty());
    SgNode* pkSky = pkType->GetSkyScene()->GetRoot();
    for (unsigned int i = 0; i < pkSky->GetArrayCount(); ++i) {
        if (pkSky->GetAt(i)) {
            EXPECT_FALSE(pkSky->GetAt(i)->GetAppCulled()) << i;
        }
    }
    // Detaches the recording renderer from the sky camera before the test ends.
    pkSkyBox->GetSkyCamera()->GetCamera()->SetRenderer(nullptr);
}

TEST_F(SkyBoxTest, ASkyNodeNamingNoTypeCountsAsTheCorona) {
    // Glow gets only a Lighting section and no General Type, yet it is still handed to the Corona
    // type.
    WriteSky("[Lighting]\nDynamic=1\n");
    ASSERT_TRUE(m_spLevel->RegisterObjectType(new TestGameObjectType("Corona", &m_kLog)));
    CVeskGameObjectSkyBoxType* pkType = Register("sky.vrf");
    pkType->Initialize(Info());
    pkType->OnObjectsCreated(Info());
    EXPECT_EQ(m_kLog, (TestLog{"create Glow"}));
}

TEST_F(SkyBoxTest, TheSkyGlowIsACoronaObjectOfTheLevel) {
    WriteSky();
    // The real corona type: its object wraps the Glow node and parents its corona under it.
    ASSERT_TRUE(m_spLevel->RegisterObjectType(new CVeskGameObjectCoronaType));
    CVeskGameObjectSkyBoxType* pkType = Register("sky.vrf");
    pkType->Initialize(Info());
    pkType->OnObjectsCreated(Info());
    auto* pkCorona = dynamic_cast<CVeskGameObjectCorona*>(pkType->GetCoronaObject());
    ASSERT_NE(pkCorona, nullptr);
    ASSERT_NE(pkCorona->GetCorona(), nullptr);
    SgAVObject* pkGlow = pkCorona->GetNode();
    ASSERT_NE(pkGlow, nullptr);
    EXPECT_STREQ(pkGlow->GetName(), "Glow");
    EXPECT_EQ(pkCorona->GetCorona()->GetParent(), pkGlow);
    CVeskGameObjectSkyBox* pkSkyBox = AddSkyBox();
    // The same cull-then-uncull cycle as above, seen on the Glow node itself.
    pkSkyBox->Render(Info(), 0);
    EXPECT_TRUE(pkGlow->GetAppCulled());
    RenderSkyBoxCorona(pkSkyBox, false);
    EXPECT_FALSE(pkGlow->GetAppCulled());
}
