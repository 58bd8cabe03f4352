/*
 * Loads an eight-chunk race track and checks the shadow mesh's side offset against chunk 0. Points
 * five units to either side of the chunk's line, fifty units along it, get an offset 0.2 long with
 * no height that points back across the line. A manager other than the loaded one gives a zero
 * offset.
 */
#include <gtest/gtest.h>

#include "game/shadows/CVeskSgShadowMesh.h"
#include "tests/game/track/TrackSceneFixtures.h"

namespace {

class ShadowSideOffsetTest : public RaceTrackLevelTest {};

TEST_F(ShadowSideOffsetTest, TheShadowMovesAFifthOfAUnitTowardsTheChunksLine) {
    RaceTrack kTrack(8, 1000.0f);
    Load(kTrack, "");
    const CVeskRaceChunk* pkChunk = System()->GetChunk(0);
    const SgPoint3 kAlong = pkChunk->m_kStart + pkChunk->m_kDirection * 50.0f;
    // The right of the chunk's direction, seen from above.
    const SgPoint3 kRight(pkChunk->m_kDirection.y, -pkChunk->m_kDirection.x, 0.0f);
    CVeskRCPtr<CVeskRaceGameObjectVizInfo> spInfo = new CVeskRaceGameObjectVizInfo;
    spInfo->m_iChunk = 0;
    for (float fSide : {1.0f, -1.0f}) {
        SCOPED_TRACE(fSide);
        // With fSide = 1 the point lies right of the line, so the offset's right component must be
        // -0.2, towards the line; with -1 it must be +0.2.
        const SgPoint3 kPoint = kAlong + kRight * (5.0f * fSide);
        ASSERT_EQ(pkChunk->IsOnRightSide(kPoint), fSide > 0.0f);
        const SgPoint3 kOffset = CVeskSgShadowMesh::SideOffset(m_spManager.Get(), spInfo.Get(), kPoint);
        EXPECT_NEAR(kOffset.Length(), 0.2f, 1e-5f);
        EXPECT_NEAR(kOffset.Dot(kRight), -0.2f * fSide, 1e-5f);
        EXPECT_EQ(kOffset.z, 0.0f);
    }
    // Another manager keeps no chunks: no offset.
    TestVizMgr kOther("other", m_kLog);
    EXPECT_EQ(CVeskSgShadowMesh::SideOffset(&kOther, spInfo.Get(), kAlong), SgPoint3(0, 0, 0));
}

}  // namespace
