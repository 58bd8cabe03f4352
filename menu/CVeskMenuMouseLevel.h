#pragma once
// The level of the menu's mouse cursor: no physics world, no visibility manager, a scene of its
// own, and the one object type "Mouse". The menu level owns it, draws it before its windows and
// updates it only once it has been started and its objects created. Nothing in the framework
// loads a cursor scene or starts it, so in the game a cursor would never be updated, and a level
// draws none of its objects before their first update.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/objects/CVeskGameLevel.h"

class CVeskMenuMouse;

class CVeskMenuMouseLevel : public CVeskGameLevel {
public:
    CVeskMenuMouseLevel();
    ~CVeskMenuMouseLevel() override;

    // The cursor made in this level last, or null once it is gone.
    CVeskMenuMouse* GetCursor() const;
    void SetCursor(CVeskMenuMouse* pkCursor);

private:
    CVeskObjectRef m_kCursor;
};
