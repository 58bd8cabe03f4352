#pragma once
// A water surface: the first triangle mesh below the node ripples, every vertex height following
// the product of two sine waves over the surface, in a cycle of the wave time. The waves are
// stepped only while the culling asks whether the water is in view, so unseen water costs nothing.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "game/objects/CVeskCountdown.h"
#include "game/objects/CVeskGameObject.h"

struct CVeskWaterSettings {
    float m_fWaveTime = 5.0f;
    float m_fWaveAmplitude = 5.0f;
    float m_fWavePeriodX = 3.0f;
    float m_fWavePeriodY = 3.0f;
};

class CVeskGameObjectWater : public CVeskGameObject {
public:
    static constexpr int kSineEntries = 360;

    CVeskGameObjectWater(const VeskString& kName, CVeskGameObjectType* pkType, const CVeskWaterSettings& kSettings);
    ~CVeskGameObjectWater() override;

    // Keeps the frame time for the next wave step.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Takes the mesh and its vertices' world positions as the base of the waves.
    void OnAddedToLevel() override;
    // Steps the waves; the water always counts as in view.
    bool IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) override;

    // sin(i x 0.0055555557 x 3.14): degrees turned into radians with 3.14, as the waves were made.
    static float SineEntry(int iDegree);

    SgTriBasedGeom* GetMesh() const { return m_spMesh; }
    const CVeskCountdown& GetWaveTimer() const { return m_kWaveTimer; }
    int GetBaseCount() const { return m_kBasePositions.GetCount(); }
    const SgPoint3& GetBasePosition(int i) const { return m_kBasePositions[i]; }

private:
    void StepWaves();

    CVeskCountdown m_kWaveTimer;
    CVeskArray<SgPoint3> m_kBasePositions;
    SgPointer<SgTriBasedGeom> m_spMesh;
    float m_fFrameTime = 0.0f;
    CVeskWaterSettings m_kSettings;
};
