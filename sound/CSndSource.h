#pragma once
// One sound of the sound engine, placed in the world (3D) or played flat (2D). Until the sound
// output exists a source is silent but keeps its state: what it was told to play, its volume,
// pitch, position and velocity. A looping source plays until stopped; a one-time sound ends at the
// engine's next Update, as a short sample would.
//
// Every source is in its engine's 2D or 3D source list from construction to destruction. A source
// that outlives its engine is cut loose from it and acts as a silent dummy.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "sound/CSndListenerId.h"

class CSndEngine;
class CSndType;

class CSndSource : public CVeskRC {
public:
    CSndSource(CSndEngine* pkEngine, CSndType* pkType, bool b3D, CSndListenerId kListener);
    ~CSndSource() override;

    // The operations are virtual so that tests can put recording sources in the engine's place.
    // True when the source plays (also while sound is switched off).
    virtual bool Play(bool bLoop);
    virtual void Stop();
    virtual void SetVolume(float fVolume);
    virtual void SetPitch(float fPitch);
    // Metres: world coordinates divided by the level's units per metre.
    virtual void SetPosition(const SgPoint3& kPosition);
    virtual void SetVelocity(const SgPoint3& kVelocity);
    virtual bool IsPlaying() const { return m_bPlaying; }

    CSndEngine* GetEngine() const { return m_pkEngine; }
    CSndType* GetType() const { return m_spType.Get(); }
    bool Is3D() const { return m_b3D; }
    bool IsLooping() const { return m_bLooping; }
    CSndListenerId GetListener() const { return m_kListener; }
    float GetVolume() const { return m_fVolume; }
    float GetPitch() const { return m_fPitch; }
    const SgPoint3& GetPosition() const { return m_kPosition; }
    const SgPoint3& GetVelocity() const { return m_kVelocity; }

protected:
    // The output's side of the engine's per-frame update: a sound played once has ended by then.
    virtual void UpdateOutput();
    // The output falls silent (the engine stops everything, or the sound ran out).
    void EndOutput() { m_bPlaying = false; }
    // True when the operations act: an engine with sound switched on.
    bool IsLive() const;

private:
    friend class CSndEngine;

    CSndEngine* m_pkEngine;
    CVeskRCPtr<CSndType> m_spType;
    float m_fVolume = 1.0f;
    float m_fPitch = 1.0f;
    bool m_bLooping = false;
    bool m_b3D;
    bool m_bPlaying = false;
    SgPoint3 m_kPosition = SgPoint3(0, 0, 0);
    SgPoint3 m_kVelocity = SgPoint3(0, 0, 0);
    CSndListenerId m_kListener;
};
