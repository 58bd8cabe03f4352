#pragma once
// The ground that receives dynamic shadows: world-space triangle corners, three points per
// triangle, taken from the track scene's precomputed stream object or gathered from the nodes
// marked as shadow receivers. The chunk system splits it into per-chunk triangle lists so that a
// shadow only considers the triangles near it; the two receiver queries read those lists and the
// road nodes around a point.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "shell/CShadowSkinTriangles.h"
#include "shell/CVeskSgObjectIterator.h"
#include "shell/SgVeskShadowSkinStreamable.h"

class CVeskRaceChunkSystem;
class SgNode;
struct CVeskGameFrameInfo;

class CShadowSkin : public CVeskRC {
public:
    // The lists a receiver query returns in race mode, and the chunks road nodes are looked for
    // on each side of the point's chunk.
    static constexpr int RECEIVER_LIST_COUNT = 4;
    static constexpr int ROAD_NODE_CHUNK_REACH = 5;

    CShadowSkin() = default;
    ~CShadowSkin() override;

    // The scene's stream object (searched depth first and taken out of the scene), or else the
    // triangles of the nodes the level's node information marks as shadow receivers. A scene with
    // neither gives an empty skin. Not yet counted by the caller.
    static CShadowSkin* Create(SgNode* pkSceneRoot, const CVeskGameFrameInfo* pkInfo);

    // Splits the skin over the chunks: the stream object's lists per chunk (its points taken
    // over), or lists A and B built per segment. Without race mode, returns the one list of every
    // triangle (null in race mode).
    CVeskRCPtr<CShadowSkinTriangles> SplitOverChunks(CVeskRaceChunkSystem& kSystem);

    // The triangle lists near the point + offset: the whole-track list without race mode, else
    // list B and A of the chunk before, and list B of the point's chunk and of the next. The
    // lists array needs room for RECEIVER_LIST_COUNT; returns the count (0 without a skin).
    static int GetReceivers(const CVeskRaceChunkSystem& kSystem, const SgPoint3& kPoint, const SgPoint3& kOffset,
                            CShadowSkinTriangles** ppkLists, int iHintChunk);
    // The scene nodes of road nodes whose 2D shape holds the point (not the point + offset) with
    // the margin, from up to five chunks before the point's chunk to five after, stopping at the
    // capacity; returns the count.
    static int GetRoadNodesNear(const CVeskRaceChunkSystem& kSystem, const SgPoint3& kPoint, const SgPoint3& kOffset,
                                float fMargin, int iCapacity, SgNode** ppkNodes, int iHintChunk);

    // The triangles of the node's geometry (relative to the node), carried by its local rotation
    // and translation (its scale is not applied).
    void AddNodeTriangles(SgNode* pkNode);

    CVeskArray<SgPoint3> m_kPoints;
    SgPointer<SgVeskShadowSkinStreamable> m_spStream;

private:
    // The stream's lists, checked against the points: an index whose triangle lies past them is
    // dropped, since the file is outside input.
    CVeskRCPtr<CShadowSkinTriangles> TakeStreamList(CVeskArray<CVeskRCPtr<CShadowSkinTriangles>>& kLists, int iPart);
    CVeskRCPtr<CShadowSkinTriangles> MakeWholeTrackList();
};

// Walks a track scene on behalf of a skin: every node the level's node information marks as a
// shadow receiver gives its triangles, and the walk does not go below it.
class CVeskShadowSkinIterator : public CVeskSgObjectIterator {
public:
    CVeskShadowSkinIterator(CShadowSkin* pkSkin, const CVeskGameFrameInfo* pkInfo) : m_pkSkin(pkSkin), m_pkInfo(pkInfo) {}
    void VisitObject(SgAVObject* pkObject, bool& bDescend) override;

private:
    CShadowSkin* m_pkSkin;
    const CVeskGameFrameInfo* m_pkInfo;
};
