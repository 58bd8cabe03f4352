#pragma once
// A car lamp's glow: the corona is shown and switched on while the lamp is lit.
#include "game/vehicles/graphics/CVehicleAbstractSFXAdapter.h"

class CVeskGameObjectCorona;

class CVehicleCoronaAdapter : public CVehicleAbstractSFXAdapter {
public:
    explicit CVehicleCoronaAdapter(const VeskString& kName);
    ~CVehicleCoronaAdapter() override;

    void Start() override;
    void Stop() override;
    bool Create(SgNode* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) override;
    CVeskGameObjectCorona* GetCorona() const;
};
