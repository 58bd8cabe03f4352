#pragma once
// A switch node that cycles through its children over time like a flip book: one period shows
// every child once in slot order, or, bouncing, forward and back again.
#include "Libraries/SgSDK/core/SgSwitchNode.h"

class SgFltAnimationNode : public SgSwitchNode {
    SG_DECLARE_RTTI
public:
    static constexpr unsigned int BOUNCE_BIT = 11;

    // Period 1, no bounce.
    SgFltAnimationNode();
    ~SgFltAnimationNode() override;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the switch record, then "m_fPeriod".
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // Chooses the child for the time of the last update, then draws it as the switch does.
    void OnVisible(SgCamera* pkCamera) override;
    // The first child of an empty node becomes the shown one.
    void AttachChild(SgAVObject* pkChild, bool bFirstAvailable = false) override;
    SgPointer<SgAVObject> SetAt(unsigned int uiIndex, SgAVObject* pkChild) override;

    // Nothing without children or without a positive period.
    void SetIndexFromTime(float fTime);

    float GetPeriod() const { return m_fPeriod; }
    void SetPeriod(float fPeriod) { m_fPeriod = fPeriod; }
    bool GetBounce() const { return GetFlagBit(BOUNCE_BIT); }
    void SetBounce(bool bBounce) { SetFlagBit(bBounce, BOUNCE_BIT); }

private:
    float m_fPeriod = 1.0f;
};
