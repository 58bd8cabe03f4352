#pragma once
// The application's speech player: one spoken sound at a time. When it ends, or is stopped, the
// music's fade group goes back at once to the level it had when the speech started.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "sound/CSndSource.h"

class CAppSoundManager;

class CAppSoundSpeech : public CVeskObjectNoCopy {
public:
    explicit CAppSoundSpeech(CAppSoundManager* pkOwner) : m_pkOwner(pkOwner) {}
    virtual ~CAppSoundSpeech();

    // Stops any speech, keeps the music's fade level to restore and plays a 2D source of the
    // sound type once for listener 0. False when no source could be made.
    bool Play(const VeskString& kSoundType);
    void Stop();
    // Stops a speech that has ended.
    void Update();

    CSndSource* GetSource() const { return m_spSource.Get(); }
    float GetRestoreLevel() const { return m_fRestoreLevel; }

private:
    CAppSoundManager* m_pkOwner;
    CVeskRCPtr<CSndSource> m_spSource;
    float m_fRestoreLevel = 1.0f;
};
