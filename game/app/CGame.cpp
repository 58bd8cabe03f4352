/*
 * Defines the game's own application. The constructor fills a name-to-number folder table, and
 * ResolveDataPath looks each data kind up there to build game-specific paths, falling back to
 * CApplication's rule for unknown or ordinary kinds. Tracks resolve through the data manager's
 * database to the track's VRF folder. CreateApplication builds the game, then adds the drives
 * holding the set-up program as further "file:" locations after those mounted in the constructor.
 */
#include "game/app/CGame.h"

#include <cstdio>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CAppStateGame.h"
#include "game/app/CApplicationState.h"
#include "game/database/CTrack.h"

namespace {

// The order must follow FolderKind, because the table constructor pairs each name with its index.
constexpr const char* kFolderNames[CGame::FOLDER_COUNT] = {
    "Tracks", "Bitmaps", "Video", "VideoLanguage", "TextLanguage", "Sound", "SoundLanguage", "SoundMenu",
    "SoundMenuLanguage", "MenuVrf", "MenuIni", "Vehicle", "Ini", "Vrf", "Common", "Thumbnail", "Pictures"};

constexpr const char* kSetupProgram = "Setup.exe";

// Once per process, the drives from C to Z that hold the set-up program; then each of them becomes
// a further location of "file:", after those the application mounted.
void AddSetupDrives() {
    CApplicationState& kState = CApplicationState::Get();
    if (!kState.m_bDrivesScanned) {
        // The flag is set before the loop, so the scan is never repeated even if it finds nothing.
        kState.m_bDrivesScanned = true;
        for (char cDrive = 'C'; cDrive <= 'Z'; ++cDrive) {
            char acPath[32];
            snprintf(acPath, sizeof acPath, "%c:\\%s", cDrive, kSetupProgram);
            if (CApplicationState::DriveHoldsFile(acPath)) kState.m_kDrives.push_back(cDrive);
        }
    }
    // The folders are added on every call; only the scan itself is cached.
    for (const char cDrive : kState.m_kDrives) {
        char acFolder[8];
        snprintf(acFolder, sizeof acFolder, "%c:\\", cDrive);
        CApplicationState::AddFolder("file:", acFolder);
    }
}

}  // namespace

CGame::CFolderNamePairList::CFolderNamePairList() : CVeskIntPairList(VeskString("FolderNamePair")) {
    for (int i = 0; i < FOLDER_COUNT; ++i) Add(kFolderNames[i], i);
}

CGame::CGame() : CApplication(3, "Pelvor", "Pelvor", "Pelvor.ini"), m_spFolders(new CFolderNamePairList) {}

CGame::~CGame() { m_spFolders.Release(); }

void CGame::LoadFonts(CVeskSgFontMgr& kFonts) {
    CVeskIniFile* pkIni = GetApplicationIni();
    const CVeskIniSection* pkSection = pkIni ? pkIni->FindSection("Fonts") : nullptr;
    if (!pkSection) return;
    for (int i = 0;; ++i) {
        const VeskString kFile = pkSection->GetString(VeskString::Format("%d", i).GetText(), "");
        if (kFile.IsEmpty()) break;
        // A font that fails to load is logged, and the loop goes on to the next key.
        if (!kFonts.GetFont(kFile.GetText(), this)) {
            VeskDebugLog(VeskString::Format("Pelvor: font \"%s\" could not be loaded", kFile.GetText()).GetText());
        }
    }
}

VeskString CGame::TrackBaseName(const char* pcName) {
    const VeskString kName(pcName ? pcName : "");
    // For example, "Alpine.opt.ini" cuts at ".ini" (index 10) to give "Alpine.opt", and "Hill.OPT"
    // gives "Hill".
    int iCut = kName.FindNoCase(".opt", 0);
    const int iIni = kName.FindNoCase(".ini", 0);
    if (iIni >= 0) iCut = iIni;
    return iCut >= 0 ? VeskString(kName, 0, iCut) : kName;
}

bool CGame::FindTrackFolder(const VeskString& kBaseName, VeskString& kFolder) {
    CVeskRCPtr<CTrack> spTrack;
    GetDataManager().GetDatabase().FindTrackBySceneName(spTrack, kBaseName.GetText());
    if (!spTrack.IsValid()) return false;
    kFolder = spTrack->GetVRFFolder()->GetValue();
    return true;
}

VeskString CGame::ResolveDataPath(const char* pcKind, const char* pcName) {
    // A null kind or a missing table gives -1 and so the parent's rule.
    const int iIndex = m_spFolders.IsValid() ? m_spFolders->IndexOf(pcKind ? pcKind : "") : -1;
    if (iIndex < 0) return CApplication::ResolveDataPath(pcKind, pcName);
    const char* pcFile = pcName ? pcName : "";
    switch (m_spFolders->GetAt(iIndex)->GetValue()) {
        case FOLDER_TRACKS: {
            VeskString kFolder;
            // An unknown track leaves the folder empty, giving a path such as
            // "data/tracks//X.ini".
            if (!FindTrackFolder(TrackBaseName(pcFile), kFolder)) kFolder = VeskString("");
            return VeskString::Format("data/tracks/%s/%s", kFolder.GetText(), pcFile);
        }
        case FOLDER_TEXT_LANGUAGE:
            // The language folder is the data manager's current language name.
            return VeskString::Format("data/text/%s/%s", GetDataManager().GetLanguageName().GetText(), pcFile);
        case FOLDER_SOUND_LANGUAGE:
            return VeskString::Format("data/sound/%s/%s", GetDataManager().GetLanguageName().GetText(), pcFile);
        case FOLDER_MENU_VRF:
        case FOLDER_MENU_INI:
            return VeskString::Format("data/menu/%s", pcFile);
        case FOLDER_THUMBNAIL:
            return VeskString::Format("data/menu/thumbs/%s", pcFile);
        case FOLDER_PICTURES:
            return VeskString::Format("data/menu/Pictures/%s", pcFile);
        // Kinds such as "Bitmaps", "Vehicle" or "Common" are in the table but use the parent's
        // rule.
        default:
            return CApplication::ResolveDataPath(pcKind, pcName);
    }
}

CVeskRCPtr<CAppState> CGame::CreateRootState() { return new CAppStateGame; }

CApplication* CreateApplication() {
    CGame* pkGame = new CGame;
    if (!pkGame) return nullptr;
    // The drives are added after construction, so they follow the locations mounted by the
    // constructor.
    AddSetupDrives();
    return pkGame;
}
