/*
 * Checks the level visibility manager through a test manager that logs each operation. It covers
 * effect cones that flag only real changes, the init and finish flags, the cull, prepare and
 * render camera passes, and how game objects are moved, detached and reset. Each fixture test
 * shares one log with its TestVizMgr, so the expectations compare the exact sequence of operations
 * the manager reported.
 */
#include <gtest/gtest.h>

#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

class CVeskGameLevelVizMgrTest : public GameLevelTest {
protected:
    // Writes its entries into the fixture's m_kLog, which every log expectation in these tests
    // compares against.
    CVeskRCPtr<TestVizMgr> m_spMgr = new TestVizMgr("mgr", m_kLog);
};

using CEffectCone = CVeskGameLevelVizMgr::CEffectCone;

}  // namespace

TEST(CVeskEffectCone, ChangedBitOnlyForADifferingValue) {
    CVeskRCPtr<CVeskRC> spOwner = new CVeskGameObjectVizInfo;
    CVeskRCPtr<CEffectCone> spCone = new CEffectCone(spOwner.Get());
    // A new cone starts both changed and new and points along +Z. It also holds a reference on its
    // owner, so the owner's count is two: one from spOwner and one from the cone.
    EXPECT_EQ(spCone->GetFlags(), CEffectCone::FLAG_CHANGED | CEffectCone::FLAG_NEW);
    EXPECT_EQ(spOwner->GetRefCount(), 2);
    EXPECT_EQ(spCone->GetDirection(), SgPoint3(0.0f, 0.0f, 1.0f));

    // Clearing the flags and writing back the current values must leave the cone unchanged, so the
    // setters compare before they mark.
    spCone->SetFlags(0);
    spCone->SetPosition(SgPoint3(0.0f, 0.0f, 0.0f));
    spCone->SetDirection(SgPoint3(0.0f, 0.0f, 1.0f));
    spCone->SetRange(0.0f);
    EXPECT_FALSE(spCone->IsChanged());

    // The comparison is exact, so a 1e-7 shift in z is enough to mark the cone changed. The flags
    // are cleared before each further setter so that each setter is checked on its own.
    spCone->SetPosition(SgPoint3(0.0f, 0.0f, 1e-7f));
    EXPECT_TRUE(spCone->IsChanged());
    spCone->SetFlags(0);
    spCone->SetDirection(SgPoint3(1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(spCone->IsChanged());
    spCone->SetFlags(0);
    spCone->SetRange(5.0f);
    EXPECT_TRUE(spCone->IsChanged());
    EXPECT_EQ(spCone->GetRange(), 5.0f);

    // Releasing the cone drops its hold on the owner, leaving only spOwner's reference.
    spCone = nullptr;
    EXPECT_EQ(spOwner->GetRefCount(), 1);
}

TEST_F(CVeskGameLevelVizMgrTest, InitAndFinishRunTheirOperationsThenSetTheirFlags) {
    EXPECT_EQ(m_spMgr->GetPass(), CVeskGameLevelVizMgr::PASS_NONE);
    EXPECT_FALSE(m_spMgr->IsInitialized());
    m_spMgr->Init(nullptr, nullptr);
    m_spMgr->Finish();
    EXPECT_TRUE(m_spMgr->IsInitialized());
    EXPECT_TRUE(m_spMgr->IsFinalized());
    EXPECT_EQ(m_kLog, (TestLog{"mgr init none", "mgr finalize"}));
}

TEST_F(CVeskGameLevelVizMgrTest, CameraPassesRecordTheirPassAndEndWithTheShadowRenderer) {
    SgPointer<SgCamera> spCamera = new SgCamera;
    CVeskGameFrameInfo kFrame = FrameInfo(m_spLevel.Get());
    // Each camera call records its pass (0, 1, 2) while it runs and restores PASS_NONE afterwards.
    // The render call also advances the level's shadow renderer by one frame.
    m_spMgr->CullForCamera(spCamera, nullptr, &kFrame);
    m_spMgr->PrepareCamera(spCamera, &kFrame);
    m_spMgr->RenderForCamera(spCamera, &kFrame);
    EXPECT_EQ(m_kLog, (TestLog{"mgr cull pass 0", "mgr prepare pass 1", "mgr render pass 2"}));
    EXPECT_EQ(m_spMgr->GetPass(), CVeskGameLevelVizMgr::PASS_NONE);
    EXPECT_EQ(m_spLevel->GetShadowRenderer()->GetFrame(), 1u);

    // Without a shadow renderer only the render runs.
    m_spLevel->SuspendLevel();
    // After SuspendLevel the level has no shadow renderer, but the render still logs. The camera's
    // count returning to 1 shows the manager kept no reference to it.
    m_spMgr->RenderForCamera(spCamera, &kFrame);
    EXPECT_EQ(m_kLog.back(), "mgr render pass 2");
    EXPECT_EQ(m_spMgr->GetPass(), CVeskGameLevelVizMgr::PASS_NONE);
    EXPECT_EQ(spCamera->GetRefCount(), 1);
}

TEST_F(CVeskGameLevelVizMgrTest, OnlyDynamicObjectsWithANodeAreMoved) {
    TestGameObject* pkObject = Add("obj");
    // No node, a static node and VIZ_NONE all leave the log empty; only a node in VIZ_DYNAMIC
    // gives a move.
    m_spMgr->UpdateDynamicObject(pkObject);
    pkObject->SetNode(new SgNode, CVeskGameObject::VIZ_STATIC);
    m_spMgr->UpdateDynamicObject(pkObject);
    pkObject->SetVizMode(CVeskGameObject::VIZ_NONE);
    m_spMgr->UpdateDynamicObject(pkObject);
    EXPECT_TRUE(m_kLog.empty());
    pkObject->SetVizMode(CVeskGameObject::VIZ_DYNAMIC);
    m_spMgr->UpdateDynamicObject(pkObject);
    EXPECT_EQ(m_kLog, (TestLog{"mgr move obj"}));
}

TEST_F(CVeskGameLevelVizMgrTest, DetachingRemovesOnlyPlacedObjectsAndAlwaysForgetsTheManager) {
    TestGameObject* pkNodeless = Add("nodeless");
    TestGameObject* pkPlaced = Add("placed");
    pkPlaced->SetNode(new SgNode, CVeskGameObject::VIZ_DYNAMIC);
    // Setting the level's manager hands it to every object, the nodeless one included. The log is
    // then cleared of whatever that produced.
    m_spLevel->SetVizMgr(m_spMgr.Get(), nullptr);
    ASSERT_EQ(pkNodeless->GetVizMgr(), m_spMgr.Get());
    m_kLog.clear();

    m_spMgr->DetachObject(pkNodeless);
    m_spMgr->DetachObject(pkPlaced);
    EXPECT_EQ(m_kLog, (TestLog{"mgr remove placed"}));
    EXPECT_EQ(pkNodeless->GetVizMgr(), nullptr);
    EXPECT_EQ(pkPlaced->GetVizMgr(), nullptr);
    // The level's manager is unset before the fixture's members go.
    m_spLevel->SetVizMgr(nullptr, nullptr);
}

TEST_F(CVeskGameLevelVizMgrTest, UpdateVizInfoResetsTheRecordForItsObject) {
    // Records which object Reset was called with instead of resetting anything.
    struct CountingInfo : CVeskGameObjectVizInfo {
        void Reset(CVeskGameObject* pkOwner) override { m_pkResetFor = pkOwner; }
        CVeskGameObject* m_pkResetFor = nullptr;
    };
    TestGameObject* pkObject = Add("obj");
    CountingInfo* pkInfo = new CountingInfo;
    pkObject->SetVizInfo(pkInfo);
    pkObject->UpdateVizInfo();
    EXPECT_EQ(pkInfo->m_pkResetFor, pkObject);
    // Cleared before the test ends, so the object no longer holds pkInfo.
    pkObject->SetVizInfo(nullptr);
}
