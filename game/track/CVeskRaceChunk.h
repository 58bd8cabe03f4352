#pragma once
// One chunk of a race track: a consecutive piece of road from its start point to the next
// chunk's, with its scene subtree ("ChunkRoot[i]"), its road nodes, the game objects placed in
// it, its look counts and camera ceiling, its waypoints, shadow lists and colour samples.
#include <cstdint>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/track/CBatchMgr.h"
#include "game/track/CChunkColorList.h"
#include "game/track/CRoadNode.h"
#include "game/track/CVeskRaceChunkDelimiter.h"
#include "shell/CShadowSkinTriangles.h"

class CVeskGameObjectWaypoint;

class CVeskRaceChunk : public CVeskObjectVirtualNoCopy {
public:
    static constexpr const char* ROOT_NAME = "ChunkRoot";

    // Without a root a new empty node named ChunkRoot[index] stands in. The road nodes of the
    // root's subtree are collected; those that are direct children leave the subtree.
    CVeskRaceChunk(int iIndex, const SgPoint3& kStart, SgNode* pkRoot);
    ~CVeskRaceChunk() override;

    // The number of a chunk root name ChunkRoot[k] (letter case aside, anything may follow the
    // ']'), or -1 for any other name. Numbers too large for an int give INT_MAX.
    static int ParseRootName(const char* pcName);

    // Seen from above, the point lies right of the chunk's direction line.
    bool IsOnRightSide(const SgPoint3& kPoint) const;
    // A change of the hidden state is remembered for the commit; a shown chunk keeps the time
    // (unless it is -1) as its last-shown time.
    void SetHidden(bool bHidden, float fTime);
    // (p - start) . direction: negative before the chunk's start plane.
    float Side(const SgPoint3& kPoint) const { return (kPoint - m_kStart).Dot(m_kDirection); }
    // The hidden state reaches the scene: on the first call the root is updated once (it is no
    // longer in the scene); when the state changed, the root and the nodes of the chunk's objects
    // are culled or shown, and shown objects are marked visible for this frame.
    void Commit();

    int32_t m_iIndex;
    SgPoint3 m_kStart;
    float m_fLastShownTime = -1.0f;
    bool m_bHidden = false;
    bool m_bChanged = true;
    bool m_bFirst = true;
    CVeskRaceChunkDelimiter* m_pkDelimiter = nullptr;
    SgPointer<SgNode> m_spRoot;
    CVeskArray<CVeskRCPtr<CRoadNode>> m_kRoadNodes;
    CVeskArray<CVeskObjectRef> m_kObjects;
    int32_t m_iLookAheadCount = 0;
    int32_t m_iLookBackCount = 0;
    float m_fCameraCeiling = 0.0f;
    CVeskRCPtr<CBatchMgr> m_spBatchMgr;
    SgPoint3 m_kDirection{1.0f, 0.0f, 0.0f};
    CVeskRCPtr<CShadowSkinTriangles> m_spShadowListA;
    CVeskRCPtr<CShadowSkinTriangles> m_spShadowListB;
    CVeskRCPtr<CChunkColorList> m_spColors;
    CVeskArray<CVeskGameObjectWaypoint*> m_kWaypoints;
};
