#pragma once
// The game's handle on a control: a named slot a game window registers before its scene is built.
// When a control of that name is created below the window the field receives it, so links that
// name the field resolve even when their control comes later.
#include "Libraries/vesksupport2/VeskString.h"
#include "menu/CVeskMenuObject.h"

class CVeskMenuControl;
class CVeskMenuNodeType;

class CVeskMenuControlField : public CVeskMenuObject {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuControlField() = default;
    // The control belongs to the menu level; it only forgets the field. Fields die with their game
    // window and controls with their level, in either order.
    ~CVeskMenuControlField() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }

    CVeskMenuControl* GetControl() const { return m_pkControl; }
    CVeskMenuNodeType* GetControlType() const { return m_pkControlType; }
    void Bind(CVeskMenuControl* pkControl, CVeskMenuNodeType* pkType) {
        m_pkControl = pkControl;
        m_pkControlType = pkType;
    }
    const VeskString& GetName() const { return m_kName; }
    void SetName(const VeskString& kName) { m_kName = kName; }

private:
    CVeskMenuControl* m_pkControl = nullptr;
    CVeskMenuNodeType* m_pkControlType = nullptr;
    VeskString m_kName;
};
