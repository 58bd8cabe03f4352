/*
 * Gets or adds the shared MenuBack and MenuStart actions by number from the application's input
 * manager. Without an application both stay null, and the destructor drops the references.
 */
#include "menus/CAppMenuLevel.h"

#include "input/CVeskInputManager.h"
#include "shell/CVeskSgApplication.h"

CAppMenuLevel::CAppMenuLevel() {
    CVeskSgApplication* pkApplication = GetVeskApplication();
    if (!pkApplication) return;
    m_spBack = pkApplication->GetInputManager()->GetOrAddAction("MenuBack", MENU_ACTION_BACK);
    m_spStart = pkApplication->GetInputManager()->GetOrAddAction("MenuStart", MENU_ACTION_START);
}

CAppMenuLevel::~CAppMenuLevel() {
    m_spBack.Release();
    m_spStart.Release();
}
