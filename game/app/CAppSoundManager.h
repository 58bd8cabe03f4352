#pragma once
// The application's owner of sound. For now it keeps whether sound is enabled and initialised,
// the group volumes asked for, the sound lists loaded and the music player's requests; starting
// the sound engine, playing the groups, the music and speech players and the per-frame engine
// update come with the sound manager's own work.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/app/CAppSoundMusic.h"
#include "platform/win32/Win32Types.h"

class CSndSource;
class CVeskIniFile;

class CAppSoundManager : public CVeskObjectNoCopy {
public:
    CAppSoundManager() = default;
    virtual ~CAppSoundManager();

    // The sound-groups INI and the main window; the manager counts as initialised afterwards.
    void Initialize(CVeskIniFile* pkGroupsIni, HWND hWindow);
    // Shuts down when initialised; sound stays off for the rest of the run.
    void Disable();
    void Shutdown();
    // Nothing unless initialised and enabled.
    void Update(float fFrameTime);

    // The sound groups by number.
    enum Group { GROUP_SFX = 0, GROUP_MUSIC = 1, GROUP_GAMESOUND = 3, GROUP_TURBO = 4, GROUP_GAMEFX = 6, GROUP_COUNT = 8 };

    void StopAllSounds() { ++m_iStopAllCount; }
    // Numbers outside the groups do nothing.
    void SetGroupVolume(int iGroup, float fVolume);
    // 1.0 for a group never set or outside the groups.
    float GetGroupVolume(int iGroup) const;
    // The list's sound types, loaded under the kind; a null list does nothing.
    void LoadSoundList(CVeskIniFile* pkList, const char* pcKind);
    // A source of the type for the listener, or null when none can be made (here always).
    CSndSource* CreateSource(const char* pcType, int iListener);

    CAppSoundMusic& GetMusic() { return m_kMusic; }
    int GetStopAllCount() const { return m_iStopAllCount; }
    // The paths of the lists loaded, in order.
    const CVeskArray<VeskString>& GetLoadedLists() const { return m_kLoadedLists; }

    bool IsEnabled() const { return m_bEnabled; }
    bool IsInitialized() const { return m_bInitialized; }
    // The updates that reached a running manager, so that the application's frame can be checked.
    int GetUpdateCount() const { return m_iUpdateCount; }

private:
    bool m_bEnabled = true;
    bool m_bInitialized = false;
    int m_iUpdateCount = 0;
    int m_iStopAllCount = 0;
    float m_afGroupVolumes[GROUP_COUNT] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    CVeskArray<VeskString> m_kLoadedLists;
    CAppSoundMusic m_kMusic;
};
