#pragma once
// One sound of the sound engine, placed in the world (3D) or played flat (2D). The base keeps the
// state and the rules: the source's own factors, the volume and pitch products with the master
// volume and the type's groups, and whether it is active; the platform operations carry them out
// (CSndSourcePC over the sound library, CSndSourceDummy while sound is off).
//
// Every source is in its engine's 2D or 3D source list from construction to destruction, and an
// active 3D source also in the engine's active list. A source that outlives its engine is cut
// loose from it and acts as a silent dummy.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "sound/CSndListenerId.h"

class CSndEngine;
class CSndMemoryEntry;
class CSndType;
class CSndVoice;

class CSndSource : public CVeskRC {
public:
    CSndSource(CSndEngine* pkEngine, CSndType* pkType, bool b3D, CSndListenerId kListener);
    ~CSndSource() override;

    // The operations the game calls are virtual so that tests can put recording sources in the
    // engine's place. True when the source plays (also while sound is switched off).
    virtual bool Play(bool bLoop);
    virtual void Stop();
    // The source's own factors, applied at once as the products of GetEffectiveVolume and
    // GetEffectivePitch.
    virtual void SetVolume(float fVolume);
    virtual void SetPitch(float fPitch);
    // Metres: world coordinates divided by the level's units per metre.
    virtual void SetPosition(const SgPoint3& kPosition);
    virtual void SetVelocity(const SgPoint3& kVelocity);

    // Once per frame, from the engine's Update, while the 3D source is active: a sound played once
    // that has ended makes the source inactive; then the range test against the listener. A
    // looping sound gives its voice up outside the type's maximum range and starts again from the
    // beginning when it comes back; a sound played once is silenced (range factor 0) from the next
    // time its volume is applied.
    void Update3D();
    // master x the type's groups' volumes x the type's volume x range factor x own volume.
    float GetEffectiveVolume() const;
    // the engine's pitch factor x the type's groups' pitches x own pitch.
    float GetEffectivePitch() const;
    // Hand the products to the platform (2D or 3D form): the engine re-applies them after a group
    // or master change.
    void ApplyVolume();
    void ApplyPitch();

    // Platform operations; the base does nothing and plays nothing.
    virtual bool PlayPlatform(bool bLoop);
    virtual void StopPlatform() {}
    virtual void SetVolume2D(float) {}
    virtual void SetPitch2D(float) {}
    virtual void SetVolume3D(float) {}
    virtual void SetPitch3D(float) {}
    virtual void SetPan(float) {}
    virtual void SetPosition3D(const SgPoint3&) {}
    virtual void SetVelocity3D(const SgPoint3&) {}
    // Each frame while a 3D source stays within range.
    virtual void UpdateInRange() {}
    virtual bool IsPlaying() const { return false; }
    // The sound memory takes the source's file back (eviction): the source stops, lets go of the
    // entry (the last user unloads the file) and of its voices.
    virtual void ReleaseData();
    // Stops the source and drops its voices.
    virtual void ReleaseVoices();

    CSndEngine* GetEngine() const { return m_pkEngine; }
    CSndType* GetType() const { return m_spType.Get(); }
    bool Is3D() const { return m_b3D; }
    bool IsLooping() const { return m_bLooping; }
    bool IsActive() const { return m_bActive; }
    CSndListenerId GetListener() const { return m_kListener; }
    float GetVolume() const { return m_fVolume; }
    float GetPitch() const { return m_fPitch; }
    float GetPan() const { return m_fPan; }
    float GetRangeFactor() const { return m_fRangeFactor; }
    const SgPoint3& GetPosition() const { return m_kPosition; }
    const SgPoint3& GetVelocity() const { return m_kVelocity; }
    float GetPreviousDistanceSquared() const { return m_fPrevDistanceSquared; }
    CSndMemoryEntry* GetMemoryEntry() const { return m_pkEntry; }
    int GetVoiceCount() const { return m_kVoices.GetCount(); }
    CSndVoice* GetVoice(int iIndex) const { return iIndex >= 0 && iIndex < m_kVoices.GetCount() ? m_kVoices[iIndex] : nullptr; }

protected:
    // True when the operations act: an engine with sound switched on.
    bool IsLive() const;
    // Gives every voice back to the voice manager (or deletes it once the engine is gone).
    void ReleaseAllVoices();

private:
    friend class CSndEngine;
    // The source stops being active and leaves the engine's active list.
    void Deactivate();
    // Play's steps that take the memory entry and the voices; false when either cannot be had.
    bool AcquireResources();
    // The engine is stopping or going: the library's handles and the sound memory go with it.
    void DropPlatform();

    CSndEngine* m_pkEngine;
    CVeskRCPtr<CSndType> m_spType;
    float m_fVolume = 1.0f;
    float m_fRangeFactor = 1.0f;
    float m_fPitch = 1.0f;
    bool m_bLooping = false;
    float m_fPan = 0.0f;
    bool m_b3D;
    SgPoint3 m_kPosition = SgPoint3(0, 0, 0);
    float m_fPrevDistanceSquared = 9999999.0f;
    SgPoint3 m_kVelocity = SgPoint3(0, 0, 0);
    bool m_bActive = false;
    CSndListenerId m_kListener;
    CSndMemoryEntry* m_pkEntry = nullptr;
    CVeskArray<CSndVoice*> m_kVoices;
};
