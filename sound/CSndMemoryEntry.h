#pragma once
// One sound file in the sound memory, shared by every source of every type that names it: the
// whole file as one chunk for sounds played as samples, no chunk for streamed ones.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CSndMemoryBlockPC;
class CSndSource;

class CSndMemoryEntry : public CVeskObjectNoCopy {
public:
    CSndMemoryEntry(int iPriority, const VeskString& kPath, uint32_t uiHash);
    // Deletes the chunks; their bytes were given back by the sound memory before.
    ~CSndMemoryEntry();

    // Each source at most once.
    void AddUser(CSndSource* pkSource);
    void RemoveUser(CSndSource* pkSource);
    // The bytes of all chunks.
    uint64_t GetTotalBytes() const;

    CVeskArray<CSndMemoryBlockPC*> m_kChunks;
    int m_iPriority;
    VeskString m_kPath;
    // Of the path as stored, not upper-cased.
    uint32_t m_uiHash;
    CVeskArray<CSndSource*> m_kUsers;
    // Some user reported that it plays; recomputed by each eviction.
    bool m_bPlaying = false;
};
