#pragma once
// Small engine classes for the core tests: a tree of test classes with their class records, leaves
// that count their destruction, and a group that clones its children the way engine nodes do.
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"

// Abstract-style base: keeps SgObject's CreateClone.
class TestObject : public SgObject {
    SG_DECLARE_RTTI
public:
    TestObject() = default;
};

class TestLeaf : public TestObject {
    SG_DECLARE_RTTI
public:
    explicit TestLeaf(int iValue = 0, int* piDestroyed = nullptr) : m_iValue(iValue), m_piDestroyed(piDestroyed) {}
    ~TestLeaf() override;
    SgObject* CreateClone() override;

    int m_iValue;
    int* m_piDestroyed;
    // The reference count seen by the destructor.
    unsigned int* m_puiCountInDestructor = nullptr;
    // Engine object kept alive by this one.
    SgPointer<SgObject> m_spHeld;
};

class TestSubLeaf : public TestLeaf {
    SG_DECLARE_RTTI
public:
    using TestLeaf::TestLeaf;
};

// Records the name "TestLeaf" at another address, and is not derived from TestLeaf.
class TestLeafTwin : public SgObject {
    SG_DECLARE_RTTI
};

// Holds children in slots and a back pointer (no reference) that may point across the tree.
// Its member copy shares what the clone map already holds, and its second cloning pass points
// the clone's back pointer at the partner's clone.
class TestGroup : public TestObject {
    SG_DECLARE_RTTI
public:
    SgObject* CreateClone() override;
    void ProcessClone() override;

    SgTArray<SgPointer<SgObject>> m_kChildren{0, 1};
    SgObject* m_pkPartner = nullptr;
    // Set on a clone when its member copy found the clone map current.
    bool m_bMapSeen = false;
    // A member cloned by a run of its own (Clone) from inside the member copy.
    SgPointer<SgObject> m_spSeparate;
};
