#pragma once
// Drawing as wireframe (flag bit 0 set) or filled. No members beyond the flags; the record is the property record in
// every version.
#include "Libraries/SgSDK/render/SgProperty.h"

class SgWireframeProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    static constexpr unsigned short DEFAULT_FLAGS = 0;

    SgWireframeProperty();

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Compares bit 0 only.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    int Type() const override { return WIREFRAME; }

    bool GetWireframe() const { return GetBit(0); }
    void SetWireframe(bool bOn) { SetBit(bOn, 0); }
};
