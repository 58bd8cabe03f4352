#pragma once
// The traffic car seen through a camera: far away and at the lowest detail it counts as unseen
// and costs nothing more; near enough it is marked seen, blinks, shows its lamps, takes the light
// of the time of day, turns its wheels and hides the wheel groups below their level. The generator
// removes cars that stay unseen.
#include "game/vehicles/CVehicleUpdateStateBase.h"

class CAICheapTrafficVehicle;

class CAICheapTrafficVehicleUpdateState : public CVehicleUpdateStateBase {
public:
    // 2000 game units.
    static constexpr float UNSEEN_SQUARED_DISTANCE = 4000000.0f;
    // The two detail switches: the graphics' reflections and their lighting.
    static constexpr int SWITCH_EFFECTS = 0;
    static constexpr int SWITCH_LIGHTING = 1;

    CAICheapTrafficVehicleUpdateState(CAICheapTrafficVehicle* pkCar, const CVeskGameObjectDescription& kContext);
    ~CAICheapTrafficVehicleUpdateState() override;

    // The squared camera distance, divided by the squared zoom while that lies in (0.05, 5).
    static bool CountsUnseen(float fSquaredDistance, float fZoom, int iDetailLevel);
    // The wheels' turn for a frame: forward speed x frame time / (wheel size / units per metre);
    // 0 without a wheel size or a scale.
    static float WheelTurn(float fForwardSpeed, float fFrameTime, float fWheelSize, float fUnitScale);

    // A culling of the car's node: the detail step, then whether the car counted as seen.
    bool Check(SgAVObject* pkNode, SgCamera* pkCamera);
    void UpdatePerCamera(SgAVObject* pkObject, SgCamera* pkCamera) override;
    void OnLevelChanged(int iLevel) override;

    bool WasSeen() const { return m_bSeen; }
    // -1 until the first level choice, then 0 or 1.
    int GetDetailSwitch(int iSwitch) const { return m_aiSwitches[iSwitch]; }
    float GetLastLightingTime() const { return m_fLightingTime; }
    bool IsFirstUpdate() const { return m_bFirstUpdate; }
    // How often the wheels were turned and the light of the time of day taken.
    int GetWheelTurnCount() const { return m_iWheelTurns; }
    int GetLightingCount() const { return m_iLightings; }

private:
    void TurnWheels();

    CAICheapTrafficVehicle* m_pkCar;
    int m_aiSwitches[2] = {-1, -1};
    float m_fLightingTime = -1.0f;
    float m_fWheelsTime = -1.0f;
    bool m_bFirstUpdate = true;
    bool m_bSeen = false;
    int m_iWheelTurns = 0;
    int m_iLightings = 0;
};
