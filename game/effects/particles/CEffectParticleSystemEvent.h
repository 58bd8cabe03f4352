#pragma once
// Chains effect particle systems: when a particle of one system is created or dies, the particle
// system of the event (described by a file of its own) gets a new pad at that particle, fixed where
// it was ("CREATE") or following it while it lives ("ATTACH"). Every event of one file feeds one
// live system.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CEffectParticle;
class CEffectParticleLaunchPadSettings;
class CEffectParticleSgCache;
class CEffectParticleSystem;
class CEffectParticleSystemSettings;
class CVeskGameLevel;
class CVeskIniFile;
class CVeskIniSection;
class SgAVObject;
class SgNode;
class VeskString;

class CEffectParticleSystemEvent : public CVeskRC {
public:
    enum Action { ACTION_NONE = 0, ACTION_CREATE = 1, ACTION_ATTACH = 2 };
    enum Word { EVENT_NONE = 0, EVENT_CREATE = 1, EVENT_DESTROY = 2 };

    // The files the events of one effect's description may read through all their chains, its own
    // events' included. Each file read describes a system that an event may start, so this bounds
    // the systems of one effect, the time to read them and each frame's work. A fire with smoke,
    // sparks and debris chains a handful; files whose two events both name the next would double
    // at each link (sixteen links: 65,535 systems). Past it events are dropped unread.
    static constexpr int MOST_CHAINED_FILES = 64;

    CEffectParticleSystemEvent();
    ~CEffectParticleSystemEvent() override;

    // While one lives, the files events read count towards one effect's bound: the first made
    // outside any chain (for the events of a node's description, kSource naming it) starts the
    // count and ends it; those made within a chain count on.
    class ChainScope {
    public:
        explicit ChainScope(const VeskString& kSource);
        ~ChainScope();
        ChainScope(const ChainScope&) = delete;
        ChainScope& operator=(const ChainScope&) = delete;

    private:
        bool m_bStarts = false;
    };

    // "Action", "Event" and the description file "IniFile" (in the INI folder) with its launch
    // section ("LaunchPadSection", "DefaultLaunchPad" when empty). A file that does not open, leads
    // back to one being read or lies past the files the chain may read leaves action and event at
    // none.
    // kSource names the description that holds the event, for "Error.log" ("node '<name>'" or
    // "file '<path>'").
    void Read(const CVeskIniSection* pkSection, const VeskString& kSource, CEffectParticleSgCache* pkCache,
              CVeskGameLevel* pkLevel);
    // Action, event and file all set.
    bool IsUsable() const { return m_iAction != ACTION_NONE && m_iEvent != EVENT_NONE && m_spIni.Get(); }
    // The event's system in the level: a new "EffectParticleSystem" object set up from the event's
    // description; null (logged) when the level has no such type.
    CEffectParticleSystem* CreateSystem(const VeskString& kSource, CVeskGameLevel* pkLevel);
    // A pad for the particle on the event's system; nothing when that system is gone.
    void Fire(CEffectParticleSystem* pkOwner, CEffectParticle* pkParticle);

    CEffectParticleSystem* GetSystem() const;
    void SetSystem(CEffectParticleSystem* pkSystem);
    CEffectParticleSystemSettings* GetSettings() const { return m_spSettings.Get(); }
    CVeskIniFile* GetIni() const { return m_spIni.Get(); }
    int GetAction() const { return m_iAction; }
    int GetEvent() const { return m_iEvent; }
    static const char* EventName(int iEvent);

private:
    CVeskRCPtr<CEffectParticleSystemSettings> m_spSettings;
    int m_iAction = ACTION_NONE;
    int m_iEvent = EVENT_NONE;
    SgPointer<SgNode> m_spRootNode;
    CVeskRCPtr<CVeskIniFile> m_spIni;
    CVeskObjectRef m_kSystem;
    CVeskRCPtr<CEffectParticleLaunchPadSettings> m_spLaunchSettings;
};

// Event systems made in this run; every tenth carries the game-object mark bit.
int EffectParticleEventSystemCount();
void ResetEffectParticleEventSystemCountForTests();
