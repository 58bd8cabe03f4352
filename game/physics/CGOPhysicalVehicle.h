#pragma once
// The physics part of a vehicle game object: in place of one rigid body it builds a
// CPhysicalVehicle, tuned from the data-set entry that the vehicle's INI file names or, lacking
// one, from the built-in default car, with a ball template and a material of its own per wheel.
// The vehicle tells it its name and number and fills the wheel positions before creating it.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObjectPhysics.h"

class CPhysicalVehicle;
class CPhysicalVehicleTemplate;
class CVehicleBasicControls;
class CVehicleControls;

class CGOPhysicalVehicle : public CVeskGameObjectPhysics {
public:
    static constexpr int kMaxWheels = 4;
    // Bits of the creation flags that reach every wheel of the race.
    static constexpr uint32_t kWheelFlagMask = 0xFFFFF800u;
    // The wheel radius without a vehicle INI, and for tuning that gives none.
    static constexpr float kDefaultWheelRadius = 5.5f;

    CGOPhysicalVehicle();

    void SetVehicle(const VeskString& kName, int iNumber);
    // Builds the vehicle's template from the node's physics section, the data set or the default
    // car, then the physical vehicle at the node.
    virtual void CreateFromIni(CVeskGameObject* pkObject, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel,
                               CVeskSgApplication* pkApplication, uint32_t uiFlags, int iUpgrade);
    void CreatePhysicalObject(CVeskGameLevel* pkLevel) override;
    // Callers ignore the answer.
    virtual uint8_t ApplyControls(const CVehicleControls* pkControls, float fDt);
    virtual void ApplyBasicControls(const CVehicleBasicControls* pkControls, float fDt);
    virtual void UpdateNodeFromPhysics();
    virtual void UpdatePhysicsFromNode();

    // Fills the template with the built-in car; the two-wheel column when the count is 2.
    static void ApplyDefaultVehicle(CPhysicalVehicleTemplate* pkTemplate, int iWheelCount);

    CPhysicalVehicle* GetPhysicalVehicle() const;
    const VeskString& GetVehicleName() const { return m_kVehicleName; }
    int GetVehicleNumber() const { return m_iVehicleNumber; }
    int GetWheelCount() const { return m_iWheelCount; }
    void SetWheelCount(int iCount) { m_iWheelCount = iCount == 2 ? 2 : 4; }
    float GetWheelRadius() const { return m_fWheelRadius; }

    SgPoint3 m_akWheelPositions[kMaxWheels];

private:
    void SetupWheels(CVeskGameLevel* pkLevel, CPhysicalVehicleTemplate* pkTemplate);
    void SetupWheelTemplate(CVeskGameLevel* pkLevel, CPhysicalObjectTemplate* pkWheel, int iGroup,
                            const CPhysicalObjectTemplate& kBody);
    float FindWheelRadius(bool bHasIni, const VeskString& kTemplateName) const;
    void PlaceWheels(CPhysicalVehicleTemplate* pkTemplate) const;

    VeskString m_kUnused;
    VeskString m_kVehicleName;
    int m_iWheelCount = 4;
    int m_iVehicleNumber = 0;
    float m_fWheelRadius = kDefaultWheelRadius;
    CPhysicalVehicleTemplate* m_pkVehicleTemplate = nullptr;
};

// Clears the wheel flags gathered from the vehicles (a new race level).
void ResetVehicleWheelFlags();
uint32_t GetVehicleWheelFlags();
