#pragma once
// The box tree of a triangle geometry: a binary tree of oriented boxes over its triangles, built
// once from the model vertices, together with the geometry's last seen pose and its motion.
//
// The leaves point into the geometry's world vertex array, which must exist when the tree is
// built and stay in place (and be refreshed by the geometry) while the tree lives.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/vesksupport2/VeskMem.h"

class SgAVObject;
class SgOBBNode;
class SgPick;

class SgOBBRoot : public CVeskHeapObject {
public:
    // Builds the tree over iTriangleCount triangles: three 16-bit vertex indices each in
    // pusIndices (not kept; a temporary list will do). Runs of more than iSplitThreshold
    // triangles are split; 0 and 1 build down to single triangles. No tree is built (every query
    // then answers no contact and no hit) when there are no triangles, a vertex array is missing
    // or an index reaches usVertexCount.
    SgOBBRoot(int iTriangleCount, const unsigned short* pusIndices, const SgPoint3* pkModelVertices,
              SgPoint3* pkWorldVertices, int iSplitThreshold, unsigned short usVertexCount);
    virtual ~SgOBBRoot();
    SgOBBRoot(const SgOBBRoot&) = delete;
    SgOBBRoot& operator=(const SgOBBRoot&) = delete;

    // Whether the boxes of the two trees overlap down to the depths (negative: unlimited). Leaf
    // boxes that overlap count as a collision; triangles are not tested. A tree against itself
    // gives false.
    virtual bool TestCollision(SgOBBRoot* pkOther, int iDepth0, int iDepth1);
    // Reports every contact found to the collision callbacks (pkRoot0 / pkRoot1 own them);
    // pkObject0 and pkObject1 are the two geometries, whose world transforms pose the boxes. With
    // both depths negative the contacts of leaf pairs are triangle contacts, otherwise box
    // contacts. Returns 1 when a callback ended the query; a tree against itself gives 0.
    virtual int FindCollisions(SgOBBRoot* pkOther, SgAVObject* pkRoot0, SgAVObject* pkRoot1, SgAVObject* pkObject0,
                               SgAVObject* pkObject1, int iDepth0, int iDepth1);
    // Adds a pick record (the geometry, world point, distance and, when asked for, the face normal)
    // for every triangle the world-space ray hits, and sets bHit when it added one. Boxes are posed
    // by the geometry's world transform for the stamp.
    virtual void FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick, bool& bHit,
                                   SgAVObject* pkGeometry, int iStamp);

    // The caller's pose bookkeeping before a query: when the transform differs from the stored one
    // it is stored, the dirty flag set and the stamp counter raised by one.
    void SetTransform(const SgTransform& kTransform);

    SgOBBNode* GetTopNode() const { return m_pkTop; }
    float GetTimeStep() const { return m_fTimeStep; }
    void SetTimeStep(float fTimeStep) { m_fTimeStep = fTimeStep; }
    const SgPoint3& GetVelocity() const { return m_kVelocity; }
    void SetVelocity(const SgPoint3& kVelocity) { m_kVelocity = kVelocity; }
    const SgTransform& GetTransform() const { return m_kTransform; }
    bool GetDirty() const { return m_bDirty; }
    int GetStamp() const { return m_iStamp; }

private:
    SgOBBNode* m_pkTop = nullptr;
    float m_fTimeStep = 0.0f;
    SgPoint3 m_kVelocity;
    SgTransform m_kTransform;
    bool m_bDirty = false;
    int m_iStamp = 0;
};
