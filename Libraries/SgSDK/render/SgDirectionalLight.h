#pragma once
// Light from one direction, everywhere in the scene: the first column of its world rotation.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/render/SgLight.h"

class SgDirectionalLight : public SgLight {
    SG_DECLARE_RTTI
public:
    SgDirectionalLight() : SgLight(DIRECTIONAL_LIGHT) {}

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // The world transform, a new revision and the direction from the new rotation.
    void UpdateWorldData() override;

    const SgPoint3& GetWorldDirection() const { return m_kWorldDir; }

private:
    SgPoint3 m_kWorldDir{1.0f, 0.0f, 0.0f};
};
