/*
 * Performs one step of a recursive collision query between two scene subtrees, each side carried
 * by an SgCollisionRecord. The constructor fixes the first-level result. ResolveModes turns both
 * sides' propagation modes into four flags. Run acts on them in order: first it hands the query
 * back to record 0's current object in descent, then it descends into children through Descend,
 * then it reports a bound-level contact. TestQuery and FindQuery let one template serve both the
 * test and the find query. A result of 1 ends the whole query and 0 lets it go on.
 */
#include "Libraries/SgSDK/core/SgCollisionPair.h"

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgCollisionRecord.h"
#include "Libraries/SgSDK/core/SgIntersectRecord.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"

namespace {

struct TestQuery {
    static constexpr bool FIND = false;
    static int Call(SgAVObject* pkObject, float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
        // Any true from the object's test ends the walk with 1.
        return pkObject->TestCollisions(fTimeStep, pkRecord0, pkRecord1) ? 1 : 0;
    }
};

struct FindQuery {
    static constexpr bool FIND = true;
    static int Call(SgAVObject* pkObject, float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
        // Only a result of exactly 1 ends the walk; every other value from FindCollisions means go
        // on.
        return pkObject->FindCollisions(fTimeStep, pkRecord0, pkRecord1) == 1 ? 1 : 0;
    }
};

int StoredMode(const SgAVObject* pkObject) { return static_cast<int>(pkObject->GetPropagationMode()); }

bool Visited(const SgAVObject* pkChild) {
    // Null children and children stored with SKIPPED_MODE are passed over in every loop of
    // Descend.
    return pkChild && StoredMode(pkChild) != SgCollisionPair::SKIPPED_MODE;
}

bool IsTriangleGeometry(const SgAVObject* pkObject) { return SgDynamicCast<SgTriBasedGeom>(pkObject) != nullptr; }

// A record for a child of the record's current object: same side, fresh state.
SgCollisionRecord ChildRecord(const SgCollisionRecord& kParent, SgAVObject* pkChild) {
    // Root, depth and split threshold are inherited; m_bInDescent and m_iFirstLevel take their
    // defaults, false and FIRST_LEVEL_UNKNOWN, so the child's step tests its own first level.
    return SgCollisionRecord(kParent.m_pkRoot, pkChild, kParent.maxDepth, kParent.splitThreshold);
}

}  // namespace

SgCollisionPair::SgCollisionPair(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1)
    : m_pkRecord0(pkRecord0),
      m_pkRecord1(pkRecord1),
      m_bFirstLevel(FirstLevel(fTimeStep, pkRecord0, pkRecord1)),
      m_fTimeStep(fTimeStep) {}

int SgCollisionPair::ResolvedMode(const SgAVObject* pkObject) {
    const int iMode = StoredMode(pkObject);
    // Only USE_OBBS without a model volume changes, to 5; every other mode passes through as
    // stored.
    return iMode == SgAVObject::USE_OBBS && !pkObject->GetModelABV() ? OBBS_NO_VOLUME : iMode;
}

bool SgCollisionPair::FirstLevel(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
    // Unknown: record 0's current object is tested against record 1's.
    if (pkRecord0->m_iFirstLevel == SgCollisionRecord::FIRST_LEVEL_UNKNOWN) {
        return pkRecord0->m_pkCurrent->TestCollision(fTimeStep, pkRecord1->m_pkCurrent);
    }
    const bool bResult = pkRecord0->m_iFirstLevel != SgCollisionRecord::FIRST_LEVEL_FALSE;
    // The stored value is used once, by the first step built for a handed-over query; resetting it
    // makes later steps on the same record test again.
    pkRecord0->m_iFirstLevel = SgCollisionRecord::FIRST_LEVEL_UNKNOWN;
    return bResult;
}

void SgCollisionPair::ResolveModes() {
    constexpr int NONE = SgAVObject::NONE;
    constexpr int CONTINUE = SgAVObject::CONTINUE;
    m_iMode0 = ResolvedMode(m_pkRecord0->m_pkCurrent);
    m_iMode1 = ResolvedMode(m_pkRecord1->m_pkCurrent);
    // Each branch below sets only some flags, so all four must start false.
    m_bHandOver = m_bReport = m_bDescend0 = m_bDescend1 = false;

    const int A = m_iMode0;
    const int B = m_iMode1;
    const bool H = m_bFirstLevel;

    // The step runs for record 0's own handed-over query. With no first-level contact, only a
    // CONTINUE side 1 is descended. Side 0 in NONE or CONTINUE reports when side 1 is NONE or
    // CONTINUE, and descends side 1 unless it is NONE. OBBS_NO_VOLUME descends side 1, and any
    // other mode descends side 0. m_bHandOver stays false, so a handed-over query never hands over
    // again.
    if (m_pkRecord0->m_bInDescent) {
        if (!H) {
            m_bDescend1 = B == CONTINUE;
        } else if (A == NONE || A == CONTINUE) {
            m_bReport = B == NONE || B == CONTINUE;
            m_bDescend1 = B != NONE;
        } else if (A == OBBS_NO_VOLUME) {
            m_bDescend1 = B != NONE;
        } else {
            m_bDescend0 = true;
        }
        return;
    }

    // Needed where side 1 is NONE or OBBS_NO_VOLUME: a hand-over then helps only if side 1 has
    // children.
    const bool bNode1 = SgDynamicCast<SgNode>(m_pkRecord1->m_pkCurrent) != nullptr;
    // Example: side 0 NONE and side 1 CONTINUE with a first-level contact both hands over and
    // reports; the same without contact still hands over but does not report.
    if (A == NONE) {
        if (B == NONE) {
            m_bReport = H;
        } else if (B == CONTINUE) {
            m_bHandOver = true;
            m_bReport = H;
        } else if (B == OBBS_NO_VOLUME) {
            m_bHandOver = bNode1;
        } else {
            m_bHandOver = H;
        }
    } else if (A == CONTINUE) {
        m_bDescend0 = true;
        if (B == CONTINUE) {
            m_bHandOver = true;
        } else if (B == NONE || B == OBBS_NO_VOLUME) {
            m_bHandOver = H && bNode1;
        } else {
            m_bHandOver = H;
        }
    } else if (A == OBBS_NO_VOLUME) {
        m_bDescend0 = true;
        if (B == CONTINUE || B == OBBS_NO_VOLUME) {
            m_bHandOver = true;
        } else if (B != NONE) {
            m_bHandOver = H;
        }
    } else {
        // Side 0 with any other mode descends its own children only on a first-level contact and
        // hands over only to a CONTINUE side 1.
        m_bDescend0 = H;
        m_bHandOver = B == CONTINUE;
    }
}

template <class Query>
int SgCollisionPair::Descend(Query) {
    SgAVObject* pkObject0 = m_pkRecord0->m_pkCurrent;
    SgAVObject* pkObject1 = m_pkRecord1->m_pkCurrent;
    SgNode* pkNode0 = SgDynamicCast<SgNode>(pkObject0);
    SgNode* pkNode1 = SgDynamicCast<SgNode>(pkObject1);

    if (m_bDescend0 && pkNode0) {
        for (unsigned int i = 0; i < pkNode0->GetArrayCount(); ++i) {
            SgAVObject* pkChild = pkNode0->GetAt(i);
            if (!Visited(pkChild)) continue;
            SgCollisionRecord kChild = ChildRecord(*m_pkRecord0, pkChild);
            if (Query::Call(pkChild, m_fTimeStep, &kChild, m_pkRecord1)) return 1;
        }
    }
    if (m_bDescend1 && pkNode1) {
        for (unsigned int i = 0; i < pkNode1->GetArrayCount(); ++i) {
            SgAVObject* pkChild = pkNode1->GetAt(i);
            if (!Visited(pkChild)) continue;
            // The test query goes on only into the other side's nodes.
            if (!Query::FIND && !SgDynamicCast<SgNode>(pkChild)) continue;
            SgCollisionRecord kChild = ChildRecord(*m_pkRecord1, pkChild);
            // Record 0 is passed as it is, keeping its m_bInDescent and first-level state.
            if (Query::Call(pkObject0, m_fTimeStep, m_pkRecord0, &kChild)) return 1;
        }
    }
    // The pairings below apply only after a first-level contact.
    if (!m_bFirstLevel) return 0;

    constexpr int NONE = SgAVObject::NONE;
    constexpr int CONTINUE = SgAVObject::CONTINUE;
    const int A = m_iMode0;
    const int B = m_iMode1;
    if (pkNode0 && pkNode1) {
        // Both nodes without model volumes: each triangle-geometry child of side 0 meets each of
        // side 1, so 3 and 4 such children give up to 12 calls.
        if (A == OBBS_NO_VOLUME && B == OBBS_NO_VOLUME) {
            for (unsigned int i = 0; i < pkNode0->GetArrayCount(); ++i) {
                SgAVObject* pkChild0 = pkNode0->GetAt(i);
                if (!Visited(pkChild0) || !IsTriangleGeometry(pkChild0)) continue;
                for (unsigned int j = 0; j < pkNode1->GetArrayCount(); ++j) {
                    SgAVObject* pkChild1 = pkNode1->GetAt(j);
                    if (!Visited(pkChild1) || !IsTriangleGeometry(pkChild1)) continue;
                    SgCollisionRecord kChild0 = ChildRecord(*m_pkRecord0, pkChild0);
                    SgCollisionRecord kChild1 = ChildRecord(*m_pkRecord1, pkChild1);
                    if (Query::Call(pkChild0, m_fTimeStep, &kChild0, &kChild1)) return 1;
                }
            }
        } else if (A == OBBS_NO_VOLUME && (B == NONE || B == CONTINUE)) {
            for (unsigned int i = 0; i < pkNode0->GetArrayCount(); ++i) {
                SgAVObject* pkChild = pkNode0->GetAt(i);
                if (!Visited(pkChild) || !IsTriangleGeometry(pkChild)) continue;
                SgCollisionRecord kChild = ChildRecord(*m_pkRecord0, pkChild);
                if (Query::Call(pkChild, m_fTimeStep, &kChild, m_pkRecord1)) return 1;
            }
        } else if (B == OBBS_NO_VOLUME && (A == NONE || A == CONTINUE)) {
            for (unsigned int i = 0; i < pkNode1->GetArrayCount(); ++i) {
                SgAVObject* pkChild = pkNode1->GetAt(i);
                if (!Visited(pkChild) || !IsTriangleGeometry(pkChild)) continue;
                SgCollisionRecord kChild = ChildRecord(*m_pkRecord1, pkChild);
                // Records swapped: side 1's child runs as record 0 of its query, with side 0's
                // record as the other side.
                if (Query::Call(pkChild, m_fTimeStep, &kChild, m_pkRecord0)) return 1;
            }
        }
        // Other mode combinations on two nodes add nothing.
        return 0;
    }
    if (pkNode0) {
        // A node that collides by its own triangles or boxes is answered through its children;
        // handing it to the other side would come straight back here.
        const int iStored = StoredMode(pkObject0);
        if (iStored == SgAVObject::USE_TRIANGLES || iStored == SgAVObject::USE_OBBS) return 0;
        // Side 1 is no node: its object runs the query with the records swapped.
        return Query::Call(pkObject1, m_fTimeStep, m_pkRecord1, m_pkRecord0);
    }
    // Side 0 is no node: its own object runs the query with the records in order.
    return Query::Call(pkObject0, m_fTimeStep, m_pkRecord0, m_pkRecord1);
}

// Descend uses the flags and modes of the last ResolveModes call; without one, both descend flags
// are false and the modes are 0.
bool SgCollisionPair::TestDescend() { return Descend(TestQuery()) != 0; }

int SgCollisionPair::FindDescend() { return Descend(FindQuery()); }

template <class Query>
int SgCollisionPair::Run(Query kQuery) {
    ResolveModes();
    if (m_bHandOver) {
        // m_bInDescent makes the step built by the handed-over query use the descent rules, and
        // m_iFirstLevel lets its constructor skip the retest.
        m_pkRecord0->m_bInDescent = true;
        m_pkRecord0->m_iFirstLevel = m_bFirstLevel ? SgCollisionRecord::FIRST_LEVEL_TRUE
                                                   : SgCollisionRecord::FIRST_LEVEL_FALSE;
        const int iResult = Query::Call(m_pkRecord0->m_pkCurrent, m_fTimeStep, m_pkRecord0, m_pkRecord1);
        // Cleared whatever the result, so later steps on this record use the normal rules.
        m_pkRecord0->m_bInDescent = false;
        if (iResult) return 1;
    }
    if (m_bDescend0 || m_bDescend1) {
        if (Descend(kQuery)) return 1;
    }
    if (!m_bFirstLevel || !m_bReport) return 0;
    // For a test query the first-level contact itself is the answer.
    if (!Query::FIND) return 1;

    SgAVObject* pkObject0 = m_pkRecord0->m_pkCurrent;
    SgAVObject* pkObject1 = m_pkRecord1->m_pkCurrent;
    SgIntersectRecord kContact(m_pkRecord0->m_pkRoot, m_pkRecord1->m_pkRoot, pkObject0, pkObject1);
    // Normals are always requested; without a contact point nothing is reported.
    if (!pkObject0->FindCollisionPoint(m_fTimeStep, pkObject1, kContact.m_fTime, kContact.m_kPoint, true,
                                       kContact.m_kNormal0, kContact.m_kNormal1)) {
        return 0;
    }
    // The callbacks decide whether the whole query ends.
    return SgAVObject::CallCollisionCallbacks(kContact) ? 1 : 0;
}

bool SgCollisionPair::TestCollisions() { return Run(TestQuery()) != 0; }

int SgCollisionPair::FindCollisions() { return Run(FindQuery()); }
