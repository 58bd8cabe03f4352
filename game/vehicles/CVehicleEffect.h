#pragma once
// A vehicle's skid marks, started, extended and ended per wheel. For now it only has its place in
// the vehicle: the marks come with the skid-mark work.
#include "Libraries/vesksupport2/CVeskRC.h"

class CVehicle;
struct CVehicleTireSettings;
struct CVeskGameFrameInfo;

class CVehicleEffect : public CVeskRC {
public:
    // Modes: 0 every mark ends, 1 only existing marks go on, 2 new marks may start.
    enum { kMarksEnd = 0, kMarksContinue = 1, kMarksStart = 2 };

    CVehicleEffect();
    ~CVehicleEffect() override;

    // How many wheels hold a skid mark afterwards.
    int UpdateWheels(const CVeskGameFrameInfo& kInfo, CVehicle* pkVehicle, int iMode, const CVehicleTireSettings& kTires);
};
