#pragma once
// Light without position or direction: only its ambient colour counts.
#include "Libraries/SgSDK/render/SgLight.h"

class SgAmbientLight : public SgLight {
    SG_DECLARE_RTTI
public:
    SgAmbientLight() : SgLight(AMBIENT_LIGHT) {}

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
};
