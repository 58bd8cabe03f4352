#pragma once
// An accumulator that collects nothing for later: each object the camera's culling hands it is
// drawn at once under one fixed render state that replaces the object's own properties and
// effects. The real-time shadow map installs it while its camera draws the caster into the shadow
// texture, so that every part of the caster comes out in one flat 0.25 grey.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgAccumulator.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"

class MasterPropertyAccumulator : public SgAccumulator {
    SG_DECLARE_RTTI
public:
    // The master state: defaults but for vertex colours ignored, a material lit only by its
    // emissive 0.25 grey, and flat shading.
    MasterPropertyAccumulator();
    ~MasterPropertyAccumulator() override;

    // A new accumulator with its own master state.
    SgObject* CreateClone() override;
    // Draws tri shapes and tri strips at once under the master state and no effects, after their
    // controllers' pending updates; skips every other kind. Always true, so nothing else draws
    // the object.
    bool RegisterObject(SgGeometry* pkObject) override;

    SgPropertyState* GetMasterState() const { return m_spMasterState; }

private:
    SgPointer<SgPropertyState> m_spMasterState;
};
