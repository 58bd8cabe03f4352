#pragma once
// Smooth (bit 0 set) or flat shading. No members beyond the flags; the record is the property record in every version.
#include "Libraries/SgSDK/render/SgProperty.h"

class SgShadeProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    static constexpr unsigned short DEFAULT_FLAGS = 1;

    SgShadeProperty();

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Compares bit 0 only.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    int Type() const override { return SHADE; }

    bool GetSmooth() const { return GetBit(0); }
    void SetSmooth(bool bOn) { SetBit(bOn, 0); }
};
