#pragma once
// This game's application: the root state CAppStateGame, the fonts of [Fonts] and the table of
// the game's data kinds with the folders they resolve to.
#include "Libraries/vesksupport2/CVeskIntPairList.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CApplication.h"

class CGame : public CApplication {
public:
    // The data kinds of the folder table, by their numbers.
    enum FolderKind {
        FOLDER_TRACKS = 0, FOLDER_BITMAPS, FOLDER_VIDEO, FOLDER_VIDEO_LANGUAGE, FOLDER_TEXT_LANGUAGE, FOLDER_SOUND,
        FOLDER_SOUND_LANGUAGE, FOLDER_SOUND_MENU, FOLDER_SOUND_MENU_LANGUAGE, FOLDER_MENU_VRF, FOLDER_MENU_INI,
        FOLDER_VEHICLE, FOLDER_INI, FOLDER_VRF, FOLDER_COMMON, FOLDER_THUMBNAIL, FOLDER_PICTURES, FOLDER_COUNT
    };

    // The "FolderNamePair" table: "Tracks" 0 to "Pictures" 16.
    class CFolderNamePairList : public CVeskIntPairList {
    public:
        CFolderNamePairList();
    };

    CGame();
    ~CGame() override;

    // [Fonts] "0", "1", ... in turn, up to the first key that is missing or empty; nothing is
    // written back.
    void LoadFonts(CVeskSgFontMgr& kFonts) override;
    // The game's kinds ("Tracks", "TextLanguage", "SoundLanguage", "MenuVrf", "MenuIni",
    // "Thumbnail", "Pictures"; any letter case) get their folders; every other kind the shell's
    // rule.
    VeskString ResolveDataPath(const char* pcKind, const char* pcName) override;
    CVeskRCPtr<CAppState> CreateRootState() override;

    const CFolderNamePairList* GetFolderTable() const { return m_spFolders.Get(); }

    // The track name's base: the part before ".ini" when present, else before ".opt" when present
    // (both found in any letter case), else the whole name.
    static VeskString TrackBaseName(const char* pcName);

private:
    // The VRFFolder of the data manager's first track record whose scene name matches the base
    // name; false when no record matches.
    bool FindTrackFolder(const VeskString& kBaseName, VeskString& kFolder);

    CVeskRCPtr<CFolderNamePairList> m_spFolders;
};

// The game's application factory, which the program hands to the runner: a CGame (start mode 3,
// "Pelvor", the archive "Pelvor.img", "Pelvor.ini"), with the drives that hold the game's set-up
// program added as further data locations. Null when it cannot be made.
CApplication* CreateApplication();
