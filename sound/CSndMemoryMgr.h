#pragma once
// The sound memory: keeps every sound file played as a sample once, shared by all sources of all
// types that name it, and holds their total size under a byte budget. A file that does not fit
// takes memory back from files of lower priority (even while they play) or from idle files of
// equal priority, largest first. The base keeps the bookkeeping and the eviction rule;
// CSndMemoryMgrPC supplies the files' bytes. Free memory is one merged block after any give-back.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CSndMemoryBlockPC;
class CSndMemoryEntry;
class CSndSource;
class CSndType;

class CSndMemoryMgr : public CVeskObjectVirtualNoCopy {
public:
    CSndMemoryMgr() = default;
    ~CSndMemoryMgr() override;

    // The entry of the type's file; rbOk false and null when it cannot be placed. The base has no
    // files.
    virtual CSndMemoryEntry* Load(CSndType* pkType, bool& rbOk);
    // Gives up the file's bytes (not its memory in the budget: RemoveEntry does that).
    virtual void Unload(CSndType* pkType, CSndMemoryEntry* pkEntry);
    // Makes the free blocks one; the base leaves them as they are.
    virtual void MergeFree(CVeskArray<CSndMemoryBlockPC*>& rkFree);
    virtual bool CheckBlock(CSndMemoryBlockPC* pkFree, CSndMemoryBlockPC* pkNew, uint32_t uiSize);
    // A source lets go of the entry. With bUnload the last user's going unloads the file and gives
    // its memory back; without, the file stays loaded with no users.
    virtual void Release(CSndSource* pkSource, CSndType* pkType, CSndMemoryEntry* pkEntry, bool bUnload);
    // The budget in bytes, a negative one taking GetDefaultBudget; free memory is one block of it.
    virtual bool Initialize(int iBudget);
    // Forgets every free block, entry and chunk (the engine's StopAll).
    virtual void DestroyAll();
    virtual CSndMemoryBlockPC* CreateBlock(uint32_t uiSize);
    virtual void PrepareBlock(CSndMemoryBlockPC*) {}
    virtual int GetDefaultBudget() const { return 0; }

    // The entry of the type's file, the source (when given) made one of its users; the file is
    // loaded when no entry has it, which may evict others. rbOk false and null when it cannot be.
    CSndMemoryEntry* AcquireEntry(CSndSource* pkSource, CSndType* pkType, bool& rbOk);
    // By the hash of the path, then the path itself.
    CSndMemoryEntry* FindEntry(const VeskString& kPath) const;
    int FindEntryIndex(const VeskString& kPath) const;
    // Gives the entry's chunks back and deletes it (callers unload it first).
    void RemoveEntry(int iIndex);

    int GetBudget() const { return m_iBudget; }
    int GetEntryCount() const { return m_kEntries.GetCount(); }
    CSndMemoryEntry* GetEntry(int iIndex) const;
    const CVeskArray<CSndMemoryBlockPC*>& GetFreeBlocks() const { return m_kFree; }
    // The bytes of all free blocks.
    uint64_t GetFreeBytes() const;

protected:
    // An entry of uiChunks chunks of uiSize bytes each, appended to the entries; null when a chunk
    // cannot be had (every chunk had is given back).
    CSndMemoryEntry* Allocate(uint32_t uiSize, int iChunks, CSndType* pkType);
    // A new entry of the type without chunks, appended to the entries.
    CSndMemoryEntry* AddEntry(CSndType* pkType);
    CVeskArray<CSndMemoryEntry*>& Entries() { return m_kEntries; }

private:
    bool TakeFromFree(int iFree, CSndMemoryBlockPC* pkNew, uint32_t uiSize);
    // Releases the users of candidate files until a free block of uiSize bytes exists, and takes
    // the new block from the largest one.
    bool Evict(CSndMemoryBlockPC* pkNew, uint32_t uiSize, CSndType* pkType);
    // A free block of the chunk's size joins the free pool; the chunk is deleted.
    void ReturnChunk(CSndMemoryBlockPC* pkChunk);
    // The index of the free block with the most bytes (the first of equal ones), -1 when none.
    int FindLargestFree() const;
    void DeleteFreeBlocks();

    CVeskArray<CSndMemoryEntry*> m_kEntries;
    CVeskArray<CSndMemoryBlockPC*> m_kFree;
    int m_iBudget = 0;
};
