/*
 * Builds the cursor's level with its own scene and the Mouse type, and holds the cursor through a
 * reference that reads null once the cursor is gone.
 */
#include "menu/CVeskMenuMouseLevel.h"

#include "menu/CVeskMenuMouse.h"
#include "shell/CVeskSgScene.h"

CVeskMenuMouseLevel::CVeskMenuMouseLevel() : CVeskGameLevel(false, nullptr) {
    CVeskRCPtr<CVeskSgScene> spScene = new CVeskSgScene;
    SetScene(spScene.Get());
    auto* pkType = new CVeskMenuMouseType;
    // A type the level refuses is not kept, so it is freed here.
    if (!RegisterObjectType(pkType)) delete pkType;
}

CVeskMenuMouseLevel::~CVeskMenuMouseLevel() { m_kCursor = static_cast<CVeskObjectWithRefProp*>(nullptr); }

CVeskMenuMouse* CVeskMenuMouseLevel::GetCursor() const { return static_cast<CVeskMenuMouse*>(m_kCursor.Get()); }

void CVeskMenuMouseLevel::SetCursor(CVeskMenuMouse* pkCursor) { m_kCursor = pkCursor; }
