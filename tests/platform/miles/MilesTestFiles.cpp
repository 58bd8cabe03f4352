/*
 * Serves the layer's file callbacks from an in-memory table. The constructor makes itself the
 * instance the static callbacks reach through s_pkCurrent and registers them; the destructor
 * unregisters them and clears the pointer. Opened files get a handle mapped to a path and a read
 * position, which seeks and reads move and closes erase, so OpenCount is the handles not yet
 * closed.
 */
#include "tests/platform/miles/MilesTestFiles.h"

#include <algorithm>
#include <cstring>

#include "platform/miles/Miles.h"

MilesTestFiles* MilesTestFiles::s_pkCurrent = nullptr;

MilesTestFiles::MilesTestFiles() : m_uiNextHandle((uintptr_t(1) << 32) + 7) {
    s_pkCurrent = this;
    AIL_set_file_callbacks(OpenFile, CloseFile, SeekFile, ReadFile);
}

MilesTestFiles::~MilesTestFiles() {
    AIL_set_file_callbacks(nullptr, nullptr, nullptr, nullptr);
    s_pkCurrent = nullptr;
}

// Only the bytes are replaced: a failure offset set earlier on the same path stays.
void MilesTestFiles::Put(const std::string& kPath, std::vector<uint8_t> kBytes) {
    m_kFiles[kPath].m_kBytes = std::move(kBytes);
}

void MilesTestFiles::Shrink(const std::string& kPath, uint32_t uiBytes) {
    std::vector<uint8_t>& rkBytes = m_kFiles[kPath].m_kBytes;
    rkBytes.resize(std::min<size_t>(rkBytes.size(), uiBytes));
}

void MilesTestFiles::FailReadsFrom(const std::string& kPath, uint32_t uiOffset) {
    m_kFiles[kPath].m_uiFailFrom = uiOffset;
}

size_t MilesTestFiles::OpenCount() const { return m_kOpen.size(); }

MilesTestFiles::Open* MilesTestFiles::FindOpen(uintptr_t uiHandle) {
    auto kAt = m_kOpen.find(uiHandle);
    return kAt == m_kOpen.end() ? nullptr : &kAt->second;
}

uint32_t MilesTestFiles::OpenFile(const char* szName, uintptr_t* puiHandle) {
    *puiHandle = 0;
    if (s_pkCurrent && s_pkCurrent->m_kFiles.count(szName)) {
        *puiHandle = s_pkCurrent->m_uiNextHandle++;
        // A missing name makes no entry, so seeks and reads on its handle 0 find nothing and fail.
        s_pkCurrent->m_kOpen[*puiHandle] = Open{szName, 0};
    }
    return 1;
}

void MilesTestFiles::CloseFile(uintptr_t uiHandle) {
    if (s_pkCurrent) s_pkCurrent->m_kOpen.erase(uiHandle);
}

int32_t MilesTestFiles::SeekFile(uintptr_t uiHandle, int32_t iOffset, uint32_t uiOrigin) {
    Open* pkOpen = s_pkCurrent ? s_pkCurrent->FindOpen(uiHandle) : nullptr;
    if (!pkOpen || uiOrigin > 2) return -1;
    const int64_t lSize = int64_t(s_pkCurrent->m_kFiles[pkOpen->m_kPath].m_kBytes.size());
    // Origins 0, 1 and 2 count from the start, the position and the end: in a 100-byte file,
    // origin 2 with offset -10 lands at 90.
    const int64_t lBase = uiOrigin == 0 ? 0 : uiOrigin == 1 ? int64_t(pkOpen->m_ulPosition) : lSize;
    const int64_t lTarget = lBase + iOffset;
    if (lTarget < 0 || lTarget > lSize) return -1;
    pkOpen->m_ulPosition = uint64_t(lTarget);
    return int32_t(lTarget);
}

uint32_t MilesTestFiles::ReadFile(uintptr_t uiHandle, void* pBuffer, uint32_t uiBytes) {
    Open* pkOpen = s_pkCurrent ? s_pkCurrent->FindOpen(uiHandle) : nullptr;
    if (!pkOpen) return 0;
    const File& rkFile = s_pkCurrent->m_kFiles[pkOpen->m_kPath];
    // The readable end is the sooner of the file's end and the failure offset: failing at 5000, a
    // 200-byte read at 4900 gives 100 bytes, then 0.
    const uint64_t ulEnd = std::min<uint64_t>(rkFile.m_kBytes.size(), rkFile.m_uiFailFrom);
    if (pkOpen->m_ulPosition >= ulEnd) return 0;
    const uint32_t uiRead = uint32_t(std::min<uint64_t>(uiBytes, ulEnd - pkOpen->m_ulPosition));
    memcpy(pBuffer, rkFile.m_kBytes.data() + pkOpen->m_ulPosition, uiRead);
    pkOpen->m_ulPosition += uiRead;
    return uiRead;
}
