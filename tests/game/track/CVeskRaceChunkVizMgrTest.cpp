// The race track's visibility manager: which chunks a camera shows, how objects are placed in and
// moved between chunks, landmarks, bridges, the commit to the scene, effect cones and the
// detaching of the chunk roots.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "game/objects/CVeskGameLevelNodeInfo.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/SgVeskChunkListStreamable.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/track/TrackSceneFixtures.h"

namespace {

// Adds nothing to RaceTrackLevelTest. Each test builds a RaceTrack with a chunk count and size and
// loads it with a track INI text.
class CVeskRaceChunkVizMgrTest : public RaceTrackLevelTest {};

// Wide counts, 10 ahead and 50 back with a minimum of 5, so each facing case below gives different
// numbers on each side.
const char* const kLookIni =
    "[ChunkSystem]\nLookAheadNrChunks=10\nLookBackNrChunks=50\nMinimumNrChunks=5\n";
// At 60 degrees to the track: one chunk behind (trunc(0.5 * 2 + 0.5 * 1)) and one ahead.
const char* const kNarrowIni = "[ChunkSystem]\nLookAheadNrChunks=1\nLookBackNrChunks=2\nMinimumNrChunks=1\n";

}  // namespace

// Only LookAheadNrChunks is given, so chunk 0 gets 3 ahead while the default back of 50 is cut to
// the eight chunks. After the default INI file system is destroyed, reopening track.ini shows that
// the defaults 50 and 5 were saved into it.
TEST_F(CVeskRaceChunkVizMgrTest, InitializeReadsTheTrackIniSavesItWithDefaultsAndBuilds) {
    RaceTrack kTrack(8, 10000.0f);
    Load(kTrack, "[ChunkSystem]\nLookAheadNrChunks=3\n");
    EXPECT_STREQ(m_spManager->GetName().GetText(), "CRaceChunkVizMgr");
    EXPECT_TRUE(m_spManager->IsInitialized());
    EXPECT_TRUE(System()->IsInitialized());
    EXPECT_EQ(System()->GetChunkCount(), 8);
    EXPECT_EQ(System()->GetChunk(0)->m_iLookAheadCount, 3);
    EXPECT_EQ(System()->GetChunk(0)->m_iLookBackCount, 8);
    CVeskIniFileSystem::DestroyDefault();
    CVeskRCPtr<CVeskIniFile> spSaved;
    CVeskIniFileSystem::OpenRef(spSaved, "track.ini");
    ASSERT_TRUE(spSaved.Get());
    EXPECT_EQ(spSaved->GetInt("ChunkSystem", "LookBackNrChunks", 0), 50);
    EXPECT_EQ(spSaved->GetInt("ChunkSystem", "MinimumNrChunks", 0), 5);
}

TEST_F(CVeskRaceChunkVizMgrTest, FacingShrinksTheViewBehindOrAhead) {
    RaceTrack kTrack(200, 100000.0f);
    Load(kTrack, kLookIni);
    const int c = 100;
    struct Case {
        float fDegrees;
        int iBack;
        int iAhead;
    };
    // Along the track the view behind shrinks to the minimum; against it the view ahead does;
    // at 60 degrees (cos 0.5) the view behind is trunc(0.5 * 50 + 0.5 * 5) = 27, at 120 degrees
    // the view ahead trunc(0.5 * 5 + 0.5 * 10) = 7.
    for (const Case& k : {Case{0.0f, 5, 10}, Case{180.0f, 50, 5}, Case{60.0f, 27, 10}, Case{120.0f, 50, 7}}) {
        // Chunk 100 of 200 keeps both sides inside the ring, so the first and last shown are c
        // minus back and c plus ahead without wrapping.
        const SgPointer<SgCamera> spCamera = CameraAt(kTrack, c, k.fDegrees);
        Cull(spCamera);
        EXPECT_EQ(System()->GetCameraChunk(), c) << k.fDegrees;
        EXPECT_EQ(System()->GetFirstShown(), c - k.iBack) << k.fDegrees;
        EXPECT_EQ(System()->GetLastShown(), c + k.iAhead) << k.fDegrees;
        EXPECT_EQ(Shown(), Range(c - k.iBack, c + k.iAhead, 200)) << k.fDegrees;
    }
}

TEST_F(CVeskRaceChunkVizMgrTest, TheLookRangeWrapsOverTheEndOfTheRing) {
    RaceTrack kTrack(100, 100000.0f);
    Load(kTrack, "[ChunkSystem]\nLookAheadNrChunks=3\nLookBackNrChunks=5\nMinimumNrChunks=2\n");
    const SgPointer<SgCamera> spCamera = CameraAt(kTrack, 2, 180.0f);
    Cull(spCamera);
    // The first shown index stays unwrapped at 2 - 5 = -3, while the shown set maps it to 97.
    EXPECT_EQ(System()->GetFirstShown(), -3);
    // Looking back: the view ahead shrinks to the minimum, the view behind stays 5.
    EXPECT_EQ(Shown(), (std::set<int>{97, 98, 99, 0, 1, 2, 3, 4}));
}

TEST_F(CVeskRaceChunkVizMgrTest, AReducedDetailCameraShowsOnlyChunksWhoseSphereMeetsTheView) {
    RaceTrack kTrack(100, 100000.0f);
    Load(kTrack, "[ChunkSystem]\nLookAheadNrChunks=4\nLookBackNrChunks=6\nMinimumNrChunks=3\n");
    const SgPointer<SgCamera> spCamera = CameraAt(kTrack, 50, 0.0f);
    Cull(spCamera);
    // Facing along the track, the view behind shrinks to the minimum 3 while ahead stays 4, giving
    // 47..54.
    EXPECT_EQ(Shown(), Range(47, 54, 100));
    // The mirror's camera: chunks behind it lie wholly outside its planes.
    spCamera->SetLODAdjust(0.35f);
    Cull(spCamera);
    // At LOD adjust 0.35 only the camera's chunk and those ahead, 50..54, remain. At 0.99 the full
    // 47..54 returns.
    EXPECT_EQ(Shown(), Range(50, 54, 100));
    spCamera->SetLODAdjust(0.99f);
    Cull(spCamera);
    EXPECT_EQ(Shown(), Range(47, 54, 100));
}

TEST_F(CVeskRaceChunkVizMgrTest, ACameraInABridgeRangeShowsEveryRangeOfTheBridge) {
    RaceTrack kTrack(40, 100000.0f);
    kTrack.m_spRoot->AttachChild(MakeNode("Bridge", "[General]\nType=ChunkBridge\n[Range0]\nFrom=9\nTo=11\n"
                                                    "[Range1]\nFrom=30\nTo=32\n[Range2]\nFrom=38\nTo=45\n"));
    Load(kTrack, kNarrowIni);
    // At chunk 10 and 60 degrees the narrow counts give 9..11. Because the camera is in the bridge
    // range 9..11, the ranges 30..32 and 38..45 also show, the latter cut to 38 and 39 on a
    // 40-chunk track.
    Cull(CameraAt(kTrack, 10, 60.0f));
    // Numbers past the end of the track name no chunk.
    EXPECT_EQ(Shown(), (std::set<int>{9, 10, 11, 30, 31, 32, 38, 39}));
    // Chunk 20 lies in no bridge range, so only the plain 19..21 shows.
    Cull(CameraAt(kTrack, 20, 60.0f));
    EXPECT_EQ(Shown(), (std::set<int>{19, 20, 21}));
}

TEST_F(CVeskRaceChunkVizMgrTest, LandmarksShowOnlyWhileTheCameraIsInTheirRange) {
    RaceTrack kTrack(20, 100000.0f);
    SgPointer<SgNode> spLandmark = MakeNode("Tower", "[General]\nIsLandmark=1\n[LandmarkRange0]\nFromChunk=4\nToChunk=6\n");
    kTrack.m_spRoot->AttachChild(spLandmark);
    Load(kTrack, kNarrowIni);
    // Chunk 5 is within FromChunk 4 to ToChunk 6, so the tower is not culled; at chunk 8 it is.
    Cull(CameraAt(kTrack, 5, 60.0f));
    EXPECT_FALSE(spLandmark->GetAppCulled());
    Cull(CameraAt(kTrack, 8, 60.0f));
    EXPECT_TRUE(spLandmark->GetAppCulled());
}

TEST_F(CVeskRaceChunkVizMgrTest, WithoutRaceModeEveryChunkIsShownAndTheCameraInfoKeepsItsChunk) {
    RaceTrack kTrack(30, 100000.0f);
    // Loaded with false as the third argument, all 30 chunks show, yet the camera's chunk is still
    // found: 12 for position 12.2.
    Load(kTrack, kLookIni, false);
    const SgPointer<SgCamera> spCamera = MakeCamera(kTrack.Start(12.2f), SgPoint3(1, 0, 0));
    Cull(spCamera);
    EXPECT_EQ(Shown(), Range(0, 29, 30));
    EXPECT_EQ(m_spCameraInfo->m_iChunk, 12);
    EXPECT_EQ(System()->GetCameraChunk(), 12);
    // The last shown chunk is the track's last one, 29.
    EXPECT_EQ(System()->GetLastShown(), 29);
}

TEST_F(CVeskRaceChunkVizMgrTest, CommitCullsHiddenChunkRootsAndTheirObjectsAndMarksShownObjectsVisible) {
    RaceTrack kTrack(40, 100000.0f);
    Load(kTrack, kNarrowIni);
    // Finish runs before the objects are added, so they are placed by position: near in chunk 10,
    // far in chunk 30.
    m_spManager->Finish();
    TestGameObject* pkNear = AddObject("near", kTrack.Start(10.2f), CVeskGameObject::VIZ_DYNAMIC);
    TestGameObject* pkFar = AddObject("far", kTrack.Start(30.2f), CVeskGameObject::VIZ_DYNAMIC);
    pkNear->SetVisibilityTracking(true);
    pkFar->SetVisibilityTracking(true);
    Cull(CameraAt(kTrack, 10, 60.0f));
    // The narrow counts show 9..11 around chunk 10, so chunk 30's root and its object are culled
    // by the application, and only the shown tracked object gets the visible flag.
    EXPECT_FALSE(System()->GetChunk(10)->m_spRoot->GetAppCulled());
    EXPECT_TRUE(System()->GetChunk(30)->m_spRoot->GetAppCulled());
    EXPECT_FALSE(pkNear->GetNode()->GetAppCulled());
    EXPECT_TRUE(pkFar->GetNode()->GetAppCulled());
    EXPECT_TRUE(pkNear->HasFlag(CVeskGameObject::FLAG_VISIBLE_THIS_FRAME));
    EXPECT_FALSE(pkFar->HasFlag(CVeskGameObject::FLAG_VISIBLE_THIS_FRAME));
    // Shown chunks flip hidden and back each cull, so they commit every frame.
    EXPECT_FALSE(System()->GetChunk(10)->m_bChanged);
    EXPECT_FALSE(System()->GetChunk(30)->m_bChanged);
}

TEST_F(CVeskRaceChunkVizMgrTest, ObjectsArePlacedByChunkNumberBeforeFinishAndByTheNearestStartAfter) {
    RaceTrack kTrack(10, 100000.0f);
    Load(kTrack, kLookIni);
    struct Case {
        const char* pcName;
        int iMode;
        const char* pcIni;
        int iChunk;
    };
    // Every object sits at ring position 3.2, inside chunk 3.
    const SgPoint3 kAtThree = kTrack.Start(3.2f);
    // Before Finish, a static or static-fixed object takes its ChunkNumber (7 or 0). A dynamic one
    // ignores it, and a number outside the ten chunks or a missing INI falls back to the position,
    // chunk 3.
    for (const Case& k : {Case{"static", CVeskGameObject::VIZ_STATIC, "[Viz]\nChunkNumber=7\n", 7},
                          Case{"fixed", CVeskGameObject::VIZ_STATIC_FIXED, "[Viz]\nChunkNumber=0\n", 0},
                          Case{"dynamic", CVeskGameObject::VIZ_DYNAMIC, "[Viz]\nChunkNumber=7\n", 3},
                          Case{"outside", CVeskGameObject::VIZ_STATIC, "[Viz]\nChunkNumber=10\n", 3},
                          Case{"none", CVeskGameObject::VIZ_STATIC, nullptr, 3}}) {
        TestGameObject* pkObject = AddObject(k.pcName, kAtThree, k.iMode, k.pcIni);
        ASSERT_NE(Info(pkObject), nullptr) << k.pcName;
        EXPECT_EQ(Info(pkObject)->m_iChunk, k.iChunk) << k.pcName;
        EXPECT_TRUE(Info(pkObject)->m_bListed) << k.pcName;
    }
    // Chunk 3's list holds the dynamic, outside and none objects; chunk 7's list holds only the
    // static one.
    EXPECT_EQ(ListCount(7), 1);
    EXPECT_EQ(ListCount(3), 3);
    m_spManager->Finish();
    // After Finish a static object's ChunkNumber is ignored, and its position gives 3.
    TestGameObject* pkLate = AddObject("late", kAtThree, CVeskGameObject::VIZ_STATIC, "[Viz]\nChunkNumber=7\n");
    EXPECT_EQ(Info(pkLate)->m_iChunk, 3);
}

TEST_F(CVeskRaceChunkVizMgrTest, ObjectsMoveWithTheirChunkAsHintAndLeaveOnResetAndRemoval) {
    RaceTrack kTrack(10, 100000.0f);
    Load(kTrack, kLookIni);
    m_spManager->Finish();
    TestGameObject* pkCar = AddObject("car", kTrack.Start(0.2f), CVeskGameObject::VIZ_DYNAMIC);
    TestGameObject* pkOther = AddObject("other", kTrack.Start(0.3f), CVeskGameObject::VIZ_DYNAMIC);
    ASSERT_EQ(Info(pkCar)->m_iChunk, 0);
    // Cleared so that the steps below show which moves set it again.
    System()->GetChunk(0)->m_bChanged = false;

    // A move within the chunk changes nothing.
    pkCar->GetNode()->SetTranslate(kTrack.Start(0.6f));
    pkCar->GetNode()->Update(0.0f);
    m_spManager->UpdateDynamicObject(pkCar);
    EXPECT_EQ(Info(pkCar)->m_iChunk, 0);
    EXPECT_EQ(ListCount(0), 2);
    EXPECT_FALSE(System()->GetChunk(0)->m_bChanged);

    // Into the next chunk: out of chunk 0's list (the other object stays), into chunk 1's.
    pkCar->GetNode()->SetTranslate(kTrack.Start(1.4f));
    pkCar->GetNode()->Update(0.0f);
    m_spManager->UpdateDynamicObject(pkCar);
    EXPECT_EQ(Info(pkCar)->m_iChunk, 1);
    EXPECT_EQ(ListCount(0), 1);
    EXPECT_EQ(System()->GetChunk(0)->m_kObjects[0].Get(), pkOther);
    EXPECT_EQ(ListCount(1), 1);
    EXPECT_TRUE(System()->GetChunk(1)->m_bChanged);

    // Reset of an object of chunk 0 works like any other chunk.
    pkOther->UpdateVizInfo();
    // UpdateVizInfo takes the object out of its list and sets chunk -1 and not listed; the next
    // UpdateDynamicObject places it again by position.
    EXPECT_EQ(Info(pkOther)->m_iChunk, -1);
    EXPECT_FALSE(Info(pkOther)->m_bListed);
    EXPECT_EQ(ListCount(0), 0);
    m_spManager->UpdateDynamicObject(pkOther);
    EXPECT_EQ(Info(pkOther)->m_iChunk, 0);
    EXPECT_EQ(ListCount(0), 1);

    // Removal takes the entry out and drops the info; the changed flag stays as it was.
    System()->GetChunk(1)->m_bChanged = false;
    m_spManager->DetachObject(pkCar);
    EXPECT_EQ(ListCount(1), 0);
    // The object's viz info itself is dropped, not just taken off the list.
    EXPECT_EQ(pkCar->GetVizInfo(), nullptr);
    EXPECT_FALSE(System()->GetChunk(1)->m_bChanged);
}

TEST_F(CVeskRaceChunkVizMgrTest, FinalizeDetachesTheChunkRootsAndCompactsTheirParent) {
    RaceTrack kTrack(6, 10000.0f);
    Load(kTrack, kLookIni);
    SgNode* pkGroup = SgDynamicCast<SgNode>(kTrack.m_spRoot->GetObjectByName("Chunks"));
    ASSERT_NE(pkGroup, nullptr);
    pkGroup->AttachChild(MakeNode("Scenery"));
    // Finish detaches every chunk root from the Chunks group and compacts the group's array. The
    // Scenery node, added after the roots, ends up alone at slot 0.
    m_spManager->Finish();
    EXPECT_TRUE(m_spManager->IsFinalized());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(System()->GetChunk(i)->m_spRoot->GetParent(), nullptr);
    EXPECT_EQ(pkGroup->GetArrayCount(), 1u);
    EXPECT_STREQ(pkGroup->GetAt(0)->GetName(), "Scenery");
    // The first commit updates the root it no longer gets from the scene.
    EXPECT_TRUE(System()->GetChunk(0)->m_bFirst);
    // The cull's commit clears m_bFirst on chunk 0.
    Cull(MakeCamera(kTrack.Start(0.1f), SgPoint3(1, 0, 0)));
    EXPECT_FALSE(System()->GetChunk(0)->m_bFirst);
}

// With zero chunks an object gets chunk -1 and no list entry, nothing is culled, and the camera
// ceiling is 0.
TEST_F(CVeskRaceChunkVizMgrTest, WithoutChunksNothingIsHiddenAndObjectsGetNoChunk) {
    RaceTrack kTrack(0, 1.0f);
    Load(kTrack, kLookIni);
    m_spManager->Finish();
    TestGameObject* pkObject = AddObject("prop", SgPoint3(5, 5, 0), CVeskGameObject::VIZ_DYNAMIC);
    Cull(MakeCamera(SgPoint3(0, 0, 0), SgPoint3(1, 0, 0)));
    EXPECT_EQ(Info(pkObject)->m_iChunk, -1);
    EXPECT_FALSE(Info(pkObject)->m_bListed);
    EXPECT_FALSE(pkObject->GetNode()->GetAppCulled());
    EXPECT_EQ(m_spManager->GetCameraCeiling(MakeCamera(SgPoint3(0, 0, 0), SgPoint3(1, 0, 0))), 0.0f);
}

TEST_F(CVeskRaceChunkVizMgrTest, CameraCeilingComesFromTheNearestChunkStart) {
    RaceTrack kTrack(4, 1000.0f);
    // Only delimiter 2 sets a ceiling, 35.5.
    Load(kTrack, "[ChunkDelimiter2]\nCameraCeiling=35.5\n");
    const SgPointer<SgCamera> spCamera = MakeCamera(kTrack.Start(2.1f), SgPoint3(1, 0, 0));
    EXPECT_EQ(m_spManager->GetCameraCeiling(spCamera), 35.5f);
    // At position 0.9 the nearest start is chunk 1's, which lies before the delimiter, so the
    // ceiling is 0.
    EXPECT_EQ(m_spManager->GetCameraCeiling(MakeCamera(kTrack.Start(0.9f), SgPoint3(1, 0, 0))), 0.0f);
}

TEST_F(CVeskRaceChunkVizMgrTest, InvisibleNodesAreCulledByTheApplication) {
    RaceTrack kTrack(4, 1000.0f);
    Load(kTrack, kLookIni);
    SgPointer<SgNode> spNode = MakeNode("ghost", "[Viz]\nInvisible=1\n");
    SgPointer<SgNode> spPlain = MakeNode("plain", "[Viz]\nOccluder=1\n");
    // Invisible=1 makes the node application-culled; another Viz entry, here Occluder=1, leaves it
    // shown.
    m_spManager->ApplyNodeInfo(spNode.Get(), CVeskGameLevelNodeInfo(spNode, m_spLevel.Get()));
    m_spManager->ApplyNodeInfo(spPlain.Get(), CVeskGameLevelNodeInfo(spPlain, m_spLevel.Get()));
    EXPECT_TRUE(spNode->GetAppCulled());
    EXPECT_FALSE(spPlain->GetAppCulled());
}

TEST_F(CVeskRaceChunkVizMgrTest, EffectConesLiveInTheSystemsListUntilRemoved) {
    RaceTrack kTrack(4, 1000.0f);
    Load(kTrack, kLookIni);
    CVeskRCPtr<CVeskRC> spOwner = new CVeskConeEffectHolder(new SgPointLight);
    // The new cone goes into the system's list with a reference count of 1 and remembers the owner
    // it was created for.
    CVeskGameLevelVizMgr::CEffectCone* pkCone = m_spManager->CreateEffectCone(spOwner.Get());
    ASSERT_EQ(System()->GetEffectConeCount(), 1);
    EXPECT_EQ(pkCone->GetRefCount(), 1);
    EXPECT_EQ(pkCone->GetOwner(), spOwner.Get());
    m_spManager->RemoveEffectCone(pkCone);
    EXPECT_EQ(System()->GetEffectConeCount(), 0);
    m_spManager->RemoveEffectCone(pkCone);
    EXPECT_EQ(System()->GetEffectConeCount(), 0);
}
