#pragma once
// Light from a point in all directions, weakened with distance by constant, linear and quadratic
// attenuation.
#include "Libraries/SgSDK/render/SgLight.h"

class SgPointLight : public SgLight {
    SG_DECLARE_RTTI
public:
    SgPointLight() : SgLight(POINT_LIGHT) {}

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the light record, then the three attenuations.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // The world transform and a new revision.
    void UpdateWorldData() override;

    float GetConstantAttenuation() const { return m_fAtten0; }
    void SetConstantAttenuation(float fValue) { m_fAtten0 = fValue; }
    float GetLinearAttenuation() const { return m_fAtten1; }
    void SetLinearAttenuation(float fValue) { m_fAtten1 = fValue; }
    float GetQuadraticAttenuation() const { return m_fAtten2; }
    void SetQuadraticAttenuation(float fValue) { m_fAtten2 = fValue; }

protected:
    explicit SgPointLight(EffectType eType) : SgLight(eType) {}
    void CopyMembers(SgPointLight* pkClone);

private:
    float m_fAtten0 = 0.0f;
    float m_fAtten1 = 1.0f;
    float m_fAtten2 = 0.0f;
};
