#include "sound/CSndEngine.h"

#include <algorithm>
#include <cstring>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "sound/CSndGroup.h"
#include "sound/CSndMemoryMgr.h"
#include "sound/CSndSource.h"
#include "sound/CSndSourceDummy.h"
#include "sound/CSndType.h"
#include "sound/CSndVoiceMgrPC.h"

CSndEngine::CSndEngine() = default;

CSndEngine::~CSndEngine() {
    m_kProviderNames.Clear(true);
    ReleaseOneShots();
    m_kListeners.Clear(true);
    // Sources held elsewhere outlive the engine: they must not reach back into it, nor keep the
    // sound library's handles or the sound memory's entries that go with it.
    if (m_bStarted && m_bEnabled) DropSourcePlatforms();
    for (int i = 0; i < m_kSources2D.GetCount(); ++i) m_kSources2D[i]->m_pkEngine = nullptr;
    for (int i = 0; i < m_kSources3D.GetCount(); ++i) m_kSources3D[i]->m_pkEngine = nullptr;
    // So must the types those sources hold.
    for (const CVeskArray<CSndSource*>* pkList : {&m_kSources2D, &m_kSources3D}) {
        for (int i = 0; i < pkList->GetCount(); ++i) {
            if (CSndType* pkType = (*pkList)[i]->GetType()) pkType->SetEngine(nullptr);
        }
    }
    m_kSources2D.Clear(true);
    m_kSources3D.Clear(true);
    m_kActive3D.Clear(true);
    m_kTypes.Clear(true);
    m_kGroups.Clear(true);
    delete m_pkVoiceMgr;
    delete m_pkMemoryMgr;
}

CSndType* CSndEngine::CreateType() { return new CSndType(this); }

bool CSndEngine::Initialize(int iQuality, int iBudget, bool bDisabled) {
    // Listener 0 exists from the first Initialize on; a second one adds no other.
    if (m_kListeners.IsEmpty()) m_kListeners.Add(CSndListener());
    m_iQuality = iQuality;
    m_bEnabled = !bDisabled;
    if (bDisabled) {
        m_bStarted = true;
        return true;
    }
    // Sources will keep pointers to the managers: a second Initialize keeps the ones it has.
    if (!m_pkMemoryMgr) m_pkMemoryMgr = CreateMemoryMgr();
    if (!m_pkMemoryMgr || !m_pkMemoryMgr->Initialize(iBudget)) return false;
    if (!m_pkVoiceMgr) m_pkVoiceMgr = CreateVoiceMgr();
    if (!m_pkVoiceMgr || !m_pkVoiceMgr->Initialize()) return false;
    if (!Startup()) return false;
    m_iProviderIndex = Enumerate3DProviders();
    m_bStarted = m_iProviderIndex != -1;
    return m_bStarted;
}

void CSndEngine::LoadGroups(CVeskIniFile* pkIni) {
    if (!Runs() || !pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection("SndGroups");
    const int iCount = pkSection->GetIntOrAdd("Count", 0);
    // A count beyond the section's entries names groups the file does not have.
    const int iNames = std::min(iCount, pkSection->GetEntryCount());
    for (int i = 0; i < iNames; ++i) {
        m_kGroups.Add(CVeskRCPtr<CSndGroup>(new CSndGroup(VeskIniEntryValue(*pkSection->GetEntry(i)))));
    }
}

void CSndEngine::LoadTypes(CVeskIniFile* pkIni, const char* pcFolder, int iLoadMode) {
    if (!Runs() || !pkIni) return;
    CVeskIniSection* pkGeneral = pkIni->GetOrAddSection("SndTypeGeneral");
    // A list cannot hold more types than it has sections; a damaged count must not make millions.
    const int iCount = std::min(pkGeneral->GetIntOrAdd("NrSndTypes", 0), pkIni->GetSectionCount());
    struct Entry {
        int iIndex;
        VeskString kFileName;
    };
    CVeskArray<Entry> kSorted;
    for (int i = 0; i < iCount; ++i) {
        Entry kEntry{i, VeskString()};
        pkIni->GetString(kEntry.kFileName, VeskString::Format("SndType%d", i).GetText(), "FileName", "");
        // Binary insertion after the equal names already listed: types of one file name keep
        // their file order.
        int iLow = 0;
        int iHigh = kSorted.GetCount();
        while (iLow < iHigh) {
            const int iMid = iLow + (iHigh - iLow) / 2;
            if (StrCmpFlag(kEntry.kFileName.GetText(), kSorted[iMid].kFileName.GetText(), 0) < 0) {
                iHigh = iMid;
            } else {
                iLow = iMid + 1;
            }
        }
        kSorted.InsertAt(iLow, 1, kEntry);
    }
    for (int i = 0; i < kSorted.GetCount(); ++i) {
        CVeskRCPtr<CSndType> spType = CreateType();
        if (!spType.IsValid()) continue;
        spType->SetEngine(this);
        spType->Read(pkIni, VeskString::Format("SndType%d", kSorted[i].iIndex).GetText(), pcFolder, iLoadMode);
        m_kTypes.Add(spType);
        if (spType->GetPreload() && m_pkMemoryMgr && !m_pkMemoryMgr->FindEntry(spType->GetFileName())) {
            bool bOk = false;
            m_pkMemoryMgr->AcquireEntry(nullptr, spType.Get(), bOk);
        }
    }
}

void CSndEngine::UnloadTypes() {
    if (Runs()) m_kTypes.Clear(true);
}

CSndType* CSndEngine::FindType(const VeskString& kName) const {
    VeskString kUpper(kName);
    kUpper.MakeUpper();
    const uint32_t uiHash = NameHashCrc32(kUpper.GetText());
    // Names that share a hash (every name shorter than four characters, and true collisions) are
    // told apart by the name.
    for (int i = 0; i < m_kTypes.GetCount(); ++i) {
        CSndType* pkType = m_kTypes[i].Get();
        if (pkType->GetNameHash() == uiHash && std::strcmp(pkType->GetName().GetText(), kUpper.GetText()) == 0) return pkType;
    }
    return nullptr;
}

CSndGroup* CSndEngine::GetGroup(int iIndex) const {
    return iIndex >= 0 && iIndex < m_kGroups.GetCount() ? m_kGroups[iIndex].Get() : nullptr;
}

CSndGroup* CSndEngine::FindGroup(const VeskString& kName) const {
    for (int i = 0; i < m_kGroups.GetCount(); ++i) {
        if (StrCmpFlag(m_kGroups[i]->m_kName.GetText(), kName.GetText(), 0) == 0) return m_kGroups[i].Get();
    }
    return nullptr;
}

void CSndEngine::ApplyVolumes() {
    for (int i = 0; i < m_kSources2D.GetCount(); ++i) m_kSources2D[i]->ApplyVolume();
    for (int i = 0; i < m_kSources3D.GetCount(); ++i) m_kSources3D[i]->ApplyVolume();
}

void CSndEngine::ApplyPitches() {
    for (int i = 0; i < m_kSources2D.GetCount(); ++i) m_kSources2D[i]->ApplyPitch();
    for (int i = 0; i < m_kSources3D.GetCount(); ++i) m_kSources3D[i]->ApplyPitch();
}

void CSndEngine::SetGroupVolume(const VeskString& kGroup, float fVolume) {
    if (!Runs()) return;
    CSndGroup* pkGroup = FindGroup(kGroup);
    if (!pkGroup) return;
    pkGroup->m_fVolume = fVolume;
    ApplyVolumes();
}

void CSndEngine::SetGroupPitch(const VeskString& kGroup, float fPitch) {
    if (!Runs()) return;
    CSndGroup* pkGroup = FindGroup(kGroup);
    if (!pkGroup) return;
    pkGroup->m_fPitch = fPitch;
    ApplyPitches();
}

float CSndEngine::GetGroupVolume(const VeskString& kGroup) const {
    const CSndGroup* pkGroup = Runs() ? FindGroup(kGroup) : nullptr;
    return pkGroup ? pkGroup->m_fVolume : 1.0f;
}

float CSndEngine::GetGroupPitch(const VeskString& kGroup) const {
    const CSndGroup* pkGroup = Runs() ? FindGroup(kGroup) : nullptr;
    return pkGroup ? pkGroup->m_fPitch : 1.0f;
}

void CSndEngine::SetMasterVolume(float fVolume) {
    if (!Runs()) return;
    m_fMasterVolume = fVolume;
    ApplyVolumes();
}

CSndSource* CSndEngine::CreateSource(const VeskString& kType, bool b3D, CSndListenerId kListener) {
    if (!m_bEnabled) return new CSndSourceDummy(this);
    if (!m_bStarted) return nullptr;
    CSndType* pkType = FindType(kType);
    if (!pkType) return new CSndSourceDummy(this);
    return NewSource(pkType, b3D, kListener);
}

bool CSndEngine::PlayOneShot(const VeskString& kType) {
    if (!Runs()) return true;
    CVeskRCPtr<CSndSource> spSource = CreateSource(kType, false, CSndListenerId(0));
    if (!spSource.IsValid()) return false;
    m_kOneShots.Add(spSource);
    return spSource->Play(false);
}

CSndListenerId CSndEngine::AddListener() {
    if (!Runs()) return CSndListenerId(0);
    m_kListeners.Add(CSndListener());
    return CSndListenerId(m_kListeners.GetCount() - 1);
}

void CSndEngine::SetListener(CSndListenerId kListener, const float afRotation[9], const SgPoint3& kPosition,
                             const SgPoint3& kVelocity) {
    if (!Runs() || !afRotation) return;
    const int iIndex = kListener.GetIndex();
    if (iIndex < 0 || iIndex >= m_kListeners.GetCount()) return;
    CSndListener& rkRecord = m_kListeners[iIndex];
    std::copy(afRotation, afRotation + 9, rkRecord.m_afRotation);
    rkRecord.m_kPosition = kPosition;
    rkRecord.m_kVelocity = kVelocity;
    UpdateListener(kListener);
}

const CSndListener* CSndEngine::GetListenerRecord(CSndListenerId kListener) const {
    const int iIndex = kListener.GetIndex();
    return iIndex >= 0 && iIndex < m_kListeners.GetCount() ? m_kListeners.GetAt(iIndex) : nullptr;
}

void CSndEngine::ReleaseOneShots() {
    // Released one at a time from the end: a source's destructor leaves the source lists.
    while (!m_kOneShots.IsEmpty()) m_kOneShots.RemoveAt(m_kOneShots.GetCount() - 1);
}

void CSndEngine::DropSourcePlatforms() {
    for (const CVeskArray<CSndSource*>* pkList : {&m_kSources2D, &m_kSources3D}) {
        for (int i = 0; i < pkList->GetCount(); ++i) (*pkList)[i]->DropPlatform();
    }
    m_kActive3D.Clear(true);
}

void CSndEngine::StopAll() {
    if (!m_bStarted) return;
    ReleaseOneShots();
    if (m_bEnabled) {
        // The sources' voices and streams go back before the library closes them under them.
        DropSourcePlatforms();
        Shutdown();
        if (m_pkMemoryMgr) m_pkMemoryMgr->DestroyAll();
    }
    m_bStarted = false;
}

void CSndEngine::Update() {
    if (!Runs()) return;
    // A source may leave the active list during its own update, so a copy is walked; one that an
    // earlier source's update took out of the list (or destroyed) is passed over.
    CVeskArray<CSndSource*> kActive;
    kActive.Append(m_kActive3D.GetData(), m_kActive3D.GetCount());
    for (int i = 0; i < kActive.GetCount(); ++i) {
        if (m_kActive3D.Find(kActive[i]) >= 0) kActive[i]->Update3D();
    }
    for (int i = m_kOneShots.GetCount(); i-- > 0;) {
        if (!m_kOneShots[i]->IsPlaying()) m_kOneShots.RemoveAt(i);
    }
    PlatformUpdate();
}

void CSndEngine::AddSource(CSndSource* pkSource) {
    (pkSource->Is3D() ? m_kSources3D : m_kSources2D).Add(pkSource);
}

void CSndEngine::RemoveSource(CSndSource* pkSource) {
    (pkSource->Is3D() ? m_kSources3D : m_kSources2D).Remove(pkSource);
    if (pkSource->Is3D()) m_kActive3D.Remove(pkSource);
}
