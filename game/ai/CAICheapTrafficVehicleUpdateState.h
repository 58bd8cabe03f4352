#pragma once
// The traffic car seen through a camera: far away and at the lowest detail it counts as unseen
// and costs nothing more; near enough it is marked seen, blinks, shows its lamps and hides the
// wheel groups below their level. The generator removes cars that stay unseen.
#include "game/vehicles/CVehicleUpdateStateBase.h"

class CAICheapTrafficVehicle;

class CAICheapTrafficVehicleUpdateState : public CVehicleUpdateStateBase {
public:
    // 2000 game units.
    static constexpr float UNSEEN_SQUARED_DISTANCE = 4000000.0f;

    CAICheapTrafficVehicleUpdateState(CAICheapTrafficVehicle* pkCar, const CVeskGameObjectDescription& kContext);
    ~CAICheapTrafficVehicleUpdateState() override;

    // The squared camera distance, divided by the squared zoom while that lies in (0.05, 5).
    static bool CountsUnseen(float fSquaredDistance, float fZoom, int iDetailLevel);

    // A culling of the car's node: the detail step, then whether the car counted as seen.
    bool Check(SgAVObject* pkNode, SgCamera* pkCamera);
    void UpdatePerCamera(SgAVObject* pkObject, SgCamera* pkCamera) override;

    bool WasSeen() const { return m_bSeen; }

private:
    CAICheapTrafficVehicle* m_pkCar;
    bool m_bSeen = false;
};
