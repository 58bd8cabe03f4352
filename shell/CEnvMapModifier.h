#pragma once
// Retextures and reorients the environment-map texture effects of a car model: an effect whose
// texture's file name matches the pattern gets the modifier's texture and is turned to face along
// the reference object's x axis.
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgTexture.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/CVeskWildcard.h"

class SgTextureEffect;

class CEnvMapModifier : public CVeskRC {
public:
    CEnvMapModifier(const char* pcPattern, SgTexture* pkTexture, float fStrength, bool bOrient, bool bSecondFlag);
    ~CEnvMapModifier() override;

    // False, with the effect untouched, when its texture is no source texture or its file name
    // (without folder and extension) does not match the pattern.
    bool Apply(SgTextureEffect* pkEffect, const SgAVObject* pkReference);

    // Columns Q, -d, R of the frame built around the direction d.
    static SgMatrix3 OrientationFor(const SgPoint3& kDirection);

private:
    CVeskWildcard m_kFilter;
    SgPointer<SgTexture> m_spTexture;
    float m_fStrength;
    bool m_bOrient;
    bool m_bSecondFlag;
};
