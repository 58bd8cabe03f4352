/*
 * Keeps one sound file's chunks and the sources using it; the entry deletes its chunk records when
 * destroyed, while users are only listed, never deleted.
 */
#include "sound/CSndMemoryEntry.h"

#include "sound/CSndMemoryBlockPC.h"

CSndMemoryEntry::CSndMemoryEntry(int iPriority, const VeskString& kPath, uint32_t uiHash)
    : m_iPriority(iPriority), m_kPath(kPath), m_uiHash(uiHash) {}

CSndMemoryEntry::~CSndMemoryEntry() {
    for (int i = 0; i < m_kChunks.GetCount(); ++i) delete m_kChunks[i];
    m_kChunks.Clear(true);
    m_kUsers.Clear(true);
}

void CSndMemoryEntry::AddUser(CSndSource* pkSource) {
    // A null source is never listed, and the Find check keeps a source from being listed twice.
    if (pkSource && m_kUsers.Find(pkSource) < 0) m_kUsers.Add(pkSource);
}

void CSndMemoryEntry::RemoveUser(CSndSource* pkSource) { m_kUsers.Remove(pkSource); }

uint64_t CSndMemoryEntry::GetTotalBytes() const {
    uint64_t ulBytes = 0;
    for (int i = 0; i < m_kChunks.GetCount(); ++i) ulBytes += m_kChunks[i]->m_uiSize;
    return ulBytes;
}
