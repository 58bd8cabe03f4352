#pragma once
// The content of a simple text menu: its title and its items in order.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "menus/textmenu/CSimpleMenuDefItem.h"

class CSimpleMenuDef : public CVeskRC {
public:
    explicit CSimpleMenuDef(const VeskString& kTitle) : m_kTitle(kTitle) {}
    ~CSimpleMenuDef() override;

    // Appends the item with a reference of the menu's own; false when no room could be had.
    bool AddItem(CSimpleMenuDefItem* pkItem);
    // The first item whose name equals the text, or null.
    CSimpleMenuDefItem* FindItem(const char* pcName) const;

    const VeskString& GetTitle() const { return m_kTitle; }
    int GetItemCount() const { return m_kItems.GetCount(); }
    CSimpleMenuDefItem* GetItem(int iIndex) const { return m_kItems[iIndex].Get(); }

private:
    VeskString m_kTitle;
    CVeskArray<CVeskRCPtr<CSimpleMenuDefItem>> m_kItems;
};
