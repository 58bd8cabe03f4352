#pragma once
// An inner node of a box tree: a box over a run of triangles and two children, or none when the
// run was left unsplit by the split threshold.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/SgSDK/geometry/SgOBBBox.h"
#include "Libraries/vesksupport2/VeskMem.h"

class SgAVObject;
class SgOBBRoot;
class SgPick;

// What the recursive build shares: the triangles' vertices, their areas and centroids, and the two
// index lists that exchange roles at each level.
struct SgOBBBuild {
    int iTriangleCount = 0;
    const unsigned short* pusIndices = nullptr;
    const SgPoint3* pkModelVertices = nullptr;
    SgPoint3* pkWorldVertices = nullptr;
    int iSplitThreshold = 1;
    float* pfAreas = nullptr;
    SgPoint3* pkCentroids = nullptr;
    int* apiLists[2] = {nullptr, nullptr};

    const SgPoint3& ModelVertex(int iTriangle, int iCorner) const {
        return pkModelVertices[pusIndices[3 * iTriangle + iCorner]];
    }
    SgPoint3* WorldVertex(int iTriangle, int iCorner) const {
        return &pkWorldVertices[pusIndices[3 * iTriangle + iCorner]];
    }
};

// The two sides of a find query: whose callbacks report, and whose world transforms pose the boxes.
struct SgOBBFindQuery {
    SgAVObject* pkRoot0 = nullptr;
    SgAVObject* pkRoot1 = nullptr;
    SgAVObject* pkObject0 = nullptr;
    SgAVObject* pkObject1 = nullptr;
};

class SgOBBNode : public CVeskHeapObject {
public:
    // Builds the node over entries [iFirst, iLast] of kBuild.apiLists[iList], and its subtree.
    SgOBBNode(SgOBBRoot* pkRoot, SgOBBBuild& kBuild, int iList, int iFirst, int iLast);
    virtual ~SgOBBNode();
    SgOBBNode(const SgOBBNode&) = delete;
    SgOBBNode& operator=(const SgOBBNode&) = delete;

    virtual bool IsLeaf() const { return false; }
    // Overlap test of this node (tree 0) against a node of tree 1 with the remaining depths of
    // the two trees (negative: unlimited). Never tests triangles: overlapping leaf boxes count.
    virtual bool TestCollision(SgOBBNode* pkOther, int iDepth0, int iDepth1);
    // Contact search; 1 when a collision callback ended the query.
    virtual int FindCollisions(SgOBBNode* pkOther, int iDepth0, int iDepth1, const SgOBBFindQuery& kQuery);
    // Ray pick through the subtree in world space; bHit is set when a record was added.
    virtual void FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick, bool& bHit,
                                   SgAVObject* pkGeometry, int iStamp);

    bool HasChildren() const { return m_pkChild0 != nullptr; }
    SgOBBNode* GetChild0() const { return m_pkChild0; }
    SgOBBNode* GetChild1() const { return m_pkChild1; }
    SgOBBRoot* GetRoot() const { return m_pkRoot; }
    const SgOBBBox& GetBox() const { return m_kBox; }
    int GetStamp() const { return m_iStamp; }
    // Triangles kept by a node the split threshold left without children (the pick tests them).
    int GetTriangleCount() const { return m_iTriangles; }

    // Refreshes the world box from the transform when the stamp differs from the node's.
    void Refresh(const SgTransform& kTransform, int iStamp);
    // Refreshes it whatever the stamp.
    void RefreshNow(const SgTransform& kTransform, int iStamp);

protected:
    // For the leaf: no build of its own.
    explicit SgOBBNode(SgOBBRoot* pkRoot) : m_pkRoot(pkRoot) {}

    // Box contact of two overlapping nodes: the moving boxes' first contact (the still boxes'
    // midpoint), the boxes' normals there, then the callbacks.
    int ReportBoxContact(SgOBBNode* pkOther, const SgOBBFindQuery& kQuery);
    // Brings this box and the other's up to their roots' stamps: from the roots' stored poses for
    // the test query, from the two geometries' world transforms for the find query.
    void RefreshForTest(SgOBBNode* pkOther);
    void RefreshForFind(SgOBBNode* pkOther, const SgOBBFindQuery& kQuery);
    // Overlap of the two world boxes moving with their roots' velocities over this root's step.
    bool BoxesOverlap(const SgOBBNode* pkOther) const;
    // Adds a pick record when the ray hits the triangle.
    static void PickTriangle(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick, bool& bHit,
                             SgAVObject* pkGeometry, const SgPoint3& kV0, const SgPoint3& kV1, const SgPoint3& kV2);

    SgOBBBox m_kBox;
    SgOBBRoot* m_pkRoot;
    SgOBBNode* m_pkChild0 = nullptr;
    SgOBBNode* m_pkChild1 = nullptr;
    int m_iStamp = 0;

private:
    void FitBox(const SgOBBBuild& kBuild, const int* piList, int iFirst, int iLast);
    // Splits [iFirst, iLast] of list iList into the other list; returns the first index of the
    // second part.
    static int Split(const SgOBBBuild& kBuild, const SgOBBBox& kBox, int iList, int iFirst, int iLast);
    void KeepTriangles(const SgOBBBuild& kBuild, const int* piList, int iFirst, int iLast);

    // World-vertex pointers, three per kept triangle.
    SgPoint3** m_ppkTriangles = nullptr;
    int m_iTriangles = 0;
};
