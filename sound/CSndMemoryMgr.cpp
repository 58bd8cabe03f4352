#include "sound/CSndMemoryMgr.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "sound/CSndMemoryBlockPC.h"
#include "sound/CSndMemoryEntry.h"
#include "sound/CSndSource.h"
#include "sound/CSndType.h"

CSndMemoryMgr::~CSndMemoryMgr() { DestroyAll(); }

CSndMemoryEntry* CSndMemoryMgr::Load(CSndType*, bool& rbOk) {
    rbOk = false;
    return nullptr;
}

void CSndMemoryMgr::Unload(CSndType*, CSndMemoryEntry*) {}

void CSndMemoryMgr::MergeFree(CVeskArray<CSndMemoryBlockPC*>&) {}

bool CSndMemoryMgr::CheckBlock(CSndMemoryBlockPC*, CSndMemoryBlockPC*, uint32_t) { return true; }

CSndMemoryBlockPC* CSndMemoryMgr::CreateBlock(uint32_t uiSize) { return new CSndMemoryBlockPC(uiSize); }

void CSndMemoryMgr::DeleteFreeBlocks() {
    for (int i = 0; i < m_kFree.GetCount(); ++i) delete m_kFree[i];
    m_kFree.Clear(true);
}

bool CSndMemoryMgr::Initialize(int iBudget) {
    m_iBudget = iBudget < 0 ? GetDefaultBudget() : iBudget;
    // A second start-up with files still loaded keeps their bytes counted against the budget.
    uint64_t ulHeld = 0;
    for (int i = 0; i < m_kEntries.GetCount(); ++i) ulHeld += m_kEntries[i]->GetTotalBytes();
    DeleteFreeBlocks();
    const uint64_t ulBudget = static_cast<uint64_t>(m_iBudget < 0 ? 0 : m_iBudget);
    m_kFree.Add(CreateBlock(static_cast<uint32_t>(ulBudget > ulHeld ? ulBudget - ulHeld : 0)));
    PrepareBlock(m_kFree[0]);
    return true;
}

void CSndMemoryMgr::DestroyAll() {
    DeleteFreeBlocks();
    for (int i = 0; i < m_kEntries.GetCount(); ++i) {
        // The files' bytes go too: nothing refers to them once the entries are gone.
        Unload(nullptr, m_kEntries[i]);
        delete m_kEntries[i];
    }
    m_kEntries.Clear(true);
}

CSndMemoryEntry* CSndMemoryMgr::GetEntry(int iIndex) const {
    return iIndex >= 0 && iIndex < m_kEntries.GetCount() ? m_kEntries[iIndex] : nullptr;
}

uint64_t CSndMemoryMgr::GetFreeBytes() const {
    uint64_t ulBytes = 0;
    for (int i = 0; i < m_kFree.GetCount(); ++i) ulBytes += m_kFree[i]->m_uiSize;
    return ulBytes;
}

int CSndMemoryMgr::FindEntryIndex(const VeskString& kPath) const {
    // Paths that share a hash (every path shorter than four characters, and true collisions) are
    // told apart by the path.
    const uint32_t uiHash = NameHashCrc32(kPath.GetText());
    for (int i = 0; i < m_kEntries.GetCount(); ++i) {
        const CSndMemoryEntry* pkEntry = m_kEntries[i];
        if (pkEntry->m_uiHash == uiHash && std::strcmp(pkEntry->m_kPath.GetText(), kPath.GetText()) == 0) return i;
    }
    return -1;
}

CSndMemoryEntry* CSndMemoryMgr::FindEntry(const VeskString& kPath) const { return GetEntry(FindEntryIndex(kPath)); }

CSndMemoryEntry* CSndMemoryMgr::AcquireEntry(CSndSource* pkSource, CSndType* pkType, bool& rbOk) {
    rbOk = false;
    if (!pkType) return nullptr;
    if (CSndMemoryEntry* pkEntry = FindEntry(pkType->GetFileName())) {
        pkEntry->AddUser(pkSource);
        rbOk = true;
        return pkEntry;
    }
    CSndMemoryEntry* pkEntry = Load(pkType, rbOk);
    if (!pkEntry) rbOk = false;
    if (pkEntry && rbOk) pkEntry->AddUser(pkSource);
    return pkEntry;
}

CSndMemoryEntry* CSndMemoryMgr::AddEntry(CSndType* pkType) {
    CSndMemoryEntry* pkEntry =
        new CSndMemoryEntry(pkType->GetPriority(), pkType->GetFileName(), NameHashCrc32(pkType->GetFileName().GetText()));
    m_kEntries.Add(pkEntry);
    return pkEntry;
}

CSndMemoryEntry* CSndMemoryMgr::Allocate(uint32_t uiSize, int iChunks, CSndType* pkType) {
    CVeskArray<CSndMemoryBlockPC*> kChunks;
    bool bFailed = false;
    for (int c = 0; c < iChunks && !bFailed; ++c) {
        // A file larger than the whole budget never loads.
        if (static_cast<int64_t>(m_iBudget) < static_cast<int64_t>(uiSize)) {
            bFailed = true;
            break;
        }
        CSndMemoryBlockPC* pkNew = CreateBlock(uiSize);
        int iFit = -1;
        for (int i = 0; i < m_kFree.GetCount(); ++i) {
            if (m_kFree[i]->m_uiSize >= uiSize) {
                iFit = i;
                break;
            }
        }
        const bool bHad = iFit >= 0 ? TakeFromFree(iFit, pkNew, uiSize) : Evict(pkNew, uiSize, pkType);
        if (bHad) {
            kChunks.Add(pkNew);
        } else {
            delete pkNew;
            bFailed = true;
        }
    }
    if (bFailed) {
        for (int i = 0; i < kChunks.GetCount(); ++i) ReturnChunk(kChunks[i]);
        return nullptr;
    }
    CSndMemoryEntry* pkEntry = AddEntry(pkType);
    pkEntry->m_kChunks.Append(kChunks.GetData(), kChunks.GetCount());
    return pkEntry;
}

bool CSndMemoryMgr::TakeFromFree(int iFree, CSndMemoryBlockPC* pkNew, uint32_t uiSize) {
    CSndMemoryBlockPC* pkFree = m_kFree[iFree];
    if (!CheckBlock(pkFree, pkNew, uiSize)) return false;
    pkNew->m_uiSize = uiSize;
    if (pkFree->m_uiSize == uiSize) {
        delete pkFree;
        m_kFree.RemoveAt(iFree);
    } else {
        pkFree->m_uiSize -= uiSize;
    }
    return true;
}

int CSndMemoryMgr::FindLargestFree() const {
    int iLargest = -1;
    for (int i = 0; i < m_kFree.GetCount(); ++i) {
        if (iLargest < 0 || m_kFree[i]->m_uiSize > m_kFree[iLargest]->m_uiSize) iLargest = i;
    }
    return iLargest;
}

bool CSndMemoryMgr::Evict(CSndMemoryBlockPC* pkNew, uint32_t uiSize, CSndType* pkType) {
    // Priorities compare as unsigned numbers: the default priority -1 ranks above every other.
    const uint32_t uiPriority = static_cast<uint32_t>(pkType->GetPriority());
    struct Candidate {
        int32_t iKey;
        CSndMemoryEntry* pkEntry;
    };
    std::vector<Candidate> kCandidates;
    for (int i = 0; i < m_kEntries.GetCount(); ++i) {
        CSndMemoryEntry* pkEntry = m_kEntries[i];
        pkEntry->m_bPlaying = false;
        for (int u = 0; u < pkEntry->m_kUsers.GetCount() && !pkEntry->m_bPlaying; ++u) {
            pkEntry->m_bPlaying = pkEntry->m_kUsers[u]->IsPlaying();
        }
        const uint32_t uiEntryPriority = static_cast<uint32_t>(pkEntry->m_iPriority);
        const bool bCandidate = (uiEntryPriority == uiPriority && !pkEntry->m_bPlaying) ||
                                (uiEntryPriority < uiPriority && !pkEntry->m_kChunks.IsEmpty());
        if (!bCandidate) continue;
        // Lower priorities first, idle before playing within one, larger files first within those.
        // The shift drops the priority's high bits. A file of a gibibyte or more counts as the
        // largest there is rather than spilling into the priority bits.
        const uint64_t ulKilobytes = std::min<uint64_t>(pkEntry->GetTotalBytes() / 1024, 1048575);
        const uint32_t uiHigh = (static_cast<uint32_t>(pkEntry->m_bPlaying ? 1 : 0) | (uiEntryPriority * 16u)) << 20;
        const uint32_t uiKey = uiHigh | static_cast<uint32_t>(1048575 - ulKilobytes);
        kCandidates.push_back({static_cast<int32_t>(uiKey), pkEntry});
    }
    std::stable_sort(kCandidates.begin(), kCandidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.iKey < b.iKey; });
    int iLargest = FindLargestFree();
    uint32_t uiLargest = 0;
    for (size_t c = 0; c < kCandidates.size() && uiLargest < uiSize; ++c) {
        CSndMemoryEntry* pkEntry = kCandidates[c].pkEntry;
        // An earlier candidate's release may have taken this one away already.
        if (m_kEntries.Find(pkEntry) < 0) continue;
        // Each release may remove the user from the list, or the entry with the last one.
        CVeskArray<CSndSource*> kUsers;
        kUsers.Append(pkEntry->m_kUsers.GetData(), pkEntry->m_kUsers.GetCount());
        for (int u = 0; u < kUsers.GetCount(); ++u) kUsers[u]->ReleaseData();
        iLargest = FindLargestFree();
        uiLargest = iLargest >= 0 ? m_kFree[iLargest]->m_uiSize : 0;
    }
    if (uiLargest < uiSize || iLargest < 0) return false;
    return TakeFromFree(iLargest, pkNew, uiSize);
}

void CSndMemoryMgr::ReturnChunk(CSndMemoryBlockPC* pkChunk) {
    if (pkChunk->m_uiSize != 0) {
        m_kFree.Add(CreateBlock(pkChunk->m_uiSize));
        MergeFree(m_kFree);
    }
    delete pkChunk;
}

void CSndMemoryMgr::RemoveEntry(int iIndex) {
    CSndMemoryEntry* pkEntry = GetEntry(iIndex);
    if (!pkEntry) return;
    m_kEntries.RemoveAt(iIndex);
    for (int i = 0; i < pkEntry->m_kChunks.GetCount(); ++i) ReturnChunk(pkEntry->m_kChunks[i]);
    pkEntry->m_kChunks.Clear(true);
    delete pkEntry;
}

void CSndMemoryMgr::Release(CSndSource* pkSource, CSndType* pkType, CSndMemoryEntry* pkEntry, bool bUnload) {
    // The entry is found among the live ones by identity: one that eviction or StopAll already
    // took away is not touched.
    const int iIndex = pkEntry ? m_kEntries.Find(pkEntry) : -1;
    if (iIndex < 0) return;
    pkEntry->RemoveUser(pkSource);
    if (!bUnload || !pkEntry->m_kUsers.IsEmpty()) return;
    Unload(pkType, pkEntry);
    RemoveEntry(iIndex);
}
