#pragma once
// Chooses a vehicle's detail level per camera and runs the detail-dependent updates. For now it
// keeps the frame's times only: levels, part groups and the updates come with the detail work.
#include "Libraries/vesksupport2/CVeskRC.h"

class CVehicle;
class SgCamera;
struct CVeskGameFrameInfo;
struct CVeskGameObjectDescription;

class CVehicleUpdateState : public CVeskRC {
public:
    CVehicleUpdateState(CVehicle* pkVehicle, const CVeskGameObjectDescription& kContext);
    ~CVehicleUpdateState() override;

    // The frame's game time and step, then the per-frame update.
    void SetFrameTimes(const CVeskGameFrameInfo& kInfo);

    // The detail step the vehicle's culling runs for a camera; for now it only counts.
    void UpdateDetail(SgCamera* pkCamera);
    int GetDetailStepCount() const { return m_iDetailSteps; }
    CVehicle* GetVehicle() const { return m_pkVehicle; }
    int GetDetailLevel() const { return m_iDetailLevel; }
    float GetGameTime() const { return m_fGameTime; }
    float GetFrameTime() const { return m_fFrameTime; }

private:
    CVehicle* m_pkVehicle;
    int m_iDetailLevel = 0;
    // -1 until the first frame.
    float m_fGameTime = -1.0f;
    float m_fFrameTime = 0.0f;
    int m_iDetailSteps = 0;
};
