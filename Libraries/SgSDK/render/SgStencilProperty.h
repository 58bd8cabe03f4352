#pragma once
// Stencil test and stencil buffer actions. The members are streamed in the order they are
// declared here; the flags are streamed but not interpreted. The test numbering begins with
// "never", unlike the depth-buffer and alpha-test numbering.
#include "Libraries/SgSDK/render/SgProperty.h"

class SgStencilProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    enum TestFunc : unsigned int {
        TEST_NEVER = 0,
        TEST_LESS = 1,
        TEST_EQUAL = 2,
        TEST_LESSEQUAL = 3,
        TEST_GREATER = 4,
        TEST_NOTEQUAL = 5,
        TEST_GREATEREQUAL = 6,
        TEST_ALWAYS = 7,
        TEST_MAX = 8,
    };
    enum Action : unsigned int {
        ACTION_KEEP = 0,
        ACTION_ZERO = 1,
        ACTION_REPLACE = 2,
        ACTION_INCREMENT = 3,
        ACTION_DECREMENT = 4,
        ACTION_INVERT = 5,
        ACTION_MAX = 6,
    };
    enum DrawMode : unsigned int {
        DRAW_CCW_OR_BOTH = 0,
        DRAW_CCW = 1,
        DRAW_CW = 2,
        DRAW_BOTH = 3,
        DRAW_MAX = 4,
    };

    SgStencilProperty() = default;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the property record, enable (u8), then test, reference, mask, fail, depth-fail and
    // pass actions and draw mode (u32 each). Values are kept as read; the renderer maps them.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // The eight members; the flags do not take part.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    int Type() const override { return STENCIL; }

    bool GetStencilOn() const { return m_bEnable; }
    void SetStencilOn(bool bOn) { m_bEnable = bOn; }
    unsigned int GetStencilFunction() const { return m_eTest; }
    void SetStencilFunction(unsigned int eTest) { m_eTest = eTest; }
    unsigned int GetStencilReference() const { return m_uiRef; }
    void SetStencilReference(unsigned int uiRef) { m_uiRef = uiRef; }
    unsigned int GetStencilMask() const { return m_uiMask; }
    void SetStencilMask(unsigned int uiMask) { m_uiMask = uiMask; }
    unsigned int GetStencilFailAction() const { return m_eFailAct; }
    void SetStencilFailAction(unsigned int eAction) { m_eFailAct = eAction; }
    unsigned int GetStencilPassZFailAction() const { return m_eZFailAct; }
    void SetStencilPassZFailAction(unsigned int eAction) { m_eZFailAct = eAction; }
    unsigned int GetStencilPassAction() const { return m_ePassAct; }
    void SetStencilPassAction(unsigned int eAction) { m_ePassAct = eAction; }
    unsigned int GetDrawMode() const { return m_eDrawMode; }
    void SetDrawMode(unsigned int eMode) { m_eDrawMode = eMode; }

private:
    bool m_bEnable = false;
    unsigned int m_eTest = TEST_GREATER;
    unsigned int m_uiRef = 0;
    unsigned int m_uiMask = 0xFFFFFFFFu;
    unsigned int m_eFailAct = ACTION_KEEP;
    unsigned int m_eZFailAct = ACTION_KEEP;
    unsigned int m_ePassAct = ACTION_INCREMENT;
    unsigned int m_eDrawMode = DRAW_CCW_OR_BOTH;
};
