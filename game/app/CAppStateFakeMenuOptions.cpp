/*
 * Builds the second test menu's items and, when its values are applied, writes traffic, police and
 * music into the run settings. In a VersusCop race it also gives players 0 and 1 opposite roles.
 * Enter presets the result to 1, so leaving by anything but Back goes on; ApplyValues lowers it to
 * 0 when Back was chosen. Items are looked up by name only at apply time, so each name given in
 * BuildItems and the matching FindItem call must agree.
 */
#include "game/app/CAppStateFakeMenuOptions.h"

#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/textmenu/CSimpleMenuDefItem.h"

namespace {

constexpr int32_t kRolePolice = 3;
constexpr int32_t kMenuRoleFugitive = 4;

// Read anew at each call, once by BuildItems and again by ApplyValues.
bool IsVersusCop() { return CAppDataManager::Get().GetPlayMode() == AppDataType::PLAYMODE_VERSUSCOP; }

}  // namespace

CAppStateFakeMenuOptions::CAppStateFakeMenuOptions(int iNumber) : CSimpleMenuBase("AppStateFakeMenuOptions", iNumber) {}

CAppStateFakeMenuOptions::~CAppStateFakeMenuOptions() { Stop(); }

void CAppStateFakeMenuOptions::GetSectionName(VeskString& kOut) const { kOut = VeskString("Fake Menu Options"); }

void CAppStateFakeMenuOptions::GetTitle(VeskString& kOut) const { kOut = VeskString("Fake Menu Options"); }

void CAppStateFakeMenuOptions::Enter() {
    CSimpleMenuBase::Enter();
    SetResult(1);
}

void CAppStateFakeMenuOptions::BuildItems() {
    CreateActionItem("Run Game");
    CreateOnOffItem("Traffic");
    CreateOnOffItem("Police");
    CreateOnOffItem("Music");
    if (IsVersusCop()) CreateOnOffItem("Player1IsCop");
    CreateActionItem("Back");
}

CSimpleMenuDefItem* CAppStateFakeMenuOptions::FindItem(const char* pcName) const {
    CSimpleMenuDef* pkMenu = GetMenuDef();
    // A linear search that returns the first item of that name; without a menu definition the loop
    // never runs and the result is null.
    for (int i = 0; pkMenu && i < pkMenu->GetItemCount(); ++i) {
        if (pkMenu->GetItem(i)->GetName() == pcName) return pkMenu->GetItem(i);
    }
    return nullptr;
}

void CAppStateFakeMenuOptions::ApplyValues() {
    // Back only changes the result; the settings below are still written.
    if (const CSimpleMenuDefItem* pkBack = FindItem("Back"); pkBack && pkBack->IsChosen()) SetResult(0);
    CGameRunSettings* pkSettings = CAppDataManager::Get().GetRunSettings();
    if (!pkSettings) return;
    pkSettings->m_byTraffic = IsYesOrOn(FindItem("Traffic")) ? 1 : 0;
    pkSettings->m_byPolice = IsYesOrOn(FindItem("Police")) ? 1 : 0;
    // Music off forces the volume to 0. Music on leaves the current volume as it is, so it does
    // not restore an earlier one.
    if (!IsYesOrOn(FindItem("Music"))) pkSettings->m_fMusicVolume = 0.0f;
    if (!IsVersusCop()) return;
    const bool bCop = IsYesOrOn(FindItem("Player1IsCop"));
    const auto& kPlayers = pkSettings->GetPlayers();
    // Each role is set only if that player exists, so with a single player only player 0 gets a
    // role.
    if (kPlayers.GetCount() > 0) kPlayers[0]->m_iRole = bCop ? kRolePolice : kMenuRoleFugitive;
    if (kPlayers.GetCount() > 1) kPlayers[1]->m_iRole = bCop ? kMenuRoleFugitive : kRolePolice;
}
