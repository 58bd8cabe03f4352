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
};
