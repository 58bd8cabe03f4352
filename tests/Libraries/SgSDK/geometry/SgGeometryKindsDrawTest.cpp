// Each drawable kind through culling into the recording renderer: the right draw operation with
// the object's data, and lines lit without texture effects.
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/geometry/SgLines.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriStrip.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "Libraries/SgSDK/geometry/SgTriangles.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"

namespace SgGeometryKindsDrawTestFile {

namespace {

// A test effect that reports the environment-map texture mode. It gives effect-state building a
// texture effect that lines are expected to drop.
class KindsTestEnvironmentMap : public SgDynamicEffect {
    SG_DECLARE_RTTI
public:
    KindsTestEnvironmentMap() : SgDynamicEffect(TEXTURE_EFFECT) {}
    int GetTextureMode() const override { return SgDynamicEffectState::ENVIRONMENT_MAP; }
};

SG_IMPLEMENT_RTTI(KindsTestEnvironmentMap, SgDynamicEffect);

using Lines = std::vector<std::string>;

// Each call makes a new owned array, because each data object below is given its own.
SgPoint3* Triangle3() { return OwnedArray({SgPoint3(0, 0, 0), SgPoint3(1, 0, 0), SgPoint3(0, 1, 0)}); }

class SgGeometryKindsDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetRenderer and Update must precede any cull, so the camera draws into the recording
        // renderer with its frustum in place.
        m_spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
        m_spCamera->SetRenderer(m_spRenderer);
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
    void TearDown() override {
        // Resets the shared geometry and scene state, so states shared between objects do not
        // carry over into the next test.
        SgGeometryState::ResetForTests();
        SgSceneState::ResetForTests();
    }
    // Places the object in front of the camera (which looks along +x) under the root.
    void Add(SgAVObject* pkObject, const char* pcDataLabel, SgGeometryData* pkData) {
        // Every object sits at x = 10, inside the frustum's 1..100 depth range. Labelling the data
        // makes the log show its name in place of a pointer.
        pkObject->SetTranslate(SgPoint3(10.0f, 0.0f, 0.0f));
        m_spRoot->AttachChild(pkObject);
        m_spRenderer->Label(pkData, pcDataLabel);
    }
    // The draw lines of one cull, cut after the data's label.
    Lines Draws() {
        // Transforms and bounds, then properties, then effects are brought up to date before
        // culling. The log is cleared so only this cull's lines remain.
        m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();
        m_spRenderer->ClearLog();
        m_spRoot->Cull(m_spCamera);
        Lines kDraws;
        for (const std::string& kLine : m_spRenderer->Log()) {
            // rfind with position 0 only matches at the start, so this keeps lines beginning with
            // "Render".
            if (kLine.rfind("Render", 0) != 0) continue;
            const size_t uiComma = kLine.find(',');
            // The line is cut at the first comma. If the next argument is "null" (a skin), ",
            // null" is added back. So "RenderTriShape(shapeData, null, ...)" becomes
            // "RenderTriShape(shapeData, null)" and "RenderLines(linesData, ...)" becomes
            // "RenderLines(linesData)".
            const std::string kSkin = kLine.substr(uiComma + 2, 4) == "null" ? ", null" : "";
            kDraws.push_back(kLine.substr(0, uiComma) + kSkin + ")");
        }
        return kDraws;
    }

    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
    SgPointer<SgCamera> m_spCamera = new SgCamera;
    SgPointer<SgNode> m_spRoot = new SgNode;
};

}  // namespace

TEST_F(SgGeometryKindsDrawTest, EveryKindDrawsThroughItsOwnOperation) {
    SgTriShape* pkShape = new SgTriShape(3, Triangle3(), nullptr, nullptr, nullptr, 1, OwnedIndices({0, 1, 2}));
    Add(pkShape, "shapeData", pkShape->GetModelData());
    SgTriangles* pkTriangles = new SgTriangles(3, Triangle3(), nullptr, nullptr, nullptr);
    Add(pkTriangles, "trianglesData", pkTriangles->GetModelData());
    SgTriStrip* pkStrip = new SgTriStrip(Triangle3(), nullptr, nullptr, nullptr, 1);
    Add(pkStrip, "stripData", pkStrip->GetModelData());
    SgTriStrips* pkStrips =
        new SgTriStrips(3, Triangle3(), nullptr, nullptr, nullptr, 1, 1, OwnedIndices({3}), OwnedIndices({0, 1, 2}));
    Add(pkStrips, "stripsData", pkStrips->GetModelData());
    SgLines* pkLines =
        new SgLines(new SgLinesData(3, Triangle3(), nullptr, nullptr, nullptr, OwnedArray<unsigned char>({1, 1, 1})));
    Add(pkLines, "linesData", pkLines->GetModelData());

    EXPECT_EQ(Draws(),
              (Lines{"RenderTriShape(shapeData, null)", "RenderTriangles(trianglesData)", "RenderTriStrip(stripData)",
                     "RenderTriStrips(stripsData, null)", "RenderLines(linesData)"}));
    // The world transform and bound follow the object.
    const std::string kLine = m_spRenderer->Log().back();
    EXPECT_NE(kLine.find(RecordingRenderer::Text(pkLines->GetWorldBound())), std::string::npos) << kLine;
    // The triangle's bound is centred at (0.5, 0.5, 0). Moved by the object's x = 10, that gives
    // (10.5, 0.5, 0).
    EXPECT_EQ(pkLines->GetWorldBound().m_kCenter, SgPoint3(10.5f, 0.5f, 0.0f));

    // Turned away, nothing is drawn.
    m_spCamera->SetTranslate(SgPoint3(20.0f, 0.0f, 0.0f));
    m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    EXPECT_EQ(Draws(), Lines{});
}

TEST_F(SgGeometryKindsDrawTest, LinesAreLitButNeverGetTextureEffects) {
    SgPointer<SgPointLight> spLight = new SgPointLight;
    SgPointer<KindsTestEnvironmentMap> spEnvironment = new KindsTestEnvironmentMap;
    m_spRoot->AttachEffect(spLight);
    m_spRoot->AttachEffect(spEnvironment);
    // The shape comes first, so that its state is the one equal states would share.
    SgTriShape* pkShape = new SgTriShape(3, Triangle3(), nullptr, nullptr, nullptr, 1, OwnedIndices({0, 1, 2}));
    Add(pkShape, "shapeData", pkShape->GetModelData());
    SgLines* pkLines = new SgLines(new SgLinesData(3, Triangle3(), nullptr, nullptr, nullptr, nullptr));
    Add(pkLines, "linesData", pkLines->GetModelData());
    SgLines* pkMoreLines = new SgLines(new SgLinesData(3, Triangle3(), nullptr, nullptr, nullptr, nullptr));
    Add(pkMoreLines, "moreLinesData", pkMoreLines->GetModelData());
    // With draw states logged, each Render line ends with the effect state's label, which the loop
    // below takes from after the last ", ".
    m_spRenderer->SetLogDrawStates(true);
    m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    m_spRoot->UpdateEffects();

    const SgDynamicEffectState* pkShapeState = pkShape->GetEffectState();
    ASSERT_NE(pkShapeState, nullptr);
    // The shape keeps the environment map.
    EXPECT_EQ(pkShapeState->GetEnvironmentMap(), spEnvironment.Get());
    const SgDynamicEffectState* pkLinesState = pkLines->GetEffectState();
    ASSERT_NE(pkLinesState, nullptr);
    // The lines' state drops the map but still holds exactly one light: the list has one entry and
    // no next.
    EXPECT_FALSE(pkLinesState->HasTextureEffects());
    EXPECT_EQ(pkLinesState->GetEnvironmentMap(), nullptr);
    ASSERT_NE(pkLinesState->GetLightList(), nullptr);
    EXPECT_EQ(pkLinesState->GetLightList()->m_pkEffect, spLight.Get());
    EXPECT_EQ(pkLinesState->GetLightList()->m_pkNext, nullptr);
    // Lines that see the same lights share one state.
    EXPECT_EQ(pkMoreLines->GetEffectState(), pkLinesState);

    m_spRenderer->Label(pkShapeState, "lightAndMap");
    m_spRenderer->Label(pkLinesState, "lightOnly");
    m_spRenderer->ClearLog();
    m_spRoot->Cull(m_spCamera);
    Lines kDraws;
    for (const std::string& kLine : m_spRenderer->Log()) {
        if (kLine.rfind("Render", 0) == 0) kDraws.push_back(kLine.substr(kLine.rfind(", ") + 2));
    }
    // The shape draws first with light and map, then both line objects draw with the shared
    // light-only state.
    EXPECT_EQ(kDraws, (Lines{"lightAndMap", "lightOnly", "lightOnly"}));

    // Without texture effects the incoming state itself is kept.
    m_spRoot->DetachEffect(spEnvironment);
    m_spRoot->UpdateEffects();
    // Once no texture effect is present, the lines take the same state object as the shape.
    EXPECT_EQ(pkLines->GetEffectState(), pkShape->GetEffectState());
}

TEST_F(SgGeometryKindsDrawTest, LineSegmentsFollowTheFlags) {
    struct Case {
        const char* pcName;
        std::vector<unsigned char> kFlags;
        std::vector<unsigned short> kSegments;
    };
    // A nonzero flag at i joins vertex i to vertex i + 1, and the last vertex joins back to 0. So
    // {1,0,1,0} gives 0-1 and 2-3, and {0,0,0,7} gives only 3-0, because any nonzero value counts.
    const Case akCases[] = {
        {"closed square", {1, 1, 1, 1}, {0, 1, 1, 2, 2, 3, 3, 0}},
        {"open polyline", {1, 1, 1, 0}, {0, 1, 1, 2, 2, 3}},
        {"two separate segments", {1, 0, 1, 0}, {0, 1, 2, 3}},
        {"only the closing segment", {0, 0, 0, 7}, {3, 0}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        SgPointer<SgLinesData> spData =
            new SgLinesData(4, OwnedArray({SgPoint3(0, 0, 0), SgPoint3(1, 0, 0), SgPoint3(1, 1, 0), SgPoint3(0, 1, 0)}),
                            nullptr, nullptr, nullptr, OwnedArray(kCase.kFlags));
        // Each segment is a pair of indices, so the count is half the expected list's length.
        ASSERT_EQ(spData->GetSegmentCount(), kCase.kSegments.size() / 2);
        std::vector<unsigned short> kSegments(kCase.kSegments.size());
        // The buffer is sized here to two entries per segment, and GetSegments fills it.
        spData->GetSegments(kSegments.data());
        EXPECT_EQ(kSegments, kCase.kSegments);
    }
    // With no flag array there are no segments, even with vertices present.
    SgPointer<SgLinesData> spNoFlags = new SgLinesData(2, Triangle3(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(spNoFlags->GetSegmentCount(), 0u);
}

}  // namespace SgGeometryKindsDrawTestFile
