#pragma once
// Key arrays for the animation tests: an owner that frees its array (Euler axes included) when the
// test ends, arrays of any kind filled with distinct values in every field a file carries, and a
// record class of the tests' own that carries one key channel in scene files.
#include <vector>

#include "Libraries/SgSDK/animation/SgAnimKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/core/SgObject.h"

struct SgEulerRotKey;

// One array with its count and kind, freed with SgDeleteKeys.
struct TestKeys {
    TestKeys(unsigned int uiContent, unsigned int uiType) : m_uiContent(uiContent), m_uiType(uiType) {}
    ~TestKeys();
    TestKeys(const TestKeys&) = delete;
    TestKeys& operator=(const TestKeys&) = delete;

    const SgKeyFunctions& Functions() const { return *SgKeyFunctionTables::Find(m_uiContent, m_uiType); }
    SgAnimKey* At(unsigned int i) const { return SgKeyAt(m_pkKeys, i); }
    // Hands the array over to the caller.
    SgAnimKey* Release();

    unsigned int m_uiContent;
    unsigned int m_uiType;
    SgAnimKey* m_pkKeys = nullptr;
    unsigned int m_uiCount = 0;
};

// Fills an array of a registered kind (not Euler) with keys at the times; each file field gets a
// value of its own, drawn from fBase.
void TestFillKeys(TestKeys& kKeys, const std::vector<float>& kTimes, float fBase = 1.0f);
// An Euler array of one record: the axis order, and for each axis the float key type and times
// (an empty list leaves the axis empty).
void TestFillEuler(TestKeys& kKeys, unsigned int uiOrder,
                   const std::vector<std::pair<unsigned int, std::vector<float>>>& kAxes);
SgEulerRotKey& TestEuler(const TestKeys& kKeys, unsigned int i = 0);

// Every pair of keys equal by the kind's IsKeyEqual, and equal counts.
bool TestKeysEqual(const TestKeys& kA, const TestKeys& kB);
// The times of the keys, in order.
std::vector<float> TestKeyTimes(const SgAnimKey* pkKeys, unsigned int uiCount);

// Registered as "TestKeyRecord": the object record, the content (u32), the key count (u32) and,
// when it is not 0, the key type and the records. A channel that cannot be read leaves it empty.
class TestKeyRecord : public SgObject {
    SG_DECLARE_RTTI
public:
    TestKeyRecord() = default;
    ~TestKeyRecord() override;

    static SgObject* CreateObject() { return new TestKeyRecord; }
    static void RegisterLoader();
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;

    // Takes the array over.
    void Take(TestKeys& kKeys);

    unsigned int m_uiContent = 0;
    unsigned int m_uiType = 0;
    SgAnimKey* m_pkKeys = nullptr;
    unsigned int m_uiCount = 0;
};
