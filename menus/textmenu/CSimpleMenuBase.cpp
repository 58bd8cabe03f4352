/*
 * Runs a text menu as an application state. On Enter it builds the derived state's items, fills
 * the choice values from the state's INI section, and hands the menu to a child state to show.
 * When that child finishes, or Accept chooses an action item directly, the state finishes once,
 * applies the values and writes them back to the section before saving the INI file. The item
 * makers add new items to the menu built on Enter. The static readers turn an item's text value
 * into an int, a pair value or a yes/on flag.
 */
#include "menus/textmenu/CSimpleMenuBase.h"

#include <strings.h>

#include <climits>
#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIntPairList.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "game/app/CApplication.h"
#include "menus/textmenu/CSimpleMenuState.h"

namespace {

// Null when there is no application; the section lookup and the saving step then do nothing.
CVeskIniFile* ApplicationIni() {
    CApplication* pkApplication = GetApplication();
    return pkApplication ? pkApplication->GetApplicationIni() : nullptr;
}

}  // namespace

CSimpleMenuBase::CSimpleMenuBase(const char* pcName, int iNumber) : CAppState(pcName, iNumber) {}

CSimpleMenuBase::~CSimpleMenuBase() = default;

CVeskIniSection* CSimpleMenuBase::GetSection() const {
    CVeskIniFile* pkIni = ApplicationIni();
    if (!pkIni) return nullptr;
    VeskString kSection;
    // The derived state supplies the section name, so each menu keeps its values apart.
    GetSectionName(kSection);
    return pkIni->GetOrAddSection(kSection.GetText());
}

void CSimpleMenuBase::Enter() {
    if (CVeskIniSection* pkSection = GetSection()) {
        // Missing keys are added to the section with these defaults, so the saved file lists them
        // for editing.
        m_kFontName = pkSection->GetStringOrAdd("Font", "ArialSmall");
        m_kBitmapName = pkSection->GetStringOrAdd("Bitmap", "Menu.tga");
    }
    VeskString kTitle;
    GetTitle(kTitle);
    m_spMenuDef = new CSimpleMenuDef(kTitle);
    // The menu has to exist before BuildItems, because the item makers append to m_spMenuDef. The
    // items have to exist before LoadValues, which walks them.
    BuildItems();
    LoadValues();
    // The child gets a plain pointer to the menu, which m_spMenuDef keeps alive until Leave.
    CSimpleMenuDefState* pkShown = new CSimpleMenuDefState(m_spMenuDef.Get());
    pkShown->SetFontName(m_kFontName);
    pkShown->SetBitmapName(m_kBitmapName);
    SetChildState(pkShown);
}

void CSimpleMenuBase::Leave() {
    // The child goes first, because it points at the menu released next.
    SetChildState(nullptr);
    m_spMenuDef.Release();
}

void CSimpleMenuBase::Update() {
    CAppState::Update();
    const CAppState* pkShown = GetChildState();
    // The IsFinished check makes this run once: after Accept or an earlier pass, a finished child
    // causes no second apply and save.
    if (IsFinished() || !pkShown || !pkShown->IsFinished()) return;
    SetFinished(true);
    ApplyValues();
    SaveValues();
}

bool CSimpleMenuBase::Accept(CSimpleMenuDefItem* pkItem) {
    // m_spMenuDef is checked because Accept may be called after Leave has dropped the menu.
    if (IsFinished() || !pkItem || !pkItem->IsAction() || !m_spMenuDef.IsValid()) return false;
    bool bOwn = false;
    // The pointer has to be one of this menu's own items; an item of another menu is refused.
    for (int i = 0; i < m_spMenuDef->GetItemCount() && !bOwn; ++i) bOwn = m_spMenuDef->GetItem(i) == pkItem;
    if (!bOwn) return false;
    // The item's OnChosen may drop the menu's items; the item and the menu stay until the end.
    const CVeskRCPtr<CSimpleMenuDefItem> spItem = pkItem;
    const CVeskRCPtr<CSimpleMenuDef> spMenu = m_spMenuDef;
    // The chosen flag is set before OnChosen and before ApplyValues, so both run with it already
    // marked.
    pkItem->SetChosen(true);
    pkItem->OnChosen();
    SetFinished(true);
    ApplyValues();
    SaveValues();
    return true;
}

void CSimpleMenuBase::LoadValues() {
    CVeskIniSection* pkSection = GetSection();
    if (!pkSection || !m_spMenuDef.IsValid()) return;
    for (int i = 0; i < m_spMenuDef->GetItemCount(); ++i) {
        CSimpleMenuDefItem* pkItem = m_spMenuDef->GetItem(i);
        // Action items have no stored value. A choice item with no key adds one holding its
        // current value, such as the "No" of a new yes/no item.
        if (!pkItem->IsAction())
            pkItem->SetValue(pkSection->GetStringOrAdd(pkItem->GetName().GetText(), pkItem->GetValue()));
    }
}

void CSimpleMenuBase::SaveValues() {
    CVeskIniFile* pkIni = ApplicationIni();
    CVeskIniSection* pkSection = GetSection();
    if (!pkIni || !pkSection || !m_spMenuDef.IsValid()) return;
    for (int i = 0; i < m_spMenuDef->GetItemCount(); ++i) {
        const CSimpleMenuDefItem* pkItem = m_spMenuDef->GetItem(i);
        if (pkItem->IsAction()) continue;
        // The entry is found or made first and then set, so a key that already exists also takes
        // the new value.
        VeskString* pkEntry = pkSection->GetOrAddStringEntry(pkItem->GetName().GetText(), pkItem->GetValue());
        VeskIniEntrySetValue(*pkEntry, pkItem->GetValue());
    }
    // The file is saved on every call, even when no value changed.
    pkIni->Save();
}

CSimpleMenuDefItem* CSimpleMenuBase::Append(CSimpleMenuDefItem* pkItem) {
    // The local reference holds the new item while AddItem runs; once added, the menu's own
    // reference keeps it after this one is dropped.
    const CVeskRCPtr<CSimpleMenuDefItem> spItem = pkItem;
    if (!m_spMenuDef.IsValid() || !m_spMenuDef->AddItem(pkItem)) return nullptr;
    return pkItem;
}

CSimpleMenuDefItem* CSimpleMenuBase::CreateActionItem(const char* pcName) { return Append(new CSimpleMenuDefItem(pcName)); }

CSimpleMenuDefItem* CSimpleMenuBase::CreateYesNoItem(const char* pcName) {
    CSimpleMenuDefItem* pkItem = new CSimpleMenuDefItem(pcName);
    pkItem->AddOption("Yes", false);
    pkItem->AddOption("No", true);
    return Append(pkItem);
}

CSimpleMenuDefItem* CSimpleMenuBase::CreateOnOffItem(const char* pcName) {
    CSimpleMenuDefItem* pkItem = new CSimpleMenuDefItem(pcName);
    pkItem->AddOption("On", false);
    pkItem->AddOption("Off", true);
    return Append(pkItem);
}

CSimpleMenuDefItem* CSimpleMenuBase::CreateListItem(const CVeskIntPairList& kList) {
    CSimpleMenuDefItem* pkItem = new CSimpleMenuDefItem(kList.GetName().GetText());
    for (int i = 0; i < kList.GetCount(); ++i)
        pkItem->AddOption(kList.GetAt(i)->GetName().GetText(), kList.GetAt(i)->GetValue(), i == 0);
    return Append(pkItem);
}

CSimpleMenuDefItem* CSimpleMenuBase::CreateNumberItem(const char* pcName, int iCount, int iFirst) {
    CSimpleMenuDefItem* pkItem = new CSimpleMenuDefItem(pcName);
    // For example, iCount 3 and iFirst 1 give options "1", "2", "3" with value "1"; an iCount of 0
    // or below gives no options.
    for (int i = 0; i < iCount; ++i) pkItem->AddOption(VeskString::Format("%d", iFirst + i).GetText(), i == 0);
    return Append(pkItem);
}

CSimpleMenuDefItem* CSimpleMenuBase::CreateTextListItem(const char* pcName, const CVeskArray<VeskString>& kTexts) {
    CSimpleMenuDefItem* pkItem = new CSimpleMenuDefItem(pcName);
    pkItem->AddOptions(kTexts, 0);
    return Append(pkItem);
}

int32_t CSimpleMenuBase::GetItemPairValue(const CSimpleMenuDefItem* pkItem, const CVeskIntPairList& kList,
                                          int32_t iNotFound) {
    // A null item also gives iNotFound, so callers need no separate null check.
    return pkItem ? kList.FindValueByName(pkItem->GetValue().GetText(), iNotFound) : iNotFound;
}

int CSimpleMenuBase::GetItemInt(const CSimpleMenuDefItem* pkItem) {
    if (!pkItem) return 0;
    // The value comes from a hand-editable INI file: a number out of range is held at the limit
    // rather than read with undefined behaviour.
    const long lValue = std::strtol(pkItem->GetValue().GetText(), nullptr, 10);
    // For example, "5000000000" reads as INT_MAX where long is wider than int. Text with no
    // leading number reads as 0.
    if (lValue > INT_MAX) return INT_MAX;
    if (lValue < INT_MIN) return INT_MIN;
    return static_cast<int>(lValue);
}

VeskString CSimpleMenuBase::GetItemText(const CSimpleMenuDefItem* pkItem) {
    return pkItem ? pkItem->GetValue() : VeskString();
}

bool CSimpleMenuBase::IsYesOrOn(const CSimpleMenuDefItem* pkItem) {
    if (!pkItem) return false;
    const char* pcValue = pkItem->GetValue().GetText();
    // Any other value, such as "No", "Off" or a number, gives false.
    return strcasecmp(pcValue, "Yes") == 0 || strcasecmp(pcValue, "On") == 0;
}
