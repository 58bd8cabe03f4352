// A small scene file of nodes, triangle shapes, strips, properties and a light, written, loaded,
// updated and drawn through a camera from two places: which objects are drawn, by which
// operation, with which render state and which lights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriStrip.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

using Lines = std::vector<std::string>;

// A unit cube's eight corners round the origin and its twelve triangles.
SgTriShape* Cube(const char* pcName) {
    std::vector<SgPoint3> kCorners;
    for (int i = 0; i < 8; ++i) kCorners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    SgTriShape* pkShape = new SgTriShape(8, OwnedArray(kCorners), nullptr, nullptr, nullptr, 12,
                                         OwnedIndices({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5}));
    pkShape->CalculateNormals();
    pkShape->SetName(pcName);
    return pkShape;
}

SgNode* Group(const char* pcName, const SgPoint3& kAt) {
    SgNode* pkNode = new SgNode;
    pkNode->SetName(pcName);
    pkNode->SetTranslate(kAt);
    return pkNode;
}

// root (material)
//   near at x = 10 (wireframe, lit by the light): "box" tri-shape, "ribbon" strips one up
//   far at x = -10: "strip" single strip, "copy" tri-shape sharing the box's data
//   light (child of root, lighting only the near group)
SgNode* BuildScene() {
    SgNode* pkRoot = Group("root", SgPoint3());
    SgMaterialProperty* pkMaterial = new SgMaterialProperty;
    pkMaterial->SetName("material");
    pkRoot->AttachProperty(pkMaterial);

    SgNode* pkNear = Group("near", SgPoint3(10, 0, 0));
    SgWireframeProperty* pkWireframe = new SgWireframeProperty;
    pkWireframe->SetName("wireframe");
    pkNear->AttachProperty(pkWireframe);
    SgTriShape* pkBox = Cube("box");
    pkNear->AttachChild(pkBox);
    SgTriStrips* pkRibbon =
        new SgTriStrips(6,
                        OwnedArray({SgPoint3(0, 0, 0), SgPoint3(0, 1, 0), SgPoint3(0, 0, 1), SgPoint3(0, 1, 1),
                                    SgPoint3(0, 0, 2), SgPoint3(0, 1, 2)}),
                        nullptr, nullptr, nullptr, 4, 1, OwnedIndices({6}), OwnedIndices({0, 1, 2, 3, 4, 5}));
    pkRibbon->SetName("ribbon");
    pkRibbon->SetTranslate(SgPoint3(0, 2, 0));
    pkNear->AttachChild(pkRibbon);
    pkRoot->AttachChild(pkNear);

    SgNode* pkFar = Group("far", SgPoint3(-10, 0, 0));
    SgTriStrip* pkStrip =
        new SgTriStrip(OwnedArray({SgPoint3(0, 0, 0), SgPoint3(0, 1, 0), SgPoint3(0, 0, 1), SgPoint3(0, 1, 1)}),
                       nullptr, nullptr, nullptr, 2);
    pkStrip->SetName("strip");
    pkFar->AttachChild(pkStrip);
    SgTriShape* pkCopy = new SgTriShape(pkBox->GetTriShapeData());
    pkCopy->SetName("copy");
    pkCopy->SetTranslate(SgPoint3(0, -2, 0));
    pkFar->AttachChild(pkCopy);
    pkRoot->AttachChild(pkFar);

    SgPointLight* pkLight = new SgPointLight;
    pkLight->SetName("light");
    pkRoot->AttachChild(pkLight);
    pkNear->AttachEffect(pkLight);
    return pkRoot;
}

class SgTriKindsSceneTest : public ::testing::Test {
protected:
    void TearDown() override {
        SgTriStripsData::ResetStripWalk();
        SgGeometryState::ResetForTests();
        SgSceneState::ResetForTests();
    }

    // The draws of one frame as "operation object with state, effects".
    Lines Frame(const SgPoint3& kCameraAt) {
        m_spCamera->SetTranslate(kCameraAt);
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spRenderer->ClearLog();
        EXPECT_TRUE(m_spCamera->Render());
        Lines kDraws;
        for (const std::string& kLine : m_spRenderer->Log()) {
            if (kLine.rfind("Render", 0) != 0) continue;
            const size_t uiOpen = kLine.find('(');
            const std::string kObject = kLine.substr(uiOpen + 1, kLine.find(',') - uiOpen - 1);
            kDraws.push_back(kLine.substr(0, uiOpen) + " " + kObject + kLine.substr(kLine.find(" with ")));
        }
        return kDraws;
    }

    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
    SgPointer<SgCamera> m_spCamera = new SgCamera;
};

}  // namespace

TEST_F(SgTriKindsSceneTest, LoadedSceneIsDrawnWithItsStatesFromTwoPlaces) {
    std::string kBytes;
    {
        SgPointer<SgNode> spScene = BuildScene();
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(spScene);
        kBytes = kWriter.Write();
    }
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
    ASSERT_EQ(kStream.GetTopLevelObjectCount(), 1u);
    SgPointer<SgNode> spRoot = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(spRoot, nullptr);

    auto* pkBox = SgDynamicCast<SgTriShape>(spRoot->GetObjectByName("box"));
    auto* pkCopy = SgDynamicCast<SgTriShape>(spRoot->GetObjectByName("copy"));
    auto* pkRibbon = SgDynamicCast<SgTriStrips>(spRoot->GetObjectByName("ribbon"));
    auto* pkStrip = SgDynamicCast<SgTriStrip>(spRoot->GetObjectByName("strip"));
    auto* pkLight = SgDynamicCast<SgPointLight>(spRoot->GetObjectByName("light"));
    ASSERT_TRUE(pkBox && pkCopy && pkRibbon && pkStrip && pkLight);
    // The file kept one data object for the two shapes that shared it.
    EXPECT_EQ(pkBox->GetModelData(), pkCopy->GetModelData());
    EXPECT_EQ(pkBox->GetTriShapeData()->GetTriangleCount(), 12);

    spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    spRoot->UpdateProperties();
    spRoot->UpdateEffects();

    m_spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
    m_spCamera->SetRenderer(m_spRenderer);
    m_spCamera->SetScene(spRoot);
    m_spRenderer->SetLogDrawStates(true);
    m_spRenderer->Label(pkBox->GetModelData(), "boxData");
    m_spRenderer->Label(pkRibbon->GetModelData(), "ribbonData");
    m_spRenderer->Label(pkStrip->GetModelData(), "stripData");
    m_spRenderer->Label(pkBox->GetPropertyState(), "nearState");
    m_spRenderer->Label(pkStrip->GetPropertyState(), "farState");
    m_spRenderer->Label(pkBox->GetEffectState(), "lit");

    // The states hold what the file's properties and light gave them.
    const SgPropertyState* pkNearState = pkBox->GetPropertyState();
    const SgPropertyState* pkFarState = pkStrip->GetPropertyState();
    ASSERT_TRUE(pkNearState && pkFarState);
    ASSERT_NE(pkNearState->GetWireframe(), nullptr);
    EXPECT_STREQ(pkNearState->GetWireframe()->GetName(), "wireframe");
    EXPECT_STREQ(pkNearState->GetMaterial()->GetName(), "material");
    EXPECT_STREQ(pkFarState->GetMaterial()->GetName(), "material");
    EXPECT_NE(pkFarState->GetWireframe(), pkNearState->GetWireframe());
    EXPECT_EQ(pkRibbon->GetPropertyState(), pkNearState);
    EXPECT_EQ(pkCopy->GetPropertyState(), pkFarState);
    ASSERT_NE(pkBox->GetEffectState(), nullptr);
    EXPECT_EQ(pkBox->GetEffectState()->GetLightList()->m_pkEffect, pkLight);
    EXPECT_EQ(pkRibbon->GetEffectState(), pkBox->GetEffectState());
    EXPECT_EQ(pkStrip->GetEffectState(), nullptr);

    // From the origin looking along +x only the near group is in view.
    EXPECT_EQ(Frame(SgPoint3(0, 0, 0)),
              (Lines{"RenderTriShape boxData with nearState, lit", "RenderTriStrips ribbonData with nearState, lit"}));
    // From further back everything is, in scene order; the copy draws the shared data.
    EXPECT_EQ(Frame(SgPoint3(-30, 0, 0)),
              (Lines{"RenderTriShape boxData with nearState, lit", "RenderTriStrips ribbonData with nearState, lit",
                     "RenderTriStrip stripData with farState, null", "RenderTriShape boxData with farState, null"}));
    // Each frame is framed by the renderer's begin and end.
    EXPECT_EQ(m_spRenderer->Log().front().rfind("SetCameraData(", 0), 0u) << m_spRenderer->Log().front();
}
