/*
 * Holds one object sound. Load reads the [Sound] keys and, for an enabled sound, gets a source
 * from the sound engine. The other methods act on the source only when it is valid, and the
 * position and velocity calls also need the 3D flag. SetPlaying switches the enabled flag along
 * with playback.
 */
#include "game/objects/CVeskSoundProperty.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "sound/CSndEnginePC.h"

CVeskSoundProperty::CVeskSoundProperty() = default;

CVeskSoundProperty::~CVeskSoundProperty() = default;

void CVeskSoundProperty::Load(CVeskIniFile* pkIni) {
    if (!pkIni) return;
    m_bEnabled = pkIni->GetBool("Sound", "enabled", false);
    m_bDebug = pkIni->GetBool("Sound", "debug", false);
    m_b3D = pkIni->GetBool("Sound", "3D", true);
    pkIni->GetString(m_kSoundType, "Sound", "SoundType", "");
    m_bFrameCalled = pkIni->GetBool("Sound", "FrameCalled", true);
    // A sound that is disabled at load never gets a source, and SetPlaying(true) on it then leaves
    // it disabled.
    if (m_bEnabled) {
        m_spSource = GetSndEngine()->CreateSource(m_kSoundType, m_b3D);
    }
}

void CVeskSoundProperty::Update() {
    if (m_bEnabled && m_bFrameCalled && m_spSource.IsValid()) m_spSource->Play(true);
}

void CVeskSoundProperty::SetPosition(const SgPoint3& kPosition) {
    if (m_bEnabled && m_b3D && m_spSource.IsValid()) m_spSource->SetPosition(kPosition);
}

void CVeskSoundProperty::SetVelocity(const SgPoint3& kVelocity) {
    if (m_bEnabled && m_b3D && m_spSource.IsValid()) m_spSource->SetVelocity(kVelocity);
}

void CVeskSoundProperty::SetPlaying(bool bOn) {
    if (bOn && m_spSource.IsValid()) {
        m_spSource->Play(true);
        m_bEnabled = true;
        return;
    }
    if (m_spSource.IsValid()) m_spSource->Stop();
    m_bEnabled = false;
}
