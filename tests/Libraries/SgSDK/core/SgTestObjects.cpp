/*
 * Defines the class records and cloning of the core test classes. TestGroup::CreateClone registers
 * its clone first, reuses any child the clone map already holds so that shared children stay
 * shared, and clones the rest within the same run. ProcessClone, the second pass, points each
 * clone's partner at the partner's clone when there is one.
 */
#include "tests/Libraries/SgSDK/core/SgTestObjects.h"

#include "Libraries/SgSDK/core/SgCoreState.h"

SG_IMPLEMENT_RTTI(TestObject, SgObject);
SG_IMPLEMENT_RTTI(TestLeaf, TestObject);
SG_IMPLEMENT_RTTI(TestSubLeaf, TestLeaf);
SG_IMPLEMENT_RTTI(TestGroup, TestObject);
// Written by hand so that the record carries the name "TestLeaf" while its parent is SgObject.
constinit const SgRuntimeType TestLeafTwin::ms_RTTI("TestLeaf", &SgObject::ms_RTTI);

TestLeaf::~TestLeaf() {
    if (m_piDestroyed) ++*m_piDestroyed;
    if (m_puiCountInDestructor) *m_puiCountInDestructor = GetRefCount();
}

SgObject* TestLeaf::CreateClone() {
    // The clone gets only the value; the destruction counter and held object are not carried over.
    TestLeaf* pkClone = new TestLeaf(m_iValue);
    RegisterClone(this, pkClone);
    return pkClone;
}

SgObject* TestGroup::CreateClone() {
    TestGroup* pkClone = new TestGroup;
    RegisterClone(this, pkClone);
    // Registered before this check, so m_bMapSeen is true only while a clone map is active and
    // maps this group to the new clone.
    pkClone->m_bMapSeen = SgCoreState::Get().m_pkCloneMap != nullptr && LookupClone(this) == pkClone;
    if (m_spSeparate) {
        pkClone->m_spSeparate = m_spSeparate->Clone();
        // The outer run's map must be current again after the inner run.
        pkClone->m_bMapSeen = pkClone->m_bMapSeen && LookupClone(this) == pkClone;
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        SgObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild) continue;
        SgObject* pkShared = LookupClone(pkChild);
        // SetAtGrow at index i keeps each child in its original slot and leaves null slots empty.
        pkClone->m_kChildren.SetAtGrow(i, pkShared ? pkShared : pkChild->CreateClone());
    }
    return pkClone;
}

void TestGroup::ProcessClone() {
    TestGroup* pkClone = static_cast<TestGroup*>(LookupClone(this));
    if (pkClone && m_pkPartner) {
        SgObject* pkPartnerClone = LookupClone(m_pkPartner);
        pkClone->m_pkPartner = pkPartnerClone ? pkPartnerClone : m_pkPartner;
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (SgObject* pkChild = m_kChildren.GetAt(i)) pkChild->ProcessClone();
    }
}
