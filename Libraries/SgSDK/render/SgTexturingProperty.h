#pragma once
// The textures an object is drawn with. For now only the type slot and the class record: the maps,
// the apply mode and the scene-file record come with the textures, so the class is not yet
// entered in the loader registry.
#include "Libraries/SgSDK/render/SgProperty.h"

class SgTexturingProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    SgTexturingProperty() = default;

    SgObject* CreateClone() override;
    int Type() const override { return TEXTURING; }
};
