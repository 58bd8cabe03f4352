#pragma once
// A box-tree node over exactly one triangle: the box hugs the triangle (flat along axis 2) and the
// leaf points at the triangle's three entries of the geometry's world vertex array.
#include "Libraries/SgSDK/geometry/SgOBBNode.h"

class SgOBBLeaf : public SgOBBNode {
public:
    SgOBBLeaf(SgOBBRoot* pkRoot, const SgOBBBuild& kBuild, int iTriangle);

    bool IsLeaf() const override { return true; }
    bool TestCollision(SgOBBNode* pkOther, int iDepth0, int iDepth1) override;
    int FindCollisions(SgOBBNode* pkOther, int iDepth0, int iDepth1, const SgOBBFindQuery& kQuery) override;
    void FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick, bool& bHit,
                           SgAVObject* pkGeometry, int iStamp) override;

    // First contact of the two moving triangles within this root's time step: each triangle's
    // edges swept against the other held still. The point is in world space at the contact time.
    bool FindTriangleContact(const SgOBBLeaf* pkOther, float& fTime, SgPoint3& kPoint) const;

    const SgPoint3* GetVertex(int i) const { return m_apkVertex[i]; }

private:
    SgPoint3* m_apkVertex[3];
};
