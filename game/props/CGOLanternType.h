#pragma once
// "Lantern": lamp post props make their lanterns through this type ([lantern] section of the
// prop's node), and once every object of the level exists the lanterns gather the coronas of the
// corona-only props around them. A node typed "Lantern" on its own makes nothing.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameObjectType.h"
#include "game/props/CGOLantern.h"

class CGOLanternType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "Lantern";

    CGOLanternType() : CVeskGameObjectType(TYPE_NAME) {}
    ~CGOLanternType() override;

    // The lantern of the node (kept in the type's list as well), or null when its [lantern]
    // section is missing, has no coronas or a lamp count below 1.
    CGOLantern* CreateLantern(const CVeskGameObjectDescription& kDescription);
    // Every lantern gathers from the corona holders of the level's "DedicatedObject" type.
    void OnObjectsCreated(const CVeskGameFrameInfo& kInfo) override;

    int GetLanternCount() const { return m_kLanterns.GetCount(); }
    CGOLantern* GetLantern(int iIndex) const { return m_kLanterns[iIndex].Get(); }

private:
    CVeskArray<CVeskRCPtr<CGOLantern>> m_kLanterns;
};
