#pragma once
// An effect that plays a 3D sound of a sound type at its node while it is on: switched on it
// starts the sound (looping or once) where the node stands, switched off it stops it, and a
// duration stops it by itself. Scene data is authored at 10 units a metre, so the sound stands at
// the node's world position x 0.1 and follows it every frame.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/CEffect.h"
#include "game/objects/CVeskGameObjectType.h"
#include "sound/CSndSource.h"

class CEffectAnimatedSound : public CEffect {
public:
    // Metres per scene unit of the effects' data.
    static constexpr float kMetresPerUnit = 0.1f;

    CEffectAnimatedSound(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectAnimatedSound() override;

    // The kind's creation steps after the effect's Load: the node bound, the [Sound] settings read
    // (missing keys added to the node's text), the source made and started when the effect is on.
    // An unknown sound type makes no source and writes one "Error.log" line.
    void Setup(SgAVObject* pkNode, CVeskIniFile* pkIni);
    // When on and with a source: placed at the node, played and the duration restarted; the play
    // result (false when off or without a source).
    virtual bool StartIfOn(bool bOn);
    // While on, counts the duration down (stopping the sound once it has passed) and keeps the
    // sound at the node.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Switch words start and stop the sound; without a source they leave the switch alone.
    void HandleEvent(intptr_t iValue, const VeskString& kEvent) override;

    CSndSource* GetSource() const { return m_spSource.Get(); }
    bool IsLooping() const { return m_bLooping; }
    float GetDuration() const { return m_fDuration; }
    float GetElapsed() const { return m_fElapsed; }
    // How often the sound was started.
    int GetPlayCount() const { return m_iPlayCount; }

private:
    // Placed, played and the duration restarted; the play result.
    bool Play();
    // The node's world position in metres; a node that is no scene node leaves the last one.
    void PlaceSource();

    CVeskRCPtr<CSndSource> m_spSource;
    bool m_bLooping = true;
    float m_fDuration = -1.0f;
    float m_fElapsed = 0.0f;
    int m_iPlayCount = 0;
};

class CEffectAnimatedSoundType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "EffectAnimatedSound";

    CEffectAnimatedSoundType();
    ~CEffectAnimatedSoundType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
