#pragma once
// Makes phantom objects from scene nodes: the node's [Physics] settings give a fixed physical
// object that becomes the kit's phantom with the object's listener. A trigger volume's graphics
// are removed unless its [Physics] "RemoveGraphics" is "0"; for the node itself an entry in its
// parsed text (which derived types may force) counts before the node's own text.
#include "game/objects/CVeskGameObjectType.h"

class CVeskGameObjectPhantom;

class CVeskGameObjectPhantomType : public CVeskGameObjectType {
public:
    explicit CVeskGameObjectPhantomType(const VeskString& kName);
    ~CVeskGameObjectPhantomType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
    // The phantom's fixed physical object from the node's settings.
    virtual void CreatePhantomPhysics(CVeskGameObjectPhantom* pkObject, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel,
                                      CVeskSgApplication* pkApplication);
};
