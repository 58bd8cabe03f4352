#pragma once
// The application's owner of sound: starts and stops the sound engine, applies the volumes and
// pitches of the eight sound groups from the sound-groups INI, loads lists of sound-type files,
// runs the engine's per-frame update and holds the music and speech players.
//
// A disabled manager still starts the engine, in its silent form, but never runs updates, so music
// never loops and fades never advance.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/app/sound/CAppSoundMusic.h"
#include "game/app/sound/CAppSoundSpeech.h"
#include "platform/win32/Win32Types.h"

class CSndSource;
class CVeskIniFile;

class CAppSoundManager : public CVeskObjectNoCopy {
public:
    // The sound groups by number; GetGroupName gives the name the engine knows.
    enum Group {
        GROUP_SFX = 0,
        GROUP_MUSIC = 1,
        GROUP_WIND = 2,
        GROUP_GAMESOUND = 3,
        GROUP_TURBO = 4,
        GROUP_VOICES = 5,
        GROUP_GAMEFX = 6,
        GROUP_MUSIC_FADE = 7,
        GROUP_COUNT = 8
    };

    CAppSoundManager();
    virtual ~CAppSoundManager();

    // Starts the engine (silent when disabled), hands it the window, loads the groups of the INI
    // and applies each group's volume and pitch (missing keys are added to the in-memory INI with
    // 1.0, the file is not saved), then reads the load mode from the application INI.
    void Initialize(CVeskIniFile* pkGroupsIni, HWND hWindow);
    // Sound stays off for the rest of the run.
    void Disable();
    // Stops everything and destroys the engine, when initialised.
    void Shutdown();
    // Nothing unless initialised and enabled: speech, music, then the engine.
    void Update(float fFrameTime);

    // "" for any number outside the groups.
    static VeskString GetGroupName(int iGroup);
    // No clamping here; a group the engine does not have reads 1.0.
    void SetGroupVolume(int iGroup, float fVolume);
    float GetGroupVolume(int iGroup) const;
    void SetGroupPitch(int iGroup, float fPitch);

    // The sound types of each file of the list, in order, with the load flag of the load mode.
    void LoadSoundList(const CVeskArray<CVeskRCPtr<CVeskIniFile>>& kList, const char* pcFolder);
    // One file of a list; a null file is left out.
    void LoadSoundList(CVeskIniFile* pkIni, const char* pcFolder);
    // The load flag of the load mode: modes 1 to 3 are passed on, any other is 0.
    int GetLoadFlag() const;
    int GetLoadMode() const { return m_iLoadMode; }

    // Music and speech, then every source of the engine, twice, and the sound types.
    void StopAllSounds();
    // A 2D source of the sound type for the listener: a dummy while sound is off or for an unknown
    // type, null while the engine is not started.
    CSndSource* CreateSource(const char* pcType, int iListener);

    CAppSoundMusic& GetMusic() { return m_kMusic; }
    CAppSoundSpeech& GetSpeech() { return m_kSpeech; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsInitialized() const { return m_bInitialized; }

private:
    void StopEngineSources();

    bool m_bEnabled = true;
    bool m_bInitialized = false;
    CAppSoundMusic m_kMusic;
    CAppSoundSpeech m_kSpeech;
    int m_iLoadMode = 0;
};
