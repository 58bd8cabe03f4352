// The sort-adjust node in a frame drawn through an alpha-sorting renderer: which geometry of its
// subtree is drawn at once, which is sorted with the scene and which in the node's own
// accumulator, and that the renderer's accumulator is the same afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgSortAdjustNode.h"
#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "tests/Libraries/SgSDK/render/SgCameraTestObjects.h"

namespace {

class SgSortAdjustNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SgCameraState::ResetForTests();
        SgRenderStateGlobals::ResetForTests();
        m_spRenderer->SetLogDrawStates(true);
        m_spRenderer->SetAccumulator(m_spSceneAccumulator);
        // Looks along +x.
        m_spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spCamera->SetRenderer(m_spRenderer);

        // root: a (20 away), adjust [b1 (5), b2 (8)], c (15). The nodes have no bounds of their
        // own here, so they skip the plane test.
        m_spRoot->SetExtraFlagBit(true, SgAVObject::NO_PLANE_TEST_BIT);
        m_spAdjust->SetExtraFlagBit(true, SgAVObject::NO_PLANE_TEST_BIT);
        m_spRoot->AttachChild(Blended("a", 20.0f));
        m_spRoot->AttachChild(m_spAdjust);
        m_spRoot->AttachChild(Blended("c", 15.0f));
        m_spAdjust->AttachChild(Blended("b1", 5.0f));
        m_spAdjust->AttachChild(Blended("b2", 8.0f));
        m_spCamera->SetScene(m_spRoot);
    }
    void TearDown() override {
        m_spCamera->SetScene(nullptr);
        m_spCamera = nullptr;
        SgCameraState::ResetForTests();
        SgRenderStateGlobals::ResetForTests();
    }

    ViewTestGeometry* Blended(const char* pcName, float fDepth) {
        ViewTestGeometry* pkGeometry = new ViewTestGeometry(pcName, SgBound(SgPoint3(fDepth, 0.0f, 0.0f), 1.0f));
        pkGeometry->SetBlended(1);
        pkGeometry->Label(*m_spRenderer);
        return pkGeometry;
    }

    std::vector<std::string> Frame() {
        EXPECT_TRUE(m_spCamera->Render());
        return DrawnNames(m_spRenderer->TakeLog());
    }

    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
    SgPointer<SgAlphaAccumulator> m_spSceneAccumulator = new SgAlphaAccumulator;
    SgPointer<SgCamera> m_spCamera = new SgCamera;
    SgPointer<SgNode> m_spRoot = new SgNode;
    SgPointer<SgSortAdjustNode> m_spAdjust = new SgSortAdjustNode;
};

}  // namespace

TEST_F(SgSortAdjustNodeTest, ModesDecideWhereTheSubtreeIsDrawn) {
    const std::vector<std::string> kSortedWithScene = {"a", "c", "b2", "b1"};
    const std::vector<std::string> kAtOnce = {"b1", "b2", "a", "c"};
    const std::vector<std::string> kOwnFirst = {"b2", "b1", "a", "c"};
    struct Case {
        unsigned int uiMode;
        bool bOwnAccumulator;
        const std::vector<std::string>* pkDrawn;
    };
    const Case kCases[] = {
        {SgSortAdjustNode::ACCUMULATE_INHERIT, false, &kSortedWithScene},
        {SgSortAdjustNode::ACCUMULATE_INHERIT, true, &kSortedWithScene},
        {SgSortAdjustNode::ACCUMULATE_OFF, false, &kAtOnce},
        {SgSortAdjustNode::ACCUMULATE_OFF, true, &kAtOnce},
        {SgSortAdjustNode::ACCUMULATE_OWN, true, &kOwnFirst},
        // Own without an accumulator: drawn at once, as with accumulation off.
        {SgSortAdjustNode::ACCUMULATE_OWN, false, &kAtOnce},
        // Unknown modes inherit.
        {7, true, &kSortedWithScene},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << "mode " << kCase.uiMode << (kCase.bOwnAccumulator ? " with own" : ""));
        m_spAdjust->SetSortingMode(kCase.uiMode);
        m_spAdjust->SetAccumulator(kCase.bOwnAccumulator ? new SgAlphaAccumulator : nullptr);
        EXPECT_EQ(Frame(), *kCase.pkDrawn);
        EXPECT_EQ(m_spRenderer->GetAccumulator(), m_spSceneAccumulator.Get());
    }
}

// Culled on its own inside a pass, the node hands the renderer back the accumulator it found,
// whatever the mode and even when its own accumulator is busy.
TEST_F(SgSortAdjustNodeTest, RendererKeepsItsAccumulator) {
    const SgPointer<SgAlphaAccumulator> spOwn = new SgAlphaAccumulator;
    for (const unsigned int uiMode : {0u, 1u, 2u, 3u}) {
        for (SgAccumulator* pkOwn : {static_cast<SgAccumulator*>(nullptr), static_cast<SgAccumulator*>(spOwn.Get()),
                                     static_cast<SgAccumulator*>(m_spSceneAccumulator.Get())}) {
            SCOPED_TRACE(testing::Message() << "mode " << uiMode);
            m_spAdjust->SetSortingMode(uiMode);
            m_spAdjust->SetAccumulator(pkOwn);
            ASSERT_TRUE(m_spSceneAccumulator->StartAccumulating(m_spCamera));
            m_spAdjust->Cull(m_spCamera);
            EXPECT_EQ(m_spRenderer->GetAccumulator(), m_spSceneAccumulator.Get());
            EXPECT_EQ(spOwn->GetCamera(), nullptr);
            m_spSceneAccumulator->FinishAccumulating();
            const std::vector<std::string> kDrawn = DrawnNames(m_spRenderer->TakeLog());
            // Both are drawn once, whoever draws them; a busy own accumulator draws at once.
            EXPECT_EQ(kDrawn.size(), 2u);
            if (uiMode == SgSortAdjustNode::ACCUMULATE_OWN && pkOwn == m_spSceneAccumulator.Get()) {
                EXPECT_EQ(kDrawn, (std::vector<std::string>{"b1", "b2"}));
            }
        }
    }
    // Without a renderer there is nothing to switch.
    m_spCamera->SetRenderer(nullptr);
    m_spAdjust->SetSortingMode(SgSortAdjustNode::ACCUMULATE_OFF);
    m_spAdjust->Cull(m_spCamera);
}
