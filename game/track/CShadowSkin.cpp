/*
 * Builds, splits and queries the shadow-receiving ground. Create either pulls the scene's stream
 * object out or walks the scene for receiver nodes' corners. SplitOverChunks must then run once
 * the chunk system exists: it moves the stream's points and lists over, or builds per-segment
 * lists A and B. The static queries read those lists and the chunks' road nodes around a point,
 * with chunk indices wrapping around the loop.
 */
#include "game/track/CShadowSkin.h"

#include <algorithm>

#include "Libraries/SgSDK/core/SgNode.h"
#include "game/objects/CollisionGeometryCollector.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevelNodeInfo.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "shell/CVeskSgScene.h"

namespace {

// The first stream object depth first: each child in order, a node searched before its next
// sibling.
SgVeskShadowSkinStreamable* FindStream(SgNode* pkNode) {
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild) continue;
        if (pkChild->IsKindOf(&SgVeskShadowSkinStreamable::ms_RTTI)) return static_cast<SgVeskShadowSkinStreamable*>(pkChild);
        if (pkChild->IsKindOf(&SgNode::ms_RTTI)) {
            if (SgVeskShadowSkinStreamable* pkFound = FindStream(static_cast<SgNode*>(pkChild))) return pkFound;
        }
    }
    return nullptr;
}

// Wraps negative indices too: -1 with 10 chunks gives ((-1 % 10) + 10) % 10 = 9, and 12 gives 2.
int WrapSkin(int iChunk, int iCount) { return ((iChunk % iCount) + iCount) % iCount; }

}  // namespace

CShadowSkin::~CShadowSkin() {
    m_spStream = nullptr;
    m_kPoints.Clear(true);
}

CShadowSkin* CShadowSkin::Create(SgNode* pkSceneRoot, const CVeskGameFrameInfo* pkInfo) {
    auto* pkSkin = new CShadowSkin;
    if (!pkSceneRoot) return pkSkin;
    // The skin's pointer is set before detaching, so the object still has a holder once the parent
    // lets go.
    if (SgVeskShadowSkinStreamable* pkStream = FindStream(pkSceneRoot)) {
        pkSkin->m_spStream = pkStream;
        DetachFromParent(pkStream);
        return pkSkin;
    }
    // Without frame info or a level the walk visits nodes but gathers nothing.
    CVeskShadowSkinIterator kWalk(pkSkin, pkInfo);
    kWalk.Traverse(pkSceneRoot);
    return pkSkin;
}

void CShadowSkin::AddNodeTriangles(SgNode* pkNode) {
    CollisionGeometryCollector kCollector(pkNode);
    // Unfiltered, every mode gives every triangle's three corners; mode 0 would be taken for the
    // collector's not-yet-collected state and give nothing.
    const CVeskArray<SgPoint3>& kCorners = kCollector.GetTriangles(CollisionGeometryCollector::MODE_TRIANGLES, false);
    const SgMatrix3& kRotate = pkNode->GetRotate();
    const SgPoint3& kTranslate = pkNode->GetTranslate();
    // When the room cannot be reserved, the node's triangles are dropped whole rather than added
    // in part.
    if (!m_kPoints.Reserve(m_kPoints.GetCount() + kCorners.GetCount())) return;
    for (int i = 0; i < kCorners.GetCount(); ++i) m_kPoints.Add(kRotate * kCorners[i] + kTranslate);
}

void CVeskShadowSkinIterator::VisitObject(SgAVObject* pkObject, bool& bDescend) {
    CVeskGameLevel* pkLevel = m_pkInfo ? m_pkInfo->m_pkLevel : nullptr;
    // Non-nodes and non-receivers leave bDescend untouched, so the walk continues below them.
    if (!pkLevel || !pkObject->IsKindOf(&SgNode::ms_RTTI)) return;
    if (!CVeskGameLevelNodeInfo(pkObject, pkLevel).IsShadowReceiver()) return;
    m_pkSkin->AddNodeTriangles(static_cast<SgNode*>(pkObject));
    bDescend = false;
}

CVeskRCPtr<CShadowSkinTriangles> CShadowSkin::TakeStreamList(CVeskArray<CVeskRCPtr<CShadowSkinTriangles>>& kLists, int iPart) {
    // A missing or null list for this part becomes a new empty list, so every chunk gets one.
    CVeskRCPtr<CShadowSkinTriangles> spList = iPart < kLists.GetCount() ? kLists[iPart] : CVeskRCPtr<CShadowSkinTriangles>();
    if (!spList.Get()) spList = new CShadowSkinTriangles;
    spList->SetSkin(this);
    CVeskArray<uint32_t>& kIndices = spList->GetIndices();
    const int64_t iPoints = m_kPoints.GetCount();
    // Walked backwards so that removing an entry does not skip the one after it.
    for (int i = kIndices.GetCount() - 1; i >= 0; --i) {
        // Index i names corners i, i+1 and i+2, so with 30 points index 27 stays and 28 goes. The
        // 64-bit sum keeps an index near 2^32 from wrapping.
        if (static_cast<int64_t>(kIndices[i]) + 2 >= iPoints) kIndices.RemoveAt(i);
    }
    return spList;
}

CVeskRCPtr<CShadowSkinTriangles> CShadowSkin::MakeWholeTrackList() {
    CVeskRCPtr<CShadowSkinTriangles> spList = new CShadowSkinTriangles;
    spList->SetSkin(this);
    // One or two trailing points that make no full triangle are left out; 31 points give starts 0,
    // 3, …, 27.
    const int iTriangles = m_kPoints.GetCount() / 3;
    for (int t = 0; t < iTriangles; ++t) spList->GetIndices().Add(static_cast<uint32_t>(3 * t));
    return spList;
}

CVeskRCPtr<CShadowSkinTriangles> CShadowSkin::SplitOverChunks(CVeskRaceChunkSystem& kSystem) {
    const int n = kSystem.GetChunkCount();
    const bool bRace = kSystem.IsRaceMode();
    CVeskRCPtr<CShadowSkinTriangles> spWhole;
    if (SgVeskShadowSkinStreamable* pkStream = m_spStream.Get()) {
        const CVeskArray<SgPoint3>& kVertices = pkStream->GetVertices();
        // The stream's vertices are copied into the skin's points and then cleared from the
        // stream.
        m_kPoints.Clear(true);
        if (m_kPoints.Reserve(kVertices.GetCount())) {
            for (int i = 0; i < kVertices.GetCount(); ++i) m_kPoints.Add(kVertices[i]);
        }
        pkStream->GetVertices().Clear(true);
        if (bRace) {
            for (int i = 0; i < n; ++i) {
                CVeskRaceChunk* pkChunk = kSystem.GetChunk(i);
                // Chunk i takes part i of each stream array; parts beyond the arrays become empty
                // lists.
                pkChunk->m_spShadowListA = TakeStreamList(pkStream->GetFirstLists(), i);
                pkChunk->m_spShadowListB = TakeStreamList(pkStream->GetSecondLists(), i);
            }
        } else {
            // Outside race mode the stream's per-chunk lists are dropped unused.
            spWhole = MakeWholeTrackList();
        }
        pkStream->GetFirstLists().Clear(true);
        pkStream->GetSecondLists().Clear(true);
        m_spStream = nullptr;
        return spWhole;
    }

    // Without a stream object the points are those the receiver walk gathered.
    if (!bRace) return MakeWholeTrackList();
    for (int i = 0; i < n; ++i) {
        CVeskRaceChunk* pkChunk = kSystem.GetChunk(i);
        // The last chunk pairs with chunk 0, so the track is a closed loop; a single chunk pairs
        // with itself.
        const CVeskRaceChunk* pkNext = kSystem.GetChunk((i + 1) % n);
        pkChunk->m_spShadowListA = new CShadowSkinTriangles;
        pkChunk->m_spShadowListA->BuildForSegment(this, m_kPoints, pkChunk->m_kStart, pkChunk->m_kDirection, pkNext->m_kStart,
                                                  pkNext->m_kDirection);
        // B starts empty and is filled by the second loop.
        pkChunk->m_spShadowListB = new CShadowSkinTriangles;
        pkChunk->m_spShadowListB->SetSkin(this);
    }
    // Each segment keeps in A what it shares with the one before (before that one gave up its new
    // triangles) and moves the rest to B; chunk 0's B is still empty when chunk 1 is split.
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        CVeskRaceChunk* pkChunk = kSystem.GetChunk(i);
        CVeskRaceChunk* pkNext = kSystem.GetChunk(j);
        pkNext->m_spShadowListB->TakeNewTriangles(pkNext->m_spShadowListA.Get(), pkChunk->m_spShadowListA.Get(),
                                                  pkChunk->m_spShadowListB.Get());
    }
    return spWhole;
}

int CShadowSkin::GetReceivers(const CVeskRaceChunkSystem& kSystem, const SgPoint3& kPoint, const SgPoint3& kOffset,
                              CShadowSkinTriangles** ppkLists, int iHintChunk) {
    // A system with no skin gives no lists, even outside race mode.
    if (!kSystem.GetShadowSkin()) return 0;
    if (!kSystem.IsRaceMode()) {
        ppkLists[0] = kSystem.GetWholeTrackShadowList();
        return 1;
    }
    const int n = kSystem.GetChunkCount();
    const int c = kSystem.FindChunk(kPoint + kOffset, iHintChunk);
    // A point that falls in no chunk gives no lists.
    if (n == 0 || c < 0) return 0;
    // With 8 chunks and c = 0, the chunk before is 7 and the next is 1.
    const CVeskRaceChunk* pkBefore = kSystem.GetChunk(WrapSkin(c - 1, n));
    ppkLists[0] = pkBefore->m_spShadowListB.Get();
    ppkLists[1] = pkBefore->m_spShadowListA.Get();
    ppkLists[2] = kSystem.GetChunk(c)->m_spShadowListB.Get();
    ppkLists[3] = kSystem.GetChunk(WrapSkin(c + 1, n))->m_spShadowListB.Get();
    return RECEIVER_LIST_COUNT;
}

int CShadowSkin::GetRoadNodesNear(const CVeskRaceChunkSystem& kSystem, const SgPoint3& kPoint, const SgPoint3& kOffset,
                                  float fMargin, int iCapacity, SgNode** ppkNodes, int iHintChunk) {
    int iCount = 0;
    const int n = kSystem.GetChunkCount();
    if (iCapacity <= 0 || n == 0) return 0;
    const int c = kSystem.FindChunk(kPoint + kOffset, iHintChunk);
    if (c < 0) return 0;
    // m is at most n. With 20 chunks and c = 2, the chunks searched are 17, 18, 19 and then 0 to
    // 7.
    const int m = std::min(ROAD_NODE_CHUNK_REACH, n);
    for (int k = -m; k <= m; ++k) {
        const CVeskRaceChunk* pkChunk = kSystem.GetChunk(WrapSkin(c + k, n));
        for (int r = 0; r < pkChunk->m_kRoadNodes.GetCount(); ++r) {
            const CRoadNode* pkRoad = pkChunk->m_kRoadNodes[r].Get();
            // The shape is tested at kPoint itself; the offset only chooses the chunk.
            if (!pkRoad || !pkRoad->GetShape().Contains(kPoint, fMargin)) continue;
            ppkNodes[iCount++] = pkRoad->GetNode();
            // Returns as soon as the array is full, so later chunks are not searched.
            if (iCount >= iCapacity) return iCount;
        }
    }
    return iCount;
}
