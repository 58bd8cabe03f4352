#pragma once
// Depth test (flag bit 0), depth write (bit 1) and the depth test function. Files older than
// 4.1.0.5 carry no function; such a property keeps "TEST_LESSEQUAL".
#include "Libraries/SgSDK/core/SgVersion.h"
#include "Libraries/SgSDK/render/SgProperty.h"

class SgZBufferProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    // The numbering begins with "always", unlike the stencil test's.
    enum TestFunction : unsigned int {
        TEST_ALWAYS = 0,
        TEST_LESS = 1,
        TEST_EQUAL = 2,
        TEST_LESSEQUAL = 3,
        TEST_GREATER = 4,
        TEST_NOTEQUAL = 5,
        TEST_GREATEREQUAL = 6,
        TEST_NEVER = 7,
        TEST_MAX_MODES = 8,
    };

    static constexpr unsigned short ZTEST_BIT = 0;
    static constexpr unsigned short ZWRITE_BIT = 1;
    static constexpr unsigned short COMPARED_FLAGS = 0x0003;
    static constexpr unsigned short DEFAULT_FLAGS = 0x0003;
    // The first version whose records carry the test function.
    static constexpr unsigned int TEST_FUNCTION_VERSION = SgMakeVersion(4, 1, 0, 5);

    SgZBufferProperty();

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the property record, then, from 4.1.0.5 on, the test function (u32, kept as read).
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    int Type() const override { return ZBUFFER; }

    bool GetZBufferTest() const { return GetBit(ZTEST_BIT); }
    void SetZBufferTest(bool bOn) { SetBit(bOn, ZTEST_BIT); }
    bool GetZBufferWrite() const { return GetBit(ZWRITE_BIT); }
    void SetZBufferWrite(bool bOn) { SetBit(bOn, ZWRITE_BIT); }
    unsigned int GetTestFunction() const { return m_eTest; }
    void SetTestFunction(unsigned int eTest) { m_eTest = eTest; }

private:
    unsigned int m_eTest = TEST_LESSEQUAL;
};
