#pragma once
// Distance fading. For now only the type slot, the class record and the default flags (fading and
// fade blending off, fade value 255 in bits 3-10): the fade computation, the faded state and the
// scene-file record come later, so the class is not yet entered in the loader registry.
#include "Libraries/SgSDK/render/SgProperty.h"

class SgFadeProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    static constexpr unsigned short DEFAULT_FLAGS = 0x07FC;
    static constexpr unsigned short FADE_VALUE_MASK = 0x00FF;
    static constexpr unsigned short FADE_VALUE_POS = 3;

    SgFadeProperty();

    SgObject* CreateClone() override;
    int Type() const override { return FADE; }

    unsigned char GetFadeValue() const { return static_cast<unsigned char>(GetField(FADE_VALUE_MASK, FADE_VALUE_POS)); }
    void SetFadeValue(unsigned char ucValue) { SetField(ucValue, FADE_VALUE_MASK, FADE_VALUE_POS); }
};
