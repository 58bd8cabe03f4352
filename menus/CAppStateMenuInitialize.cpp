#include "menus/CAppStateMenuInitialize.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/app/CApplication.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuActionHandlerCheat.h"
#include "menus/CAppMenusState.h"
#include "menus/CWinLoadMenu.h"
#include "menus/MainMenuData.h"

CAppStateMenuInitialize::CAppStateMenuInitialize(int iNumber) : CAppStateMenu("AppStateMenuInitialize", iNumber) {}

CAppStateMenuInitialize::~CAppStateMenuInitialize() {
    // The windows leave the level while it is still there.
    Stop();
    ReleaseWindows();
}

void CAppStateMenuInitialize::LoadMenuSounds() {
    CApplication* pkApp = GetApplication();
    if (!pkApp) return;
    CAppSoundManager& kSound = pkApp->GetSoundManager();
    const CAppGameDataOptions& kOptions = pkApp->GetDataManager().GetGameData().GetOptions();
    kSound.SetGroupVolume(CAppSoundManager::GROUP_MUSIC, kOptions.m_fMusicVolume);
    kSound.SetGroupVolume(CAppSoundManager::GROUP_SFX, kOptions.m_fEffectsVolume);
    for (const char* pcList : {"SoundMenu.ini", "SoundMusic.ini"}) {
        const CVeskRCPtr<CVeskIniFile> spList = CApplication::GetAppIniFile(pcList, "Sound");
        kSound.LoadSoundList(spList.Get(), "Sound");
    }
}

void CAppStateMenuInitialize::Enter() {
    CAppDataManager::Get().GetMenuData().SetMenuContext(kMenuContext);
    CAppStateMenu::Enter();
    SetActionHandler(new CAppMenuActionHandlerCheat);
    SetWindow(SLOT_LOAD_MENU, new CWinLoadMenu(this));
    m_aspWindows[SLOT_LOAD_MENU]->Load();
    GoToState(kStateLoading);
}

void CAppStateMenuInitialize::Leave() {
    CAppStateMenu::Leave();
    SetActionHandler(nullptr);
    SetChildState(nullptr);
    ReleaseWindows();
    CAppDataManager& kData = CAppDataManager::Get();
    kData.GetMenuData().UnloadTrackImages();
    kData.GetMenuData().UnloadCarImages(kData.GetDatabase());
}

void CAppStateMenuInitialize::Update() {
    CAppStateMenu::Update();
    const CAppState* pkChild = GetChildState();
    if (!pkChild || !pkChild->IsFinished()) return;
    // The main menu's flow comes later: once loaded, the menu ends as it did before it had windows.
    SetResult(CAppMenusState::Get().m_iMenuInitializeResult);
    SetFinished(true);
}

void CAppStateMenuInitialize::GoToState(int32_t iState) {
    if (iState == m_iMenuState) return;
    m_iMenuState = iState;
    switch (iState) {
        case kStateLoading: SetChildState(GetWindow(SLOT_LOAD_MENU)); break;
        default: SetChildState(nullptr); break;
    }
}

CAppStateWindow* CAppStateMenuInitialize::GetWindow(int iSlot) const {
    return iSlot >= 0 && iSlot < SLOT_COUNT ? m_aspWindows[iSlot].Get() : nullptr;
}

void CAppStateMenuInitialize::SetWindow(int iSlot, CAppStateWindow* pkWindow) {
    if (iSlot >= 0 && iSlot < SLOT_COUNT) m_aspWindows[iSlot] = pkWindow;
}

void CAppStateMenuInitialize::ReleaseWindows() {
    for (CVeskRCPtr<CAppStateWindow>& spWindow : m_aspWindows) spWindow.Release();
}
