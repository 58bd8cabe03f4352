/*
 * Keeps the menu's items, each under a counted reference the menu holds, and finds them by name.
 */
#include "menus/textmenu/CSimpleMenuDef.h"

CSimpleMenuDef::~CSimpleMenuDef() = default;

bool CSimpleMenuDef::AddItem(CSimpleMenuDefItem* pkItem) {
    if (!pkItem) return false;
    return m_kItems.Add(CVeskRCPtr<CSimpleMenuDefItem>(pkItem)) != nullptr;
}

CSimpleMenuDefItem* CSimpleMenuDef::FindItem(const char* pcName) const {
    // Names are compared exactly, and when names repeat the earliest item is returned.
    for (int i = 0; i < m_kItems.GetCount(); ++i)
        if (m_kItems[i]->GetName() == pcName) return m_kItems[i].Get();
    return nullptr;
}
