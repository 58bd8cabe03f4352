#pragma once
// Dithering on or off (flag bit 0). No members beyond the flags; the record is the property record in every version.
#include "Libraries/SgSDK/render/SgProperty.h"

class SgDitherProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    static constexpr unsigned short DEFAULT_FLAGS = 0;

    SgDitherProperty();

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Compares bit 0 only.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    int Type() const override { return DITHER; }

    bool GetDithering() const { return GetBit(0); }
    void SetDithering(bool bOn) { SetBit(bOn, 0); }
};
