#pragma once
// A small text menu, independent of the 3D menus, for the boot menu of the debug path and the
// test menus that stand in for the 3D menus. A derived state names its section of the
// application INI and its title and builds its items; each choice item's value is read from that
// section under the item's name when the menu is shown, and once an action item is chosen the
// values are applied and written back, and the INI file is saved.
//
// The menu is shown by a child state (CSimpleMenuDefState) that draws the items as lines and
// reads the keys; it finishes once an action item is chosen, and this state then finishes too.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/app/CAppState.h"
#include "menus/textmenu/CSimpleMenuDef.h"

class CVeskIniSection;
class CVeskIntPairList;

class CSimpleMenuBase : public CAppState {
public:
    CSimpleMenuBase(const char* pcName, int iNumber);
    ~CSimpleMenuBase() override;

    // Reads "Font" and "Bitmap" of the section (adding them when missing), builds the items, loads
    // their values and shows them in a child state.
    void Enter() override;
    // Drops the items and the shown menu.
    void Leave() override;
    // Once the shown menu has finished: finished, then the values applied and saved.
    void Update() override;

    // Chooses an action item without the keys: its OnChosen, then the menu finishes, applies and
    // saves its values. False, with nothing done, for a choice item, an item of no menu or a menu
    // already finished.
    bool Accept(CSimpleMenuDefItem* pkItem);

    // The items made on entering; null before the first Enter and after Leave.
    CSimpleMenuDef* GetMenuDef() const { return m_spMenuDef.Get(); }
    const VeskString& GetFontName() const { return m_kFontName; }
    const VeskString& GetBitmapName() const { return m_kBitmapName; }

    // Item makers: each appends the new item to the menu and returns it (null when it could not
    // be added).
    CSimpleMenuDefItem* CreateActionItem(const char* pcName);
    // Options "Yes" and "No", value "No".
    CSimpleMenuDefItem* CreateYesNoItem(const char* pcName);
    // Options "On" and "Off", value "Off".
    CSimpleMenuDefItem* CreateOnOffItem(const char* pcName);
    // Named after the list, one option per pair with the pair's value as its data, the first
    // selected.
    CSimpleMenuDefItem* CreateListItem(const CVeskIntPairList& kList);
    // Options "first" to "first + count - 1", the first selected.
    CSimpleMenuDefItem* CreateNumberItem(const char* pcName, int iCount, int iFirst);
    // One option per text, the first selected.
    CSimpleMenuDefItem* CreateTextListItem(const char* pcName, const CVeskArray<VeskString>& kTexts);

    // The value of the pair whose name equals the item's value ignoring case; iNotFound without.
    static int32_t GetItemPairValue(const CSimpleMenuDefItem* pkItem, const CVeskIntPairList& kList,
                                    int32_t iNotFound = -1);
    // The value read as a decimal integer: 0 when it is none, held at the int limits when out of range.
    static int GetItemInt(const CSimpleMenuDefItem* pkItem);
    static VeskString GetItemText(const CSimpleMenuDefItem* pkItem);
    // "Yes" or "On", ignoring case.
    static bool IsYesOrOn(const CSimpleMenuDefItem* pkItem);
    static const char* YesNoText(bool bYes) { return bYes ? "Yes" : "No"; }
    static const char* OnOffText(bool bOn) { return bOn ? "On" : "Off"; }

protected:
    virtual void GetSectionName(VeskString& kOut) const = 0;
    virtual void GetTitle(VeskString& kOut) const = 0;
    virtual void BuildItems() {}
    // Each choice item's value from the section under its name; a missing key is added with the
    // item's current value.
    virtual void LoadValues();
    // Each choice item's value written to the section under its name, then the INI file saved.
    virtual void SaveValues();
    virtual void ApplyValues() {}

    // The section of the application INI, made when missing; null without an application.
    CVeskIniSection* GetSection() const;

private:
    CSimpleMenuDefItem* Append(CSimpleMenuDefItem* pkItem);

    CVeskRCPtr<CSimpleMenuDef> m_spMenuDef;
    VeskString m_kFontName;
    VeskString m_kBitmapName;
};
