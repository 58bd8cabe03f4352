#pragma once
// The vehicle tuning data set: "metaphysics.ini" lists the vehicles and the upgrade files of each;
// every upgrade file is read once into a list of (section, key, value) elements and built into a
// CPhysicalVehicleTemplate. The vehicle physics part copies a template by vehicle name and upgrade
// and reads single values (the wheel radius) through GetValue.
//
// Missing keys are added to the in-memory INI files with their defaults; the files are never
// saved from here.
#include <cstdio>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CPhysicalVehicleTemplate;
class CVeskIniFile;

class CPhysicsDataElement : public CVeskObject {
public:
    CPhysicsDataElement(const VeskString& kSection, const VeskString& kKey, float fValue)
        : m_kSection(kSection), m_kKey(kKey), m_fValue(fValue) {}

    int m_iValue = 0;
    VeskString m_kSection;
    VeskString m_kKey;
    float m_fValue = 0.0f;
};

// The values of one upgrade file, in reading order.
class CPhysicsDataUpgrade : public CVeskObjectNoCopy {
public:
    explicit CPhysicsDataUpgrade(const VeskString& kVehicleName) : m_kVehicleName(kVehicleName) {}
    ~CPhysicsDataUpgrade();

    void Add(const char* pcSection, const char* pcKey, float fValue);
    // The first element of that section and key, compared with case; null when there is none.
    const CPhysicsDataElement* FindValue(const char* pcSection, const char* pcKey) const;
    float GetValueOr(const char* pcSection, const char* pcKey, float fDefault) const;

    int GetCount() const { return m_iCount; }
    const CPhysicsDataElement* GetElement(int iIndex) const { return m_kValues[iIndex]; }

private:
    VeskString m_kVehicleName;
    int m_iCount = 0;
    CVeskArray<CPhysicsDataElement*> m_kValues;
};

// One vehicle of "metaphysics.ini" with its upgrades and their templates.
class CPhysicsDataVehicle : public CVeskObjectNoCopy {
public:
    explicit CPhysicsDataVehicle(const VeskString& kName);
    ~CPhysicsDataVehicle();

    // Reads the upgrade file at the path and appends its values as the next upgrade.
    void ReadUpgradeValues(const VeskString& kPath);
    // Builds one template per upgrade, the splines read again from the upgrade files that the
    // vehicle's section of the index file names.
    void BuildTemplates(CVeskIniFile* pkMetaPhysics);
    // Fills the template from upgrade u; false for an upgrade outside the vehicle's range.
    bool BuildTemplate(int iUpgrade, CPhysicalVehicleTemplate* pkTemplate, CVeskIniFile* pkMetaPhysics) const;

    // Writes the line to the vehicle's debug file while the debug switch is on.
    void DebugLog(const char* pcLine);

    const VeskString& GetName() const { return m_kName; }
    int GetUpgradeCount() const { return m_iUpgradeCount; }
    void SetUpgradeCount(int iCount) { m_iUpgradeCount = iCount; }
    // The values read so far; may be fewer than the upgrade count while reading.
    int GetReadUpgradeCount() const { return m_kUpgrades.GetCount(); }
    const CPhysicsDataUpgrade* GetUpgrade(int iUpgrade) const;
    const CPhysicalVehicleTemplate* GetTemplate(int iUpgrade) const;

private:
    void FreeTemplates();

    CVeskArray<CPhysicsDataUpgrade*> m_kUpgrades;
    int m_iUpgradeCount = 0;
    CVeskArray<CPhysicalVehicleTemplate*> m_kTemplates;
    VeskString m_kName;
    VeskString m_kLogFileName;
    FILE* m_pkLogFile = nullptr;
    int m_iLogLines = 0;
    bool m_bLogEnabled = true;
};

class CPhysicsDataSet : public CVeskObjectNoCopy {
public:
    // Whether vehicle debug files are written; nothing turns it on.
    static constexpr bool kDebugLogSwitch = false;
    static constexpr int kSplinePoints = 10;
    // The largest counts "metaphysics.ini" may give; the data holds a handful of each. Every
    // upgrade costs its values and a template whatever its file holds, so a count beyond these,
    // negative or not a number is a damaged file: it is logged and reads nothing.
    static constexpr int kMaxVehicleCount = 2048;
    static constexpr int kMaxUpgradeCount = 256;

    CPhysicsDataSet() = default;
    ~CPhysicsDataSet();

    // The global data set, made and loaded on first use.
    static CPhysicsDataSet* GetOrLoad();
    // The global data set, or null before its first use.
    static CPhysicsDataSet* Get();
    // Frees every vehicle entry, their templates and open debug files, and the global data set.
    static void Release();

    void Load();
    void ReadUpgradeDataFromFile(CPhysicsDataVehicle* pkVehicle, const VeskString& kName, CVeskIniFile* pkMetaPhysics);
    // The value of the section and key in that upgrade of the vehicle; the default for a missing
    // value or an upgrade outside the vehicle's range.
    static float GetValue(CPhysicsDataVehicle* pkVehicle, int iUpgrade, const char* pcSection, const char* pcKey,
                          float fDefault);

    // The template a car takes: key "physicstemplatename" of section "physics" of the car's file
    // "<model>_<variant>.ini" (written empty when missing); false, the name left alone, when the
    // file has no such section. Read here so that the physics layer needs nothing of the vehicles.
    static bool GetVehicleTemplateName(const char* pcModelName, int iVariant, VeskString& kName);

    // The entry of that name (compared with case), or null.
    CPhysicsDataVehicle* FindVehicle(const VeskString& kName) const;
    bool IsLoaded() const { return m_bLoaded; }
    int GetVehicleCount() const { return m_kVehicles.GetCount(); }
    CPhysicsDataVehicle* GetVehicle(int iIndex) const { return m_kVehicles[iIndex]; }

private:
    bool m_bLoaded = false;
    CVeskArray<CPhysicsDataVehicle*> m_kVehicles;
};

// The body damping every car gets: linear 0.05 and the rotation rates 1.2, 1.0 and 1.05 per
// second about x, y and z. The kit takes one rotation value, the share of the rotation speed lost
// per second, which it caps at 1 (no rotation at all); it gets the share that the rate about x
// takes away in a second.
inline constexpr float kVehicleLinearDamping = 0.05f;
inline constexpr float kVehicleRotationDampingRates[3] = {1.2f, 1.0f, 1.05f};
float VehicleRotationDamping();

// Copies the tuning part of a data-set template into a game object's template; the wheel
// positions, wheel templates, raycast flag and wheel count stay the destination's. False when
// either is missing.
bool CopyVehicleTemplate(CPhysicalVehicleTemplate* pkDestination, const CPhysicalVehicleTemplate* pkSource);
