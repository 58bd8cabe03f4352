#pragma once
// The root control of one menu screen. Until the window comes with its focus, fields and cameras,
// it is a control that answers its own class record, so that the nodes of its scene find it.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "menu/CVeskMenuControl.h"
#include "menu/CVeskMenuControlField.h"

class CVeskMenuWindow : public CVeskMenuControl {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuWindow(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskMenuControl(kName, pkType) {}
    ~CVeskMenuWindow() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    CVeskMenuControl* GetWindow() override { return this; }

    // Fields are the game window's members; the list does not own them.
    void AddField(CVeskMenuControlField* pkField) { m_kFields.Add(pkField); }
    // The first field of the name, compared without regard to case, or null.
    CVeskMenuControlField* FindField(const char* pcName) const;

private:
    CVeskArray<CVeskMenuControlField*> m_kFields;
};
