#pragma once
// Assembles race vehicles from a car's INI file ("<car>_<number>.ini" in the vehicle folder): the
// physics model from the scene file that [physics] names, the graphics INI of the chosen detail,
// the sound settings, then the vehicle's parts through its factory slots in a fixed order. Also
// answers the physics template name the car's file gives.
#include <cstdint>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "game/vehicles/CVehicleBaseType.h"
#include "sound/CSndListenerId.h"

class CVehicle;
class CVeskIniFile;
class CVeskSgGeometryCache;

class CVehicleType : public CVehicleBaseType {
public:
    // The object of a car's physics scene file that is the car; the demo data's writer names its
    // model so too.
    static constexpr const char* kPhysicsObjectName = "Car_Humvee";
    // The texture quality the physics model loads at.
    static constexpr int kPhysicsTextureQuality = 3;

    class CCreateArgs : public CVeskObjectVirtual {
    public:
        CCreateArgs();
        ~CCreateArgs() override;
        CCreateArgs(const CCreateArgs&) = delete;
        CCreateArgs& operator=(const CCreateArgs&) = delete;

        // The two values the race set-up gives first: the car's sound listener and the node its
        // graphics hang under.
        CSndListenerId m_kListener{0};
        SgPointer<SgNode> m_spParent;
        VeskString m_kVehicleName;
        // Set by CreateVehicle: the graphics INI of the detail, the sound settings.
        CVeskRCPtr<CVeskIniFile> m_spGraphicsIni;
        CVeskRCPtr<CVeskIniFile> m_spAudibleIni;
        // Handed on to the graphical part.
        CVeskRCPtr<CVeskRC> m_spExtra;
        SgPoint3 m_kPosition{0, 0, 0};
        SgMatrix3 m_kRotation = SgMatrix3::IDENTITY;
        int32_t m_iSecondIndex = -1;
        // 0 low, 1 medium, anything else high.
        int32_t m_iDetail = 2;
        // The number in the INI file's name.
        int32_t m_iVehicleIndex = 0;
        // Chooses the damage settings and is the graphical part's kind.
        int32_t m_iVehicleKind = -1;
        int32_t m_iColorSet = -1;
        int32_t m_iReserved = 0;
    };

    explicit CVehicleType(const VeskString& kName);
    ~CVehicleType() override;

    // A plain CVehicle.
    CVeskGameObject* NewInstance(const VeskString& kName) override;
    // The vehicle of the arguments' car, assembled and listed by the type but not yet in the level;
    // null, with a line in the error log naming the file, when the car's INI has no [physics] or
    // its physics file holds no car. Then nothing was added to the level.
    CVehicle* CreateVehicle(CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext);
    // The fifteen assembly steps over the physics model's node and its INI text.
    virtual CVehicle* CreateVehicleObject(CCreateArgs& kArgs, const CVeskGameObjectDescription& kContext, SgNode* pkNode,
                                          CVeskIniFile* pkNodeIni);

    // Replaces the cache the physics models come through (counted; null lets go).
    void SetGeometryCache(CVeskSgGeometryCache* pkCache);
    // The cache, made on first use without caching.
    CVeskSgGeometryCache* GetGeometryCache();
    // The vehicles the type made that are still alive, in creation order (null for gone ones).
    int GetVehicleCount() const { return m_kVehicles.GetCount(); }
    CVehicle* GetVehicle(int iIndex) const;

    // Key "physicstemplatename" of section "physics" of the car's file "<model>_<variant>.ini"
    // (written empty when missing); false, the name left alone, when the file has no such section.
    static bool GetPhysicsTemplateName(const char* pcModelName, int iVariant, VeskString& kName);
    // The same name, empty without the section.
    static VeskString GetPhysicsTemplateName(const char* pcModelName, int iVariant);
    // "low", "medium" or "high".
    static const char* DetailSectionName(int iDetail);

private:
    // Handles, so that a vehicle the level removed reads as gone.
    CVeskArray<CVeskObjectRef> m_kVehicles;
    CVeskRCPtr<CVeskSgGeometryCache> m_spGeometryCache;
};
