/*
 * Opens one file through the registered file functions and answers seeks, reads and sizes for it.
 * Open copies all four functions into the object, so a file keeps working, and closes through the
 * same function, after the registration changes. Size moves to the end and back to the start.
 * SizeOf and ReadWhole each open a temporary file that the destructor closes on every return path.
 */
#include "platform/miles/MilesFile.h"

#include <climits>

#include "platform/miles/MilesState.h"

bool MilesFile::Open(const char* szPath) {
    // Any file this object already holds is closed first, so an Open that fails leaves the object
    // closed, not holding the old file.
    Close();
    const MilesState& rkState = MilesState::Get();
    // All four functions are required, not only open: a file that opened but could not be closed,
    // sought or read would be held with no way to finish it.
    if (!szPath || !rkState.m_pfnFileOpen || !rkState.m_pfnFileClose || !rkState.m_pfnFileSeek ||
        !rkState.m_pfnFileRead) {
        return false;
    }
    uintptr_t uiHandle = 0;
    if (!rkState.m_pfnFileOpen(szPath, &uiHandle)) return false;
    m_uiHandle = uiHandle;
    m_pfnClose = rkState.m_pfnFileClose;
    m_pfnSeek = rkState.m_pfnFileSeek;
    m_pfnRead = rkState.m_pfnFileRead;
    return true;
}

void MilesFile::Close() {
    if (!m_pfnClose) return;
    m_pfnClose(m_uiHandle);
    m_uiHandle = 0;
    m_pfnClose = nullptr;
    m_pfnSeek = nullptr;
    m_pfnRead = nullptr;
}

int64_t MilesFile::Seek(int64_t lOffset, uint32_t uiOrigin) {
    // The file functions take 32-bit offsets: the files the layer reads are WAV files, whose
    // sizes are 32-bit too.
    if (!IsOpen() || lOffset < INT32_MIN || lOffset > INT32_MAX) return -1;
    // The range check above makes this cast exact: 5000000000 is refused with -1 instead of
    // wrapping to a different offset.
    return m_pfnSeek(m_uiHandle, static_cast<int32_t>(lOffset), uiOrigin);
}

uint32_t MilesFile::Read(void* pBuffer, uint32_t uiBytes) {
    if (!IsOpen() || !pBuffer || uiBytes == 0) return 0;
    const uint32_t uiRead = m_pfnRead(m_uiHandle, pBuffer, uiBytes);
    // A function that claims 200 bytes for a 100-byte request has written past what the caller
    // asked for, so its count cannot be trusted and the read counts as failed.
    return uiRead <= uiBytes ? uiRead : 0;
}

int64_t MilesFile::Size() {
    // The first seek's answer is the length; the second must land back at position 0, or the size
    // is refused, so a successful Size leaves the next read at the first byte.
    const int64_t lSize = Seek(0, 2);
    if (lSize < 0 || Seek(0, 0) != 0) return -1;
    return lSize;
}

uint32_t MilesFile::SizeOf(const char* szPath) {
    MilesFile kFile;
    if (!kFile.Open(szPath)) return 0;
    const int64_t lSize = kFile.Size();
    // Zero stands for every failure as well as for an empty file; a length above INT32_MAX is
    // refused rather than truncated.
    return lSize > 0 && lSize <= INT32_MAX ? static_cast<uint32_t>(lSize) : 0;
}

MilesFile::ReadResult MilesFile::ReadWhole(const char* szPath, void* pBuffer, uint32_t uiBufferBytes,
                                           uint32_t* puiRead) {
    if (puiRead) *puiRead = 0;
    MilesFile kFile;
    if (!kFile.Open(szPath)) return READ_NO_FILE;
    const int64_t lSize = kFile.Size();
    if (lSize < 0) return READ_NO_FILE;
    // The size must match the buffer exactly: a 100-byte file read into a 120-byte buffer is
    // READ_OTHER_SIZE, and nothing is read.
    if (lSize != int64_t(uiBufferBytes)) return READ_OTHER_SIZE;
    uint8_t* pucBuffer = static_cast<uint8_t*>(pBuffer);
    uint32_t uiDone = 0;
    // A file function may hand out a file in parts; a read that gives nothing ends it.
    while (uiDone < uiBufferBytes) {
        const uint32_t uiRead = kFile.Read(pucBuffer + uiDone, uiBufferBytes - uiDone);
        if (uiRead == 0) break;
        uiDone += uiRead;
    }
    if (puiRead) *puiRead = uiDone;
    // The count is reported even on READ_SHORT, so the caller can see how far the file got.
    return uiDone == uiBufferBytes ? READ_OK : READ_SHORT;
}
