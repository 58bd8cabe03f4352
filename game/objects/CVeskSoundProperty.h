#pragma once
// One sound of a game object, set up from the [Sound] section of its INI text: it follows the
// object's position and plays while the object is enabled.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "sound/CSndSource.h"

class CVeskIniFile;

class CVeskSoundProperty : public CVeskRC {
public:
    CVeskSoundProperty();
    ~CVeskSoundProperty() override;

    // Reads "enabled", "debug", "3D", "SoundType" and "FrameCalled"; an enabled sound gets its
    // source from the sound engine (a silent one when the engine is off or the type unknown).
    virtual void Load(CVeskIniFile* pkIni);
    // Plays the source looping when enabled and called every frame.
    virtual void Update();
    // Both reach the source only for an enabled 3D sound.
    virtual void SetPosition(const SgPoint3& kPosition);
    virtual void SetVelocity(const SgPoint3& kVelocity);
    virtual bool Is3D() const { return m_b3D; }
    // On (with a source): plays looping and enables; otherwise stops the source and disables.
    virtual void SetPlaying(bool bOn);
    virtual bool NeedsFrameUpdate() const { return m_bEnabled && m_spSource.IsValid() && m_bFrameCalled; }

    bool IsEnabled() const { return m_bEnabled; }
    bool IsDebug() const { return m_bDebug; }
    bool IsFrameCalled() const { return m_bFrameCalled; }
    const VeskString& GetSoundType() const { return m_kSoundType; }
    CSndSource* GetSource() const { return m_spSource.Get(); }

private:
    bool m_bEnabled = false;
    bool m_bDebug = false;
    bool m_b3D = true;
    bool m_bFrameCalled = true;
    VeskString m_kSoundType;
    CVeskRCPtr<CSndSource> m_spSource;
};
