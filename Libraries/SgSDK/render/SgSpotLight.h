#pragma once
// Point light limited to a cone along the first column of its world rotation.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/render/SgPointLight.h"

class SgSpotLight : public SgPointLight {
    SG_DECLARE_RTTI
public:
    SgSpotLight() : SgPointLight(SPOT_LIGHT) {}

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the point-light record, then the spot angle and exponent; the direction follows
    // from the transform and is not stored.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // The point-light comparison, the angle and the exponent.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // The point light's update, another revision and the direction from the new rotation.
    void UpdateWorldData() override;

    const SgPoint3& GetWorldDirection() const { return m_kWorldDir; }
    float GetSpotAngle() const { return m_fSpotAngle; }
    void SetSpotAngle(float fAngle) { m_fSpotAngle = fAngle; }
    float GetSpotExponent() const { return m_fSpotExponent; }
    void SetSpotExponent(float fExponent) { m_fSpotExponent = fExponent; }

private:
    SgPoint3 m_kWorldDir{1.0f, 0.0f, 0.0f};
    float m_fSpotAngle = 0.0f;
    float m_fSpotExponent = 0.0f;
};
