/*
 * Reads particle system events from an ini section and carries them out. Each event names a word
 * to react to (CREATE or DESTROY), an action (CREATE or ATTACH), and another ini file that
 * describes the particle system it feeds. Read loads that file's settings and tracks, in one
 * process-wide state, which files are being read and how many have been read, so that chains
 * leading back to a file or running past the limit are dropped with a logged error. CreateSystem
 * builds the target system and adds it to the level. Fire, called from a system's FireEvents, then
 * adds a removable launch pad tied to the particle to that target's settings.
 */
#include "game/effects/particles/CEffectParticleSystemEvent.h"

#include <algorithm>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/effects/particles/CEffectParticle.h"
#include "game/effects/particles/CEffectParticleLaunchPad.h"
#include "game/effects/particles/CEffectParticleSystem.h"
#include "game/effects/particles/CEffectParticleSystemSettings.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectType.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgNodeIni.h"

namespace {

constexpr const char* kParticleEventActions[] = {"NONE", "CREATE", "ATTACH"};
// EventName indexes this table by event value.
constexpr const char* kParticleEventWords[] = {"NONE", "CREATE", "DESTROY"};

// Returns the index of the first name that StrCmpFlag matches, or 0, the NONE entry, when none
// does, so an unknown word reads as NONE.
int ParticleEventWordIndex(const char* const (&apcNames)[3], const VeskString& kWord) {
    for (int i = 0; i < 3; ++i)
        if (StrCmpFlag(kWord.GetText(), apcNames[i], 0) == 0) return i;
    return 0;
}

// Counts the systems made by CreateSystem over the run; it drives the every-tenth mark and is read
// by tests.
int g_iEffectParticleEventSystems = 0;

// What the events of one effect's description read through all their chains: the files being read
// right now (a file whose events lead back to itself would be read without end) and how many were
// read since the description's own events began.
struct EventChainReading {
    std::vector<const CVeskIniFile*> m_kFiles;
    bool m_bCounting = false;
    int m_iFilesRead = 0;
    bool m_bTold = false;
    VeskString m_kSource;
};

// One state for the whole process, made on first use and shared by every Read.
EventChainReading& ChainReading() {
    static EventChainReading s_kReading;
    return s_kReading;
}

}  // namespace

int EffectParticleEventSystemCount() { return g_iEffectParticleEventSystems; }

void ResetEffectParticleEventSystemCountForTests() { g_iEffectParticleEventSystems = 0; }

// Only the outermost scope starts a reading: it resets the count and the logged flag and keeps the
// source for messages. A nested scope, made while a reading is under way, changes nothing.
CEffectParticleSystemEvent::ChainScope::ChainScope(const VeskString& kSource) {
    EventChainReading& kChain = ChainReading();
    if (kChain.m_bCounting) return;
    m_bStarts = kChain.m_bCounting = true;
    kChain.m_iFilesRead = 0;
    kChain.m_bTold = false;
    kChain.m_kSource = kSource;
}

// Only the scope that started the reading ends it; the file stack is left alone, because Read
// pushes and pops it itself.
CEffectParticleSystemEvent::ChainScope::~ChainScope() {
    if (!m_bStarts) return;
    EventChainReading& kChain = ChainReading();
    kChain.m_bCounting = false;
    // Held no longer than the reading: it is the description's, not the process's.
    kChain.m_kSource = VeskString();
}

CEffectParticleSystemEvent::CEffectParticleSystemEvent() : m_spRootNode(new SgNode) {}

CEffectParticleSystemEvent::~CEffectParticleSystemEvent() = default;

const char* CEffectParticleSystemEvent::EventName(int iEvent) {
    // Any value outside the range from NONE to DESTROY is named NONE.
    return iEvent >= 0 && iEvent <= EVENT_DESTROY ? kParticleEventWords[iEvent] : kParticleEventWords[0];
}

void CEffectParticleSystemEvent::Read(const CVeskIniSection* pkSection, const VeskString& kSource,
                                      CEffectParticleSgCache* pkCache, CVeskGameLevel* pkLevel) {
    // Unknown or missing words become NONE.
    m_iAction = ParticleEventWordIndex(kParticleEventActions, VeskIniSectionGetString(pkSection, "Action", "NONE"));
    m_iEvent = ParticleEventWordIndex(kParticleEventWords, VeskIniSectionGetString(pkSection, "Event", "NONE"));
    const VeskString kFile = VeskIniSectionGetString(pkSection, "IniFile", "");
    // Opened before the file loads, so the first event read for a description starts the count and
    // every file its chains read joins it.
    const ChainScope kChainScope(kSource);
    CVeskIniFile* pkIni = nullptr;
    if (!kFile.IsEmpty())
        pkIni = CVeskIniFileSystem::GetDefault()->LoadFile(CVeskSgApplication::DataPath("INI", kFile.GetText()), false);
    EventChainReading& kChain = ChainReading();
    // A loop means this file is already on the stack of files being read further up the chain.
    const bool bLoops = pkIni && std::find(kChain.m_kFiles.begin(), kChain.m_kFiles.end(), pkIni) != kChain.m_kFiles.end();
    // The limit counts files across the whole reading, not just one chain; a looping file is
    // reported as a loop instead of as past the limit.
    const bool bPastMost = pkIni && !bLoops && kChain.m_iFilesRead >= MOST_CHAINED_FILES;
    const char* pcSection = pkSection ? pkSection->GetName().GetText() : "";
    // Only the first file past the limit is logged; later ones in the same reading are dropped
    // without a message.
    if (bPastMost && !kChain.m_bTold) {
        VeskErrorLog(VeskString::Format("Effect particle system %s: its events read more than %d files through their "
                                        "chains; [%s] IniFile=%s of %s and every event read after it dropped",
                                        kChain.m_kSource.GetText(), MOST_CHAINED_FILES, pcSection, kFile.GetText(),
                                        kSource.GetText())
                         .GetText());
        kChain.m_bTold = true;
    } else if (!kFile.IsEmpty() && (!pkIni || bLoops)) {
        VeskErrorLog(VeskString::Format(bLoops ? "Effect particle system %s: [%s] IniFile=%s leads back to itself, "
                                                 "event dropped"
                                               : "Effect particle system %s: [%s] IniFile=%s not found, event dropped",
                                        kSource.GetText(), pcSection, kFile.GetText())
                         .GetText());
    }
    // A dropped event gets action and event NONE, so neither the CREATE nor the DESTROY word fires
    // it.
    if (!pkIni || bLoops || bPastMost) {
        m_iAction = ACTION_NONE;
        m_iEvent = EVENT_NONE;
        return;
    }
    // Counted before the nested read, so the files read inside it see this one.
    ++kChain.m_iFilesRead;
    m_spIni = pkIni;
    m_spRootNode = new SgNode;
    m_spSettings = new CEffectParticleSystemSettings(pkCache);
    // The file stays on the stack only while its own settings, and the events in them, are read.
    kChain.m_kFiles.push_back(pkIni);
    m_spSettings->Read(m_spRootNode, pkIni, pkLevel);
    kChain.m_kFiles.pop_back();
    VeskString kLaunchSection = VeskIniSectionGetString(pkSection, "LaunchPadSection", "");
    // Without a named section, the pad settings come from DefaultLaunchPad, which is added to the
    // file when it is missing.
    if (kLaunchSection.IsEmpty()) kLaunchSection = "DefaultLaunchPad";
    m_spLaunchSettings = new CEffectParticleLaunchPadSettings;
    m_spLaunchSettings->Read(pkIni->GetOrAddSection(kLaunchSection.GetText()));
}

CEffectParticleSystem* CEffectParticleSystemEvent::GetSystem() const {
    return static_cast<CEffectParticleSystem*>(m_kSystem.Get());
}

void CEffectParticleSystemEvent::SetSystem(CEffectParticleSystem* pkSystem) { m_kSystem = pkSystem; }

CEffectParticleSystem* CEffectParticleSystemEvent::CreateSystem(const VeskString& kSource, CVeskGameLevel* pkLevel) {
    CVeskGameObjectType* pkType = pkLevel ? pkLevel->FindObjectType(CEffectParticleSystemType::TYPE_NAME) : nullptr;
    // Without the type in the level, or without settings from a successful Read, nothing is made
    // and an error is logged.
    if (!pkType || !m_spSettings.Get()) {
        VeskErrorLog(VeskString::Format("Effect particle system %s: no \"%s\" type in the level, event file '%s' "
                                        "starts no particle system",
                                        kSource.GetText(), CEffectParticleSystemType::TYPE_NAME,
                                        m_spIni.Get() ? m_spIni->GetPath().GetText() : "")
                         .GetText());
        return nullptr;
    }
    // The name carries only the event word, for example EVENT PARTICLE SYSTEM DESTROY.
    const VeskString kName = VeskString::Format("EVENT PARTICLE SYSTEM %s", EventName(m_iEvent));
    SgPointer<SgNode> spNode = new SgNode;
    // The seed step uses the event's own file and comes before the instance is made.
    CEffect::AdvanceRandomSeedIfAsked(m_spIni.Get());
    auto* pkSystem = dynamic_cast<CEffectParticleSystem*>(pkType->NewInstance(kName));
    if (!pkSystem) return nullptr;
    // Setup copies the event's settings, so every system made from this event has its own pads.
    pkSystem->Setup(spNode, m_spIni.Get(), pkLevel, m_spSettings.Get());
    pkSystem->Load(spNode, m_spIni.Get());
    pkSystem->SetActive(pkSystem->WantsUpdate());
    // Every tenth system of the run carries the mark bit; the others have it cleared.
    ++g_iEffectParticleEventSystems;
    pkSystem->SetMarkFlag(g_iEffectParticleEventSystems % 10 == 0);
    // The level takes the system, and the event keeps it as the target for Fire.
    pkLevel->AddObject(pkSystem);
    m_kSystem = pkSystem;
    return pkSystem;
}

void CEffectParticleSystemEvent::Fire(CEffectParticleSystem*, CEffectParticle* pkParticle) {
    // The firing system argument is ignored; pads go to the system stored by SetSystem or
    // CreateSystem.
    CEffectParticleSystem* pkSystem = GetSystem();
    if (!pkSystem || !pkParticle || !pkSystem->GetSettings()) return;
    CEffectParticleLaunchPad* pkPad = nullptr;
    // CREATE makes a CEffectParticleLaunchPadPoint and ATTACH makes a
    // CEffectParticleLaunchPadParticle from the particle; any other action adds nothing.
    if (m_iAction == ACTION_CREATE)
        pkPad = new CEffectParticleLaunchPadPoint(m_spLaunchSettings.Get(), pkParticle);
    else if (m_iAction == ACTION_ATTACH)
        pkPad = new CEffectParticleLaunchPadParticle(m_spLaunchSettings.Get(), pkParticle);
    if (!pkPad) return;
    // The pad is marked removable before it joins the target's settings.
    pkPad->m_bRemovable = true;
    pkSystem->GetSettings()->AddPad(pkPad);
}
