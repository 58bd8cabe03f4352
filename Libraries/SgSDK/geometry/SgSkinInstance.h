#pragma once
// Binds shared skin data to the bone objects of one scene, for a skinned geometry object.
#include "Libraries/SgSDK/core/SgObject.h"

class SgSkinInstance : public SgObject {
    SG_DECLARE_RTTI
public:
    static SgObject* CreateObject();

protected:
    SgSkinInstance() = default;
};
