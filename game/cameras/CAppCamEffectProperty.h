#pragma once
// Keeps the camera's world direction of the last update for the effects of the finish phase;
// the direction is valid only while the phase runs.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "game/cameras/properties/CVeskCameraPropertyDynamic.h"

class CAppCamEffectProperty : public CVeskCameraPropertyDynamic {
public:
    static constexpr const char* TYPE_NAME = "EffectProp";

    explicit CAppCamEffectProperty(const VeskString& kName) : CVeskCameraPropertyDynamic(kName) {}
    ~CAppCamEffectProperty() override;

    VeskString GetTypeName() const override { return VeskString(TYPE_NAME); }
    void OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnDeactivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;

    const SgPoint3& GetDirection() const { return m_kDirection; }
    bool IsValid() const { return m_bValid; }

private:
    SgPoint3 m_kDirection{0.0f, 0.0f, 0.0f};
    bool m_bValid = false;
};
