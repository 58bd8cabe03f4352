#pragma once
// The abstract property of a game object: a part that reads its settings from the object's INI
// text and does its share of the object's frame.
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskIniFile;
struct CVeskGameFrameInfo;

class CVeskGameObjectProperty : public CVeskRC {
public:
    ~CVeskGameObjectProperty() override = 0;

    virtual void Load(CVeskIniFile* pkIni);
    virtual void Update(const CVeskGameFrameInfo& kInfo);
    virtual void Apply();

    // The entries the owners call.
    static void InvokeLoad(CVeskGameObjectProperty* pkProperty, CVeskIniFile* pkIni) { pkProperty->Load(pkIni); }
    static void InvokeUpdate(CVeskGameObjectProperty* pkProperty, const CVeskGameFrameInfo& kInfo) {
        pkProperty->Update(kInfo);
    }
};
