#pragma once
// A race car's detail-level update state: the part groups of the car model, and the work that
// depends on the detail level (graphical wheels, lighting, skid marks, lamps, driver figure,
// effect hull, animated parts, shadows, surface probes), each run at most once a frame however
// many cameras see the car.
#include "game/vehicles/CVehicleUpdateStateBase.h"

class CVehicle;

class CVehicleUpdateState : public CVehicleUpdateStateBase {
public:
    // A squared distance beyond which a surface hit counts as no surface (kind 0).
    static constexpr float SURFACE_HIT_RANGE_SQUARED = 40000.0f;

    // Builds the car's fifteen part groups; the lamp groups only by day.
    CVehicleUpdateState(CVehicle* pkVehicle, const CVeskGameObjectDescription& kContext);
    ~CVehicleUpdateState() override;

    void UpdatePerCamera(SgAVObject* pkObject, SgCamera* pkCamera) override;
    void UpdatePerFrame(const CVeskGameFrameInfo& kInfo) override;
    void OnLevelChanged(int iLevel) override;

    // The detail step of the car's culling, through the car's node.
    void UpdateDetail(SgCamera* pkCamera);
    // How many culling calls reached the state.
    int GetDetailStepCount() const { return m_iDetailSteps; }
    CVehicle* GetVehicle() const { return m_pkVehicle; }
    // -1 until first decided, then 0 or 1.
    int GetEffectsState() const { return m_iEffects; }
    int GetShadowsState() const { return m_iShadows; }
    int GetNewSkidMarksState() const { return m_iNewSkidMarks; }
    int GetLightUpdatesState() const { return m_iLightUpdates; }
    int GetLightingState() const { return m_iLighting; }
    int GetSkidWheelCount() const { return m_iSkidWheels; }
    SgNode* GetShadowQuad() const { return m_spShadowQuad; }

protected:
    // The per-camera steps, one operation each.
    virtual void UpdateNode();
    virtual void PlaceWheels(const CVeskGameFrameInfo& kContext);
    virtual void UpdateLighting(const CVeskGameFrameInfo& kContext);
    // Returns how many wheels hold a skid mark afterwards.
    virtual int UpdateSkidMarks(const CVeskGameFrameInfo& kContext, int iMode);
    virtual void UpdateLights();
    virtual void UpdateDriver(const CVeskGameFrameInfo& kContext);
    virtual void RenderDriver(const CVeskGameFrameInfo& kContext, SgCamera* pkCamera, bool bFullNotDone);
    virtual void UpdateEffectHull(const CVeskGameFrameInfo& kContext);
    virtual void AdvanceParts();
    virtual void UpdateShadows(const CVeskGameFrameInfo& kContext);
    virtual void ProbeSurfaces();

    // A lighting property of the graphical part draws shadow maps.
    bool UsesShadowMaps() const;
    CVeskGameFrameInfo MakeContext() const;

private:
    void FindShadowQuad();

    CVehicle* m_pkVehicle;
    int m_iEffects = -1;
    int m_iShadows = -1;
    int m_iNewSkidMarks = -1;
    int m_iLightUpdates = -1;
    int m_iLighting = -1;
    float m_fShadowTime = -1.0f;
    float m_fSkidTime = -1.0f;
    float m_fLightsTime = -1.0f;
    float m_fLightingTime = -1.0f;
    float m_fWheelsTime = -1.0f;
    // The driver figure's, the effect hull's and the surface probes'.
    float m_fDriverTime = -1.0f;
    float m_fHullTime = -1.0f;
    float m_fProbeTime = -1.0f;
    int m_iSkidWheels = 0;
    SgPointer<SgNode> m_spShadowQuad;
    bool m_bShadowQuadSought = false;
    int m_iDetailSteps = 0;
};
