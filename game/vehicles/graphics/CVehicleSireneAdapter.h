#pragma once
// A police car's siren, switched with the car's siren control. The siren object stays disabled
// while the siren is off.
#include "game/vehicles/graphics/CVehicleAbstractSFXAdapter.h"

class CVehicleSireneAdapter : public CVehicleAbstractSFXAdapter {
public:
    explicit CVehicleSireneAdapter(const VeskString& kName);
    ~CVehicleSireneAdapter() override;

    void Start() override;
    void Stop() override;
    bool Create(SgNode* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) override;
    bool IsOn() const { return m_bOn; }

private:
    bool m_bOn = false;
};
