#pragma once
// A node typed "Corona" becomes a light glow: an object holding a corona node configured from the
// node's [CORONA] section (or from the INI file that section names). When the node's only child
// is a light, the corona takes over the light's colour, placement and direction. Vehicles make the
// coronas of their lamps through CreateCorona, asking for the light node to be replaced.
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectType.h"

class CVeskIniFile;
class CVeskSgApplication;
class CVeskSgCorona;

class CVeskGameObjectCorona : public CVeskGameObject {
public:
    CVeskGameObjectCorona(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskGameObjectCorona() override;

    // "on", "off", "Collide" and "toggle" switch the corona as EventWordChangesSwitch says; every
    // event then goes on to the listeners.
    void HandleEvent(intptr_t iValue, const VeskString& kEvent) override;

    CVeskSgCorona* GetCorona() const { return m_pkCorona; }
    void SetCorona(CVeskSgCorona* pkCorona) { m_pkCorona = pkCorona; }

private:
    // Held by the scene it hangs in.
    CVeskSgCorona* m_pkCorona = nullptr;
};

class CVeskGameObjectCoronaType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "Corona";

    CVeskGameObjectCoronaType();
    ~CVeskGameObjectCoronaType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;

    // The corona object of the node, created inactive. With bReplaceLightNode a node holding only
    // its light is replaced in the scene by the corona.
    CVeskGameObjectCorona* CreateCorona(SgNode* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel,
                                        CVeskSgApplication* pkApplication, bool bReplaceLightNode);
};
