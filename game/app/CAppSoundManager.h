#pragma once
// The application's owner of sound. For now it keeps only whether sound is enabled and whether it
// was initialised; starting the sound engine, the groups, the music and speech players and the
// per-frame engine update come with the sound manager's own work.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "platform/win32/Win32Types.h"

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

    bool IsEnabled() const { return m_bEnabled; }
    bool IsInitialized() const { return m_bInitialized; }
    // The updates that reached a running manager, so that the application's frame can be checked.
    int GetUpdateCount() const { return m_iUpdateCount; }

private:
    bool m_bEnabled = true;
    bool m_bInitialized = false;
    int m_iUpdateCount = 0;
};
