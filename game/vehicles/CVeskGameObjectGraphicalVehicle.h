#pragma once
// The visible part of a car. For now a bare object with its colour sets, tire size and model
// record: the scene, wheels, lights, effects and damage come with the graphical vehicle's own work.
#include <cstdint>
#include <vector>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObject.h"
#include "game/vehicles/CVehicleTireSettings.h"
#include "game/vehicles/CVeskVehicleLODInfo.h"
#include "game/world/CVeskGameObjectLightingProperty.h"

class CVeskGameObjectGraphicalVehicle : public CVeskGameObject {
public:
    // Red, green and blue in 0..1.
    using ColorSet = std::vector<SgPoint3>;

    CVeskGameObjectGraphicalVehicle(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskGameObjectGraphicalVehicle() override;

    // Paints the model with the set; false (nothing changed) for an index outside the sets or
    // while colour sets are off.
    bool SelectColorSet(int iIndex);
    int GetColorSetIndex() const { return m_iColorSet; }
    void AddColorSet(const ColorSet& kSet) { m_kColorSets.push_back(kSet); }
    int GetColorSetCount() const { return static_cast<int>(m_kColorSets.size()); }
    void SetColorSetsEnabled(bool bEnabled) { m_bColorSetsEnabled = bEnabled; }

    // The vehicle the part belongs to, or null.
    CVeskGameObject* GetOwnerVehicle() const;
    void SetOwnerVehicle(CVeskGameObject* pkVehicle);

    CVehicleTireSettings& GetTireSettings() { return m_kTires; }
    CVeskVehicleLODInfo* GetLODInfo() const { return m_spLODInfo.Get(); }
    int GetKind() const { return m_iKind; }
    void SetKind(int iKind) { m_iKind = iKind; }
    // The lighting properties of the model; the vehicle makes itself their shadow caster.
    void AddLightingProperty(CVeskGameObjectLightingProperty* pkProperty) { m_kLighting.push_back(pkProperty); }
    int GetLightingPropertyCount() const { return static_cast<int>(m_kLighting.size()); }
    CVeskGameObjectLightingProperty* GetLightingProperty(int i) const { return m_kLighting[static_cast<size_t>(i)].Get(); }
    // What the vehicle hands on each frame; the effects that use them come with the part's work.
    void SetTurboActive(bool bActive) { m_bTurboActive = bActive; }
    bool IsTurboActive() const { return m_bTurboActive; }
    void SetDamageLevel(float fLevel) { m_fDamageLevel = fLevel; }
    float GetDamageLevel() const { return m_fDamageLevel; }
    void UpdateSurfaceEffects() {}
    // Lowers the damage of every morph region; for now the amount is only kept.
    void ChangeAllDamage(float fAmount) { m_fLastDamageChange = fAmount; }
    float GetLastDamageChange() const { return m_fLastDamageChange; }
    void SetDamageModelState(uint32_t uiState) { m_uiDamageModelState = uiState; }
    uint32_t GetDamageModelState() const { return m_uiDamageModelState; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    bool IsVisible() const { return m_bVisible; }
    const VeskString& GetIniFileName() const { return m_kIniFileName; }
    void SetIniFileName(const VeskString& kName) { m_kIniFileName = kName; }

private:
    std::vector<ColorSet> m_kColorSets;
    int m_iColorSet = -1;
    CVeskRCPtr<CVeskVehicleLODInfo> m_spLODInfo;
    bool m_bColorSetsEnabled = true;
    CVehicleTireSettings m_kTires;
    int m_iKind = -1;
    VeskString m_kIniFileName;
    CVeskObjectRef m_kOwner;
    std::vector<CVeskRCPtr<CVeskGameObjectLightingProperty>> m_kLighting;
    bool m_bTurboActive = false;
    float m_fDamageLevel = 0.0f;
    float m_fLastDamageChange = 0.0f;
    uint32_t m_uiDamageModelState = 0;
    bool m_bVisible = true;
};
