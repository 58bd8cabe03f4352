#pragma once
// Makes level props ("DedicatedObject") from scene nodes. Removal profiles start from the type's
// default and are changed by modifier sections ("DedicatedObjectSettings%d") whose name pattern
// matches the node's name; later modifiers win over earlier ones field by field.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/CVeskWildcard.h"
#include "game/props/CDedicatedRemovalProfile.h"
#include "game/props/CTriggerInformant.h"
#include "game/world/CRaceGameObjectEntityType.h"

class CVeskIniFile;
class CVeskIniSection;

class CAppGameObjectDedicatedType : public CRaceGameObjectEntityType {
public:
    class CModifier : public CVeskRC {
    public:
        ~CModifier() override;
        // False without a usable "WildCard" pattern or without any profile key.
        bool Load(CVeskIniSection* pkSection);
        // Reads the profile keys present (names compared without regard to case); returns how many.
        int ParseProfile(CVeskIniSection* pkSection);
        // Copies the given fields; returns how many.
        int ApplyTo(CDedicatedRemovalProfile* pkProfile, CDedicatedProfileFlags* puiGiven) const;

        CVeskWildcard m_kFilter{VeskString()};
        CDedicatedRemovalProfile m_kProfile;
        CDedicatedProfileFlags m_uiGiven = 0;
    };

    CAppGameObjectDedicatedType(CTriggerInformant* pkInformant, const CDedicatedRemovalProfile* pkDefaults);
    ~CAppGameObjectDedicatedType() override;

    // Sections 0 to 99 are always looked at; each accepted one lets the search go 100 further.
    void LoadModifiers(CVeskIniFile* pkIni);
    // Returns the number of modifiers.
    int ApplyModifiers(const VeskString& kNodeName, CDedicatedRemovalProfile* pkProfile,
                       CDedicatedProfileFlags* puiGiven) const;
    bool IsPhysicsObjectRemoved(const VeskString& kNodeName) const;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void OnObjectsCreated(const CVeskGameFrameInfo& kInfo) override;

    const CVeskArray<CVeskRCPtr<CModifier>>& GetModifiers() const { return m_kModifiers; }
    const CDedicatedRemovalProfile& GetDefaultProfile() const { return m_kDefaultProfile; }
    // The props whose only feature is a corona; lanterns take their coronas from them.
    CVeskArray<CVeskObjectRef>& GetCoronaHolders() { return m_kCoronaHolders; }

    uint32_t m_uiMovableGroupMask = 0;
    uint32_t m_uiFixedGroupMask = 0;

private:
    CVeskArray<CVeskRCPtr<CModifier>> m_kModifiers;
    CDedicatedRemovalProfile m_kDefaultProfile;
    CVeskRCPtr<CTriggerInformant> m_spInformant;
    CVeskArray<CVeskObjectRef> m_kCoronaHolders;
};
