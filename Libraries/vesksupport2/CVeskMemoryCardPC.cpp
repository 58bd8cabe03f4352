/*
 * Implements the disk save device. A save game is a growable in-memory byte buffer capped at
 * 65,535 bytes, and Save and Load move it to and from a file laid out as a 4-byte length followed
 * by the bytes. A save game is filled with Write and saved whole. A loaded one is refilled through
 * that same Write and then read in order with Read. Device calls record a failure code for the
 * caller, and the housekeeping queries give fixed answers.
 */
#include "Libraries/vesksupport2/CVeskMemoryCardPC.h"

#include <climits>
#include <cstring>

#include "Libraries/vesksupport2/CVeskByteReader.h"
#include "Libraries/vesksupport2/VeskFileDefaultPrefix.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "platform/win32/Win32File.h"

namespace {

// Longest path opened, its prefix included (as for the engine's files).
constexpr size_t kPathSize = 512;
constexpr size_t kRealPathSize = 4096;

// The file's real disk path, when a plain folder holds it.
bool RealPath(const char* pcPath, char* pcReal) {
    // False when the data path does not resolve to a file in a plain folder; callers then skip the
    // disk call.
    return VeskFileGetRealPath(pcPath, pcReal, static_cast<int>(kRealPathSize));
}

// Gives an earlier copy its write permission back so that it can be replaced.
void ClearReadOnly(const char* pcPath) {
    char acReal[kRealPathSize];
    // When no real path is found, nothing is changed and the save goes ahead.
    if (RealPath(pcPath, acReal)) SetFileAttributesA(acReal, FILE_ATTRIBUTE_NORMAL);
}

bool WriteAll(int iHandle, const void* pvBytes, int iCount) {
    // A zero count is treated as success without a call. Otherwise one write must take every byte,
    // and a short write counts as failure.
    return iCount == 0 || VeskFileWrite(iHandle, pvBytes, iCount) == iCount;
}

bool ReadAll(int iHandle, void* pvBytes, int iCount) {
    auto* puc = static_cast<unsigned char*>(pvBytes);
    int iDone = 0;
    while (iDone < iCount) {
        const int iGot = VeskFileRead(iHandle, puc + iDone, iCount - iDone);
        // Reads may return fewer bytes than asked, so the loop keeps going. A zero or negative
        // result, such as end of file before the count is reached, fails the whole read.
        if (iGot <= 0) return false;
        iDone += iGot;
    }
    return true;
}

}  // namespace

CVeskMemoryCardPC::CSaveGamePC::CSaveGamePC(CVeskMemoryCardPC* pkCard) : m_pkCard(pkCard) {}

CVeskMemoryCardPC::CSaveGamePC::~CSaveGamePC() { VeskMem::Free(m_pucData, m_uiAllocated); }

bool CVeskMemoryCardPC::CSaveGamePC::Reserve(int iBytes) {
    if (iBytes <= m_usCapacity) return true;
    // Doubling, as a byte-by-byte growth would, up to the limit.
    int iCapacity = m_usCapacity;
    while (iCapacity < iBytes) iCapacity += iCapacity > 0 ? iCapacity : 1;
    // The cap keeps the capacity inside the 16-bit fields. Write has already refused any total
    // above kMaxBytes, so the capped size still covers the request.
    if (iCapacity > kMaxBytes) iCapacity = kMaxBytes;
    size_t uiGranted = 0;
    auto* puc = static_cast<unsigned char*>(VeskMem::AllocWithSize(static_cast<size_t>(iCapacity), &uiGranted));
    if (!puc) return false;
    if (uiGranted < static_cast<size_t>(iCapacity)) uiGranted = static_cast<size_t>(iCapacity);
    // Only the used bytes are carried over to the new buffer. The old buffer is freed with the
    // size it was granted.
    if (m_usLength > 0) memcpy(puc, m_pucData, m_usLength);
    VeskMem::Free(m_pucData, m_uiAllocated);
    m_pucData = puc;
    m_uiAllocated = uiGranted;
    // The allocator may grant more than asked. The extra is usable, but the recorded capacity
    // never goes above kMaxBytes, so it fits in 16 bits.
    m_usCapacity = static_cast<uint16_t>(uiGranted < size_t(kMaxBytes) ? uiGranted : size_t(kMaxBytes));
    return true;
}

bool CVeskMemoryCardPC::CSaveGamePC::Write(const void* pvBytes, int iCount) {
    if (iCount < 0 || (iCount > 0 && !pvBytes)) return false;
    if (iCount == 0) return true;
    // Bytes beyond the limit would not survive a save; the write fails whole instead.
    if (iCount > kMaxBytes - m_usLength || !Reserve(m_usLength + iCount)) {
        SetLostWrites();
        return false;
    }
    memcpy(m_pucData + m_usLength, pvBytes, static_cast<size_t>(iCount));
    m_usLength = static_cast<uint16_t>(m_usLength + iCount);
    return true;
}

bool CVeskMemoryCardPC::CSaveGamePC::Read(void* pvBytes, int iCount) {
    // A read past the bytes not yet read fails without moving the read position. With 100 bytes
    // held and position 96, a 5-byte read fails while a 4-byte one succeeds.
    if (iCount < 0 || iCount > m_usLength - m_iReadPosition || (iCount > 0 && !pvBytes)) return false;
    if (iCount > 0) memcpy(pvBytes, m_pucData + m_iReadPosition, static_cast<size_t>(iCount));
    m_iReadPosition += iCount;
    return true;
}

CVeskMemoryCardPC::~CVeskMemoryCardPC() = default;

CVeskSaveGame* CVeskMemoryCardPC::CreateSaveGame() { return new CSaveGamePC(this); }

bool CVeskMemoryCardPC::GetSaveSize(CVeskSaveGame* pkSaveGame, int& iSize) {
    // A null save game reports size 0 and still counts as answered.
    iSize = pkSaveGame ? pkSaveGame->GetSize() : 0;
    return true;
}

bool CVeskMemoryCardPC::Save(CVeskSaveGame* pkSaveGame, const char* pcName) {
    char acPath[kPathSize];
    const int iSize = pkSaveGame ? pkSaveGame->GetSize() : -1;
    // Only a save game holding everything written into it, within the limit that loading keeps
    // to, is saved.
    if (!pkSaveGame || pkSaveGame->HasLostWrites() || iSize < 0 || iSize > CSaveGamePC::kMaxBytes ||
        (iSize > 0 && !pkSaveGame->GetData()) || !VeskFileWithDefaultPrefix(pcName, acPath, sizeof acPath)) {
        SetLastError(ERROR_SAVE_FAILED);
        return false;
    }
    ClearReadOnly(acPath);
    // Open type 3 writes a new file that replaces the old one only on a successful close.
    const int iHandle = VeskFileOpen(acPath, 3, -1);
    if (iHandle < 0) {
        SetLastError(ERROR_SAVE_FAILED);
        return false;
    }
    const uint32_t u = static_cast<uint32_t>(iSize);
    // The length is stored least significant byte first. For example, 300 is written as 2C 01 00
    // 00.
    const unsigned char aucLength[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                        static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    bool bOk = WriteAll(iHandle, aucLength, 4) && WriteAll(iHandle, pkSaveGame->GetData(), iSize);
    // The close sits on the left of the && so that it runs even after a failed write. A failed
    // close also fails the save.
    bOk = VeskFileClose(iHandle) == 0 && bOk;
    if (!bOk) SetLastError(ERROR_SAVE_FAILED);
    return bOk;
}

CVeskSaveGame* CVeskMemoryCardPC::Load(const char* pcName) {
    char acPath[kPathSize];
    // A name that cannot take the prefix is handled like a missing file and gets
    // ERROR_LOAD_FAILED.
    const int iHandle = VeskFileWithDefaultPrefix(pcName, acPath, sizeof acPath) ? VeskFileOpen(acPath, 0, -1) : -1;
    if (iHandle < 0) {
        SetLastError(ERROR_LOAD_FAILED);
        return nullptr;
    }
    CSaveGamePC* pkSaveGame = nullptr;
    unsigned char aucLength[4];
    if (ReadAll(iHandle, aucLength, 4)) {
        const uint32_t uiLength = CVeskByteReader(aucLength, sizeof aucLength).ReadU32();
        const int iFileSize = VeskFileGetSize(iHandle);
        // The length must be one a save game can hold and must account for the whole file.
        if (uiLength <= uint32_t(CSaveGamePC::kMaxBytes) && iFileSize >= 4 &&
            static_cast<uint32_t>(iFileSize) - 4 == uiLength) {
            const int iLength = static_cast<int>(uiLength);
            pkSaveGame = new CSaveGamePC(this);
            // An empty save needs no buffer. Its save game is made with length 0 and Write accepts
            // the zero count.
            unsigned char* puc = iLength > 0 ? static_cast<unsigned char*>(VeskMem::Alloc(uiLength)) : nullptr;
            const bool bRead = pkSaveGame && (iLength == 0 || (puc && ReadAll(iHandle, puc, iLength)));
            // The bytes go in through Write, which copies them, so the temporary buffer is freed
            // either way below. A failed read or copy discards the half-made save game.
            if (!bRead || !pkSaveGame->Write(puc, iLength)) {
                delete pkSaveGame;
                pkSaveGame = nullptr;
            }
            VeskMem::Free(puc, uiLength);
        }
    }
    VeskFileClose(iHandle);
    if (!pkSaveGame) SetLastError(ERROR_DAMAGED);
    return pkSaveGame;
}

bool CVeskMemoryCardPC::Delete(const char* pcName) {
    char acPath[kPathSize];
    char acReal[kRealPathSize];
    // Fails without setting an error code when the name cannot take the prefix or the file is not
    // in a plain folder.
    if (!VeskFileWithDefaultPrefix(pcName, acPath, sizeof acPath) || !RealPath(acPath, acReal)) return false;
    // The read-only attribute is cleared first so that the delete is not refused for it.
    SetFileAttributesA(acReal, FILE_ATTRIBUTE_NORMAL);
    return DeleteFileA(acReal);
}

bool CVeskMemoryCardPC::IsPresent() {
    // Queries like this one only answer, and they reset the recorded failure to ERROR_NONE.
    SetLastError(ERROR_NONE);
    return true;
}

int CVeskMemoryCardPC::GetFreeSpace() {
    SetLastError(ERROR_NONE);
    return INT_MAX;
}

bool CVeskMemoryCardPC::IsFormatted() {
    SetLastError(ERROR_NONE);
    return true;
}

bool CVeskMemoryCardPC::Format() {
    // A disk cannot be formatted: the error code is cleared but the answer is failure.
    SetLastError(ERROR_NONE);
    return false;
}

bool CVeskMemoryCardPC::IsFull() {
    SetLastError(ERROR_NONE);
    return false;
}

bool CVeskMemoryCardPC::HasChanged() {
    SetLastError(ERROR_NONE);
    return false;
}
