#pragma once
// Alpha blending and alpha test. The flags carry blending (bit 0), the source and destination
// blend factors (bits 1-4 and 5-8), the alpha test (bit 9) with its function (bits 10-12) and a
// no-sort hint (bit 13) for accumulators that draw such objects at once instead of sorting them.
#include "Libraries/SgSDK/render/SgProperty.h"

class SgAlphaProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    enum AlphaFunction : unsigned short {
        ALPHA_ONE = 0,
        ALPHA_ZERO = 1,
        ALPHA_SRCCOLOR = 2,
        ALPHA_INVSRCCOLOR = 3,
        ALPHA_DESTCOLOR = 4,
        ALPHA_INVDESTCOLOR = 5,
        ALPHA_SRCALPHA = 6,
        ALPHA_INVSRCALPHA = 7,
        ALPHA_DESTALPHA = 8,
        ALPHA_INVDESTALPHA = 9,
        ALPHA_SRCALPHASAT = 10,
        ALPHA_MAX_MODES = 11,
    };
    // The depth-buffer numbering, which begins with "always".
    enum TestFunction : unsigned short {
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

    static constexpr unsigned short ALPHA_BLEND_BIT = 0;
    static constexpr unsigned short SRC_BLEND_MASK = 0x000F;
    static constexpr unsigned short SRC_BLEND_POS = 1;
    static constexpr unsigned short DEST_BLEND_MASK = 0x000F;
    static constexpr unsigned short DEST_BLEND_POS = 5;
    static constexpr unsigned short TEST_ENABLE_BIT = 9;
    static constexpr unsigned short TEST_FUNC_MASK = 0x0007;
    static constexpr unsigned short TEST_FUNC_POS = 10;
    static constexpr unsigned short NO_SORTER_BIT = 13;
    // The bits that take part in comparisons: all but the no-sort hint.
    static constexpr unsigned short COMPARED_FLAGS = 0x1FFF;
    static constexpr unsigned short DEFAULT_FLAGS = 0x00EC;

    SgAlphaProperty();

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the property record, then the test reference (u8). The sorter priority is not
    // streamed; a loaded property has priority 1.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    int Type() const override { return ALPHA; }

    bool GetAlphaBlending() const { return GetBit(ALPHA_BLEND_BIT); }
    void SetAlphaBlending(bool bOn) { SetBit(bOn, ALPHA_BLEND_BIT); }
    AlphaFunction GetSrcBlendMode() const {
        return static_cast<AlphaFunction>(GetField(SRC_BLEND_MASK, SRC_BLEND_POS));
    }
    void SetSrcBlendMode(AlphaFunction eMode) { SetField(eMode, SRC_BLEND_MASK, SRC_BLEND_POS); }
    AlphaFunction GetDestBlendMode() const {
        return static_cast<AlphaFunction>(GetField(DEST_BLEND_MASK, DEST_BLEND_POS));
    }
    void SetDestBlendMode(AlphaFunction eMode) { SetField(eMode, DEST_BLEND_MASK, DEST_BLEND_POS); }
    bool GetAlphaTesting() const { return GetBit(TEST_ENABLE_BIT); }
    void SetAlphaTesting(bool bOn) { SetBit(bOn, TEST_ENABLE_BIT); }
    TestFunction GetTestMode() const { return static_cast<TestFunction>(GetField(TEST_FUNC_MASK, TEST_FUNC_POS)); }
    void SetTestMode(TestFunction eMode) { SetField(eMode, TEST_FUNC_MASK, TEST_FUNC_POS); }
    bool GetNoSorter() const { return GetBit(NO_SORTER_BIT); }
    void SetNoSorter(bool bOn) { SetBit(bOn, NO_SORTER_BIT); }

    unsigned char GetTestRef() const { return m_ucAlphaTestRef; }
    void SetTestRef(unsigned char ucRef) { m_ucAlphaTestRef = ucRef; }
    // The alpha accumulator's list for blended objects: 0 to 3 from game code, 4 for objects not
    // split by screen region.
    int GetSorterPriority() const { return m_iSorterPriority; }
    void SetSorterPriority(int iPriority) { m_iSorterPriority = iPriority; }

    // The blend-factor names of the viewer lines; null outside 0 to ALPHA_MAX_MODES - 1.
    static const char* GetBlendModeName(unsigned int uiMode);

private:
    unsigned char m_ucAlphaTestRef = 0;
    int m_iSorterPriority = 1;
};
