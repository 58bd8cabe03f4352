/*
 * Checks the blinking hull effect of a graphical vehicle part. With EffectHullType=1 in the
 * application ini's General section, Setup makes a texture effect that starts switched off and
 * uses sphere mapping, and each Update switches it on or off at two-second marks of frame time.
 * While the hull is on, it hangs on the part's root node, the body's own effect is switched off
 * and detached, and the hull's projection turns. When it goes off, the car's effects are put back.
 * The mode is read once per run and its default is written into the ini, so each case must call
 * CVehiclesState::ResetForTests before UseIni.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/vehicles/CVehiclesState.h"
#include "game/vehicles/graphics/CVehicleEffectHull.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

// A graphical part whose body node is lit by one texture effect of the car.
class EffectHullTest : public GameIniDiskTest {
protected:
    // Replaces the General section of Pelvor.ini and restarts so the next read sees the new text;
    // the file folder has to be added again after Restart.
    void UseIni(const std::string& kGeneral) {
        Put(game + "/Pelvor.ini", "[General]\r\n" + kGeneral);
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
    void SetUp() override {
        GameIniDiskTest::SetUp();
        m_pkPart = new CVeskGameObjectGraphicalVehicle("gfx", nullptr);
        // Root over body, and the body's own effect switched on: the hull's arrival has to switch
        // that effect off and detach it, and its departure has to restore both.
        m_spRoot->AttachChild(m_spBody);
        m_spBody->AttachEffect(m_spOwn);
        m_spOwn->SetSwitch(true);
        m_pkPart->SetNode(m_spRoot);
    }
    void TearDown() override {
        // The part belongs to the fixture and is deleted before the base tear-down.
        delete m_pkPart;
        GameIniDiskTest::TearDown();
    }
    CVeskGameObjectDescription Context() const {
        CVeskGameObjectDescription kContext;
        kContext.m_pkLevel = m_spLevel.Get();
        return kContext;
    }
    // Each call is one frame at absolute time t with a 0.05 s step, and the blink timing follows
    // t.
    void At(CVehicleEffectHull& kHull, float t) { kHull.Update(FrameInfo(m_spLevel.Get(), t, 0.05f)); }

    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    SgPointer<SgNode> m_spRoot = new SgNode;
    SgPointer<SgNode> m_spBody = new SgNode;
    SgPointer<SgTextureEffect> m_spOwn = new SgTextureEffect;
    CVeskGameObjectGraphicalVehicle* m_pkPart = nullptr;
};

// Walks the list from its head and reports whether the effect pointer is in it; an empty list
// gives false.
bool Lists(const SgTList<SgDynamicEffect*>& kList, const SgDynamicEffect* pkEffect) {
    SgTList<SgDynamicEffect*>::Position pos = kList.GetHeadPos();
    while (pos)
        if (kList.GetNext(pos) == pkEffect) return true;
    return false;
}

}  // namespace

TEST_F(EffectHullTest, TheHullBlinksEveryTwoSecondsAndGivesTheCarItsEffectsBack) {
    UseIni("EffectHullType=1\r\n");
    CVehicleEffectHull kHull;
    kHull.Setup(m_pkPart, Context());
    SgTextureEffect* pkHull = kHull.GetHullEffect();
    ASSERT_NE(pkHull, nullptr);
    EXPECT_FALSE(pkHull->GetSwitch());
    EXPECT_EQ(pkHull->GetTextureCoordGen(), SgTextureEffect::SPHERE_MAP);
    VeskString kBitmap;
    // UseIni sets no bitmap, so this value is the default that Setup wrote.
    CVeskGameObjectsState::GetApplicationIni()->GetString(kBitmap, "General", "EffectHullBitmap", "");
    EXPECT_STREQ(kBitmap.GetText(), "e_bonus_repair.tga");

    At(kHull, 0.0f);
    At(kHull, 1.9f);
    EXPECT_FALSE(kHull.IsOn());
    // The frames at 0.0 and 1.9 stay off, and the first frame past two seconds turns the hull on.
    At(kHull, 2.05f);
    ASSERT_TRUE(kHull.IsOn());
    EXPECT_TRUE(pkHull->GetSwitch());
    EXPECT_TRUE(Lists(m_spRoot->GetEffectList(), pkHull));
    EXPECT_FALSE(m_spOwn->GetSwitch());
    EXPECT_FALSE(Lists(m_spBody->GetEffectList(), m_spOwn));
    EXPECT_EQ(kHull.GetSavedStateCount(), 1);
    // While on, the projection turns about x.
    const SgMatrix3 kBefore = pkHull->GetModelProjectionMatrix();
    At(kHull, 2.5f);
    EXPECT_NE(pkHull->GetModelProjectionMatrix(), kBefore);
    // A turn about x leaves entry (0, 0) at 1 while other entries change.
    EXPECT_EQ(pkHull->GetModelProjectionMatrix().GetEntry(0, 0), 1.0f);

    At(kHull, 4.0f);
    EXPECT_TRUE(kHull.IsOn());
    // Just past four seconds the hull goes off, and everything taken from the car is put back.
    At(kHull, 4.1f);
    ASSERT_FALSE(kHull.IsOn());
    EXPECT_FALSE(pkHull->GetSwitch());
    EXPECT_FALSE(Lists(m_spRoot->GetEffectList(), pkHull));
    EXPECT_TRUE(m_spOwn->GetSwitch());
    EXPECT_TRUE(Lists(m_spBody->GetEffectList(), m_spOwn));

    // On again: the effects were recorded once.
    At(kHull, 6.2f);
    // 6.2 is past the next two-second mark, so the hull is on again and the body's effect is
    // detached again.
    EXPECT_TRUE(kHull.IsOn());
    EXPECT_EQ(kHull.GetSavedStateCount(), 1);
    EXPECT_FALSE(Lists(m_spBody->GetEffectList(), m_spOwn));
}

TEST_F(EffectHullTest, OnlyModeOneMakesAHullAndTheModeIsReadOncePerRun) {
    struct Case {
        const char* m_pcGeneral;
        int m_iMode;
    };
    // An absent key, 2 and -1 all give mode 0; only 1 gives a hull.
    const Case kCases[] = {{"", 0}, {"EffectHullType=2\r\n", 0}, {"EffectHullType=-1\r\n", 0}, {"EffectHullType=1\r\n", 1}};
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcGeneral);
        // Clears the mode cached by the previous case; without this, GetMode would keep returning
        // the first case's value.
        CVehiclesState::ResetForTests();
        UseIni(kCase.m_pcGeneral);
        EXPECT_EQ(CVehicleEffectHull::GetMode(), kCase.m_iMode);
        CVehicleEffectHull kHull;
        kHull.Setup(m_pkPart, Context());
        EXPECT_EQ(kHull.GetHullEffect() != nullptr, kCase.m_iMode == 1);
    }
    int iWritten = -1;
    // The last case's file still holds 1.
    iWritten = CVeskGameObjectsState::GetApplicationIni()->GetInt("General", "EffectHullType", -1);
    EXPECT_EQ(iWritten, 1);
    // A later change of the file is not seen until the next run.
    UseIni("EffectHullType=0\r\n");
    EXPECT_EQ(CVehicleEffectHull::GetMode(), 1);

    // After a reset with no key present, GetMode writes its default 0 into the loaded ini, so the
    // read no longer falls back to -1.
    CVehiclesState::ResetForTests();
    UseIni("");
    CVehicleEffectHull::GetMode();
    EXPECT_EQ(CVeskGameObjectsState::GetApplicationIni()->GetInt("General", "EffectHullType", -1), 0);
}
