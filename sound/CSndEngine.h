#pragma once
// The sound engine: owns the sound groups, the sound types, the listeners and the lists of live
// sources, and hands out sources by sound-type name. There is no output yet: the engine runs (when
// sound is not switched off) and its sources keep their state, but nothing is heard.
//
// The operations the game calls are virtual so that tests can put a recording engine in the
// program's engine's place (CSndState).
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "sound/CSndListenerId.h"

class CSndGroup;
class CSndSource;
class CSndType;
class CVeskIniFile;

// Orientation (3 x 3 by rows), velocity and position of one listener.
struct CSndListener {
    float m_afRotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    SgPoint3 m_kVelocity = SgPoint3(0, 0, 0);
    SgPoint3 m_kPosition = SgPoint3(0, 0, 0);
};

class CSndEngine : public CVeskObjectVirtualNoCopy {
public:
    // The source flag callers pass as the 3D argument of CreateSource.
    static constexpr uint32_t SOURCE_3D = 0x1;

    CSndEngine();
    ~CSndEngine() override;

    // Sets up listener 0; the engine runs unless disabled. The budget has no use without output.
    virtual bool Initialize(int iQuality, int iBudget, bool bDisabled);
    bool IsEnabled() const { return m_bEnabled; }
    // Sound output is on: enabled and started. The race asks it before touching car sounds.
    bool IsOn() const { return m_bEnabled && m_bStarted; }
    int GetQuality() const { return m_iQuality; }

    // Groups from section "SndGroups": group i is named by the value of the i-th entry of the
    // section in file order, "Count" included, so the names come before "Count".
    virtual void LoadGroups(CVeskIniFile* pkIni);
    // The types of a sound list file ("SndTypeGeneral" / "NrSndTypes", sections "SndType%d"),
    // appended in the order of their file names; types of several files accumulate.
    virtual void LoadTypes(CVeskIniFile* pkIni, const char* pcFolder, int iLoadMode);
    virtual void UnloadTypes();
    // The first type of that name, without regard to case; null when none.
    CSndType* FindType(const VeskString& kName) const;
    int GetTypeCount() const { return m_kTypes.GetCount(); }
    int GetGroupCount() const { return m_kGroups.GetCount(); }
    CSndGroup* GetGroup(int iIndex) const;

    // By group name without regard to case; a group the engine does not have changes nothing and
    // reads 1.0.
    virtual void SetGroupVolume(const VeskString& kGroup, float fVolume);
    virtual void SetGroupPitch(const VeskString& kGroup, float fPitch);
    float GetGroupVolume(const VeskString& kGroup) const;
    float GetGroupPitch(const VeskString& kGroup) const;
    virtual void SetMasterVolume(float fVolume);
    float GetMasterVolume() const { return m_fMasterVolume; }

    // A new source (no reference taken yet) of the sound type: a dummy that never plays unless the
    // engine runs and knows the type. Never null.
    virtual CSndSource* CreateSource(const VeskString& kType, bool b3D, CSndListenerId kListener = CSndListenerId(0));
    // Plays a 2D sound of the type once; the engine keeps it until it has ended.
    virtual bool PlayOneShot(const VeskString& kType);
    int GetOneShotCount() const { return m_kOneShots.GetCount(); }

    // A new listener's index; 0 while the engine does not run.
    virtual CSndListenerId AddListener();
    // Places a listener (rotation by rows; metres). An index the engine does not have is ignored.
    virtual void SetListener(CSndListenerId kListener, const float afRotation[9], const SgPoint3& kPosition,
                             const SgPoint3& kVelocity);
    int GetListenerCount() const { return m_kListeners.GetCount(); }
    const CSndListener* GetListenerRecord(CSndListenerId kListener) const;

    // Releases the one-time sounds, silences every source and stops the engine.
    virtual void StopAll();
    // Once per frame: sounds played once have ended; the one-time sounds that ended are released.
    virtual void Update();

    // Every existing 2D and 3D source (no references held).
    const CVeskArray<CSndSource*>& Get2DSources() const { return m_kSources2D; }
    const CVeskArray<CSndSource*>& Get3DSources() const { return m_kSources3D; }

private:
    friend class CSndSource;
    void AddSource(CSndSource* pkSource);
    void RemoveSource(CSndSource* pkSource);
    CSndGroup* FindGroup(const VeskString& kName) const;
    void ReleaseOneShots();

    CVeskArray<CVeskRCPtr<CSndGroup>> m_kGroups;
    CVeskArray<CVeskRCPtr<CSndType>> m_kTypes;
    CVeskArray<CSndListener> m_kListeners;
    CVeskArray<CVeskRCPtr<CSndSource>> m_kOneShots;
    CVeskArray<CSndSource*> m_kSources2D;
    CVeskArray<CSndSource*> m_kSources3D;
    float m_fMasterVolume = 1.0f;
    bool m_bEnabled = true;
    bool m_bStarted = false;
    int m_iQuality = 0;
};
