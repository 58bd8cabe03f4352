#include "sound/CSndMemoryMgrPC.h"

#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/miles/Miles.h"
#include "sound/CSndMemoryBlockPC.h"
#include "sound/CSndMemoryEntry.h"
#include "sound/CSndType.h"

CSndMemoryMgrPC::~CSndMemoryMgrPC() { DestroyAll(); }

CSndMemoryEntry* CSndMemoryMgrPC::Load(CSndType* pkType, bool& rbOk) {
    rbOk = false;
    if (!pkType) return nullptr;
    if (pkType->GetPlaybackType() == CSndType::PLAYBACK_STREAMED) {
        rbOk = true;
        return AddEntry(pkType);
    }
    // A missing file has no size; placing it would count nothing as loaded.
    const uint32_t uiSize = pkType->GetFileSize();
    if (uiSize == 0) return nullptr;
    CSndMemoryEntry* pkEntry = Allocate(uiSize, 1, pkType);
    if (!pkEntry) return nullptr;
    void* pData = VeskMem::Alloc(uiSize);
    // A file cut or gone since its size was taken reads short: its memory goes back.
    if (!pData || !AIL_file_read(pkType->GetFileName().GetText(), pData, uiSize)) {
        if (pData) VeskMem::Free(pData, uiSize);
        RemoveEntry(Entries().Find(pkEntry));
        return nullptr;
    }
    pkEntry->m_kChunks[0]->m_pData = pData;
    rbOk = true;
    return pkEntry;
}

void CSndMemoryMgrPC::Unload(CSndType*, CSndMemoryEntry* pkEntry) {
    if (!pkEntry) return;
    // Streamed entries have no chunks, so every chunk holds a sample file's bytes.
    for (int i = 0; i < pkEntry->m_kChunks.GetCount(); ++i) {
        CSndMemoryBlockPC* pkChunk = pkEntry->m_kChunks[i];
        if (pkChunk->m_pData) VeskMem::Free(pkChunk->m_pData, pkChunk->m_uiSize);
        pkChunk->m_pData = nullptr;
    }
}

void CSndMemoryMgrPC::MergeFree(CVeskArray<CSndMemoryBlockPC*>& rkFree) {
    if (rkFree.GetCount() < 2) return;
    uint32_t uiTotal = 0;
    for (int i = 0; i < rkFree.GetCount(); ++i) {
        uiTotal += rkFree[i]->m_uiSize;
        delete rkFree[i];
    }
    rkFree.Clear(false);
    rkFree.Add(CreateBlock(uiTotal));
}
