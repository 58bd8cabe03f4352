#pragma once
// The sound engine: owns the sound groups, the sound types, the listeners, the lists of live
// sources and the one-shot sounds, and hands out sources by sound-type name. Every step that
// depends on the platform (output, 3D provider, listener, sources, memory and voice managers) is a
// virtual operation that CSndEnginePC carries out over the sound library.
//
// States: created (enabled, not started); sound off (Initialize with disabled: not enabled but
// started, everything inert, dummies handed out); started (platform up, provider chosen); failed
// (enabled, not started: CreateSource gives null, everything else inert); stopped (after StopAll).
//
// The operations the game calls are virtual so that tests can put a recording engine in the
// program's engine's place (CSndState).
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "sound/CSndListener.h"
#include "sound/CSndListenerId.h"

class CSndGroup;
class CSndMemoryMgr;
class CSndSource;
class CSndType;
class CSndVoiceMgrPC;
class CVeskIniFile;

class CSndEngine : public CVeskObjectVirtualNoCopy {
public:
    CSndEngine();
    // Lets go of the types, groups, listeners and one-shots; does not stop the platform (StopAll
    // does). Sources still held elsewhere are cut loose.
    ~CSndEngine() override;

    // Listener 0, then (unless disabled) the memory manager with the budget (negative: its
    // default), the voice manager, the platform's start-up and the choice of a 3D provider. False
    // when any of them fails: the engine then stays silent and hands out no sources.
    virtual bool Initialize(int iQuality, int iBudget, bool bDisabled);
    // False once the user switched sound off; vehicles and game objects test it before touching
    // sounds.
    bool IsEnabled() const { return m_bEnabled; }
    // The platform is up (or sound is off); false before Initialize, after a failed one and after
    // StopAll.
    bool IsStarted() const { return m_bStarted; }
    int GetQuality() const { return m_iQuality; }
    int GetSpeakerType() const { return m_iSpeakerType; }
    int GetRoomType() const { return m_iRoomType; }
    // The index of the chosen 3D provider in GetProviderNames, -1 when none was chosen.
    int GetProviderIndex() const { return m_iProviderIndex; }
    const CVeskArray<VeskString>& GetProviderNames() const { return m_kProviderNames; }

    // Groups from section "SndGroups": group i is named by the value of the i-th entry of the
    // section in file order, "Count" included, so the names come before "Count".
    virtual void LoadGroups(CVeskIniFile* pkIni);
    // The types of a sound list file ("SndTypeGeneral" / "NrSndTypes", sections "SndType%d"),
    // appended in the order of their file names; types of several files accumulate. A type marked
    // for preloading whose file the sound memory does not hold yet loads it, without a user.
    virtual void LoadTypes(CVeskIniFile* pkIni, const char* pcFolder, int iLoadMode);
    virtual void UnloadTypes();
    // The first type of that name in the list (so, among types of one name, the one whose file
    // name sorts first), without regard to case; null when none.
    CSndType* FindType(const VeskString& kName) const;
    int GetTypeCount() const { return m_kTypes.GetCount(); }
    int GetGroupCount() const { return m_kGroups.GetCount(); }
    CSndGroup* GetGroup(int iIndex) const;

    // By group name without regard to case. A change re-applies the volume (pitch) of every 2D and
    // 3D source, whatever its groups; a group the engine does not have changes nothing and reads
    // 1.0.
    virtual void SetGroupVolume(const VeskString& kGroup, float fVolume);
    virtual void SetGroupPitch(const VeskString& kGroup, float fPitch);
    float GetGroupVolume(const VeskString& kGroup) const;
    float GetGroupPitch(const VeskString& kGroup) const;
    // Re-applies the volume of every source.
    virtual void SetMasterVolume(float fVolume);
    float GetMasterVolume() const { return m_fMasterVolume; }
    // A second master factor of every pitch, 1.0; nothing changes it.
    float GetPitchFactor() const { return m_fPitchFactor; }

    // A new source of the sound type (no reference taken yet): a dummy while sound is off or for
    // a type the engine does not know, null while the engine is not started (a failed start-up).
    // Callers keep it in a CVeskRCPtr and check it.
    virtual CSndSource* CreateSource(const VeskString& kType, bool b3D, CSndListenerId kListener = CSndListenerId(0));
    // Plays a 2D sound of the type once; the engine keeps it until an Update finds it ended. True
    // while sound is off; false when no source could be made or it did not play.
    virtual bool PlayOneShot(const VeskString& kType);
    int GetOneShotCount() const { return m_kOneShots.GetCount(); }

    // A new listener's index; 0 while the engine does not run.
    virtual CSndListenerId AddListener();
    // Places a listener (rotation by rows; metres) and hands it to the platform. An index the
    // engine does not have is ignored.
    virtual void SetListener(CSndListenerId kListener, const float afRotation[9], const SgPoint3& kPosition,
                             const SgPoint3& kVelocity);
    int GetListenerCount() const { return m_kListeners.GetCount(); }
    const CSndListener* GetListenerRecord(CSndListenerId kListener) const;

    // Releases the one-shot sounds and shuts the platform down; the engine is stopped afterwards.
    virtual void StopAll();
    // Once per frame: the active 3D sources, then the one-shots that ended are released, then the
    // platform's own service.
    virtual void Update();

    // Every existing 2D and 3D source, and the active 3D sources (no references held).
    const CVeskArray<CSndSource*>& Get2DSources() const { return m_kSources2D; }
    const CVeskArray<CSndSource*>& Get3DSources() const { return m_kSources3D; }
    const CVeskArray<CSndSource*>& GetActive3DSources() const { return m_kActive3D; }
    CSndMemoryMgr* GetMemoryMgr() const { return m_pkMemoryMgr; }
    CSndVoiceMgrPC* GetVoiceMgr() const { return m_pkVoiceMgr; }

    // Platform operations; the base has no platform and never starts.
    virtual bool Startup() { return true; }
    virtual void Shutdown() {}
    virtual CSndSource* NewSource(CSndType*, bool, CSndListenerId) { return nullptr; }
    virtual CSndType* CreateType();
    virtual CSndMemoryMgr* CreateMemoryMgr() { return nullptr; }
    virtual CSndVoiceMgrPC* CreateVoiceMgr() { return nullptr; }
    // Run at the end of Update.
    virtual void PlatformUpdate() {}
    virtual void SetRoomType(int) {}
    // The chosen provider's index, -1 when none.
    virtual int Enumerate3DProviders() { return -1; }
    virtual bool Open3DProvider(int) { return false; }
    // Hands a listener record to the platform.
    virtual void UpdateListener(CSndListenerId) {}
    virtual void SetSpeakerType(int) {}

protected:
    void SetRoomTypeValue(int iRoomType) { m_iRoomType = iRoomType; }
    void SetSpeakerTypeValue(int iSpeakerType) { m_iSpeakerType = iSpeakerType; }
    CVeskArray<VeskString>& ProviderNames() { return m_kProviderNames; }

private:
    friend class CSndSource;
    void AddSource(CSndSource* pkSource);
    void RemoveSource(CSndSource* pkSource);
    void AddActive(CSndSource* pkSource) { m_kActive3D.Add(pkSource); }
    void RemoveActive(CSndSource* pkSource) { m_kActive3D.Remove(pkSource); }
    // Enabled and started: the operations act.
    bool Runs() const { return m_bEnabled && m_bStarted; }
    // Every source stops and lets go of its voices and its memory entry.
    void DropSourcePlatforms();
    CSndGroup* FindGroup(const VeskString& kName) const;
    void ReleaseOneShots();
    void ApplyVolumes();
    void ApplyPitches();

    CVeskArray<CSndSource*> m_kActive3D;
    CVeskArray<CVeskRCPtr<CSndGroup>> m_kGroups;
    CVeskArray<CVeskRCPtr<CSndType>> m_kTypes;
    CVeskArray<CSndListener> m_kListeners;
    CVeskArray<VeskString> m_kProviderNames;
    CVeskArray<CVeskRCPtr<CSndSource>> m_kOneShots;
    int m_iProviderIndex = -1;
    float m_fMasterVolume = 1.0f;
    float m_fPitchFactor = 1.0f;
    bool m_bEnabled = true;
    bool m_bStarted = false;
    int m_iQuality = 0;
    int m_iSpeakerType = 0;
    CVeskArray<CSndSource*> m_kSources2D;
    CVeskArray<CSndSource*> m_kSources3D;
    CSndMemoryMgr* m_pkMemoryMgr = nullptr;
    CSndVoiceMgrPC* m_pkVoiceMgr = nullptr;
    int m_iRoomType = 0;
};
