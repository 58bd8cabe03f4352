#include "Libraries/SgSDK/core/SgFile.h"

#include <climits>
#include <cstring>

#include "Libraries/SgSDK/core/SgFileDecompressor.h"
#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/vesksupport2/VeskFileDefaultPrefix.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"

namespace {

// Largest count handed to the file system in one call (its counts are int).
constexpr size_t kMaxChunk = size_t(1) << 30;

size_t MinSize(size_t a, size_t b) { return a < b ? a : b; }

}  // namespace

SgFile::SgFile(const char* pcPath, int iMode) : m_iMode(iMode) {
    int iOpenType;
    switch (iMode) {
        case READ_ONLY: iOpenType = 0; break;
        case WRITE_ONLY: iOpenType = 3; break;
        case APPEND_ONLY: iOpenType = 4; break;
        default: return;
    }
    // A path that does not fit is refused rather than cut, which could name another file.
    char acPath[kMaxPathLength + 1];
    if (!VeskFileWithDefaultPrefix(pcPath, acPath, sizeof acPath)) return;
    // The buffer first: a file created for writing must not be opened, and so replaced by an empty
    // one on closing, when nothing could be written into it.
    m_spBufferCache = SgSystemState::GetFileBufferCache();
    if (!m_spBufferCache) return;
    m_pucBuffer = static_cast<unsigned char*>(m_spBufferCache->GetBuffer());
    if (!m_pucBuffer) return;
    m_iHandle = VeskFileOpen(acPath, iOpenType, -1);
    if (m_iHandle < 0) return;
    if (iMode == READ_ONLY) {
        const int iUnpacked = VeskFileGetSize2(m_iHandle);
        m_bPacked = iUnpacked != VeskFileGetSize(m_iHandle);
        m_uiUnpackedSize = iUnpacked > 0 ? static_cast<size_t>(iUnpacked) : 0;
    }
    m_bGood = true;
}

SgFile::~SgFile() { Close(); }

bool SgFile::Close() {
    bool bOk = false;
    if (m_iHandle >= 0) {
        bOk = m_bGood;
        if (m_iMode != READ_ONLY && !Flush()) bOk = false;
        // A written file that went wrong anywhere (a failed write or seek) is thrown away, so the
        // old file stays whole; files opened for creation only replace it on a successful close.
        if (m_iMode != READ_ONLY && !bOk) {
            VeskFileAbandon(m_iHandle);
        } else if (VeskFileClose(m_iHandle) != 0) {
            bOk = false;
        }
        m_iHandle = -1;
    }
    m_bGood = false;
    delete m_pkDecompressor;
    m_pkDecompressor = nullptr;
    if (m_pucBuffer) m_spBufferCache->ReleaseBuffer(m_pucBuffer);
    m_pucBuffer = nullptr;
    m_spBufferCache = nullptr;
    return bOk;
}

bool SgFile::Flush() {
    if (!m_bGood) return false;
    const size_t uiWaiting = m_uiBufferPos;
    m_uiBufferPos = 0;
    if (uiWaiting == 0) return true;
    if (VeskFileWrite(m_iHandle, m_pucBuffer, static_cast<int>(uiWaiting)) != static_cast<int>(uiWaiting)) {
        m_bGood = false;
    }
    return m_bGood;
}

size_t SgFile::Read(void* pvBuffer, size_t uiCount) {
    if (!m_bGood || m_iMode != READ_ONLY) return 0;
    if (!m_bPacked) return ReadRaw(pvBuffer, uiCount);
    if (m_bFirstRead) {
        m_bFirstRead = false;
        m_pkDecompressor = new SgFileDecompressor(this);
    }
    if (!m_pkDecompressor || !m_pkDecompressor->HasBuffers()) {
        m_bGood = false;
        return 0;
    }
    // A stream that yields more than the entry's recorded size delivers no more than that.
    uiCount = MinSize(uiCount, m_uiUnpackedSize - m_uiUnpackedRead);
    auto* pucOut = static_cast<unsigned char*>(pvBuffer);
    size_t uiDone = 0;
    while (uiDone < uiCount) {
        const int iWanted = static_cast<int>(MinSize(uiCount - uiDone, kMaxChunk));
        const int iGot = m_pkDecompressor->Read(pucOut + uiDone, iWanted);
        if (iGot > 0) uiDone += static_cast<size_t>(iGot);
        if (iGot < iWanted) break;
    }
    m_uiUnpackedRead += uiDone;
    // Short of what was asked: the stream is at its end. It must not end damaged or early.
    if (uiDone < uiCount && (m_pkDecompressor->IsDamaged() || m_uiUnpackedRead < m_uiUnpackedSize)) m_bGood = false;
    return uiDone;
}

size_t SgFile::ReadRaw(void* pvBuffer, size_t uiCount) {
    if (!m_bGood || m_iMode != READ_ONLY || uiCount == 0) return 0;
    auto* pucOut = static_cast<unsigned char*>(pvBuffer);
    const size_t uiWaiting = m_uiBufferFill - m_uiBufferPos;
    if (uiCount <= uiWaiting) {
        memcpy(pucOut, m_pucBuffer + m_uiBufferPos, uiCount);
        m_uiBufferPos += uiCount;
        return uiCount;
    }
    memcpy(pucOut, m_pucBuffer + m_uiBufferPos, uiWaiting);
    size_t uiDone = uiWaiting;
    m_uiBufferFill = 0;
    m_uiBufferPos = 0;
    // Large reads bypass the buffer.
    while (uiCount - uiDone > m_uiBufferSize) {
        const int iGot = VeskFileRead(m_iHandle, pucOut + uiDone, static_cast<int>(m_uiBufferSize));
        if (iGot <= 0) break;
        uiDone += static_cast<size_t>(iGot);
    }
    if (uiDone < uiCount) {
        const int iGot = VeskFileRead(m_iHandle, m_pucBuffer, static_cast<int>(m_uiBufferSize));
        if (iGot > 0) {
            m_uiBufferFill = static_cast<size_t>(iGot);
            const size_t uiTake = MinSize(m_uiBufferFill, uiCount - uiDone);
            memcpy(pucOut + uiDone, m_pucBuffer, uiTake);
            m_uiBufferPos = uiTake;
            uiDone += uiTake;
        }
    }
    return uiDone;
}

size_t SgFile::Write(const void* pvBuffer, size_t uiCount) {
    if (!m_bGood || m_iMode == READ_ONLY || uiCount == 0) return 0;
    const auto* pucIn = static_cast<const unsigned char*>(pvBuffer);
    const size_t uiRoom = m_uiBufferSize - m_uiBufferPos;
    if (uiCount <= uiRoom) {
        memcpy(m_pucBuffer + m_uiBufferPos, pucIn, uiCount);
        m_uiBufferPos += uiCount;
        return uiCount;
    }
    memcpy(m_pucBuffer + m_uiBufferPos, pucIn, uiRoom);
    m_uiBufferPos = m_uiBufferSize;
    if (!Flush()) return 0;
    size_t uiDone = uiRoom;
    if (uiCount - uiDone < m_uiBufferSize) {
        memcpy(m_pucBuffer, pucIn + uiDone, uiCount - uiDone);
        m_uiBufferPos = uiCount - uiDone;
        return uiCount;
    }
    while (uiDone < uiCount) {
        const int iWanted = static_cast<int>(MinSize(uiCount - uiDone, kMaxChunk));
        const int iPut = VeskFileWrite(m_iHandle, pucIn + uiDone, iWanted);
        if (iPut > 0) uiDone += static_cast<size_t>(iPut);
        if (iPut != iWanted) {
            m_bGood = false;
            break;
        }
    }
    return uiDone;
}

void SgFile::Seek(int iOffset, int iOrigin) {
    if (!m_bGood) return;
    long long llOffset = iOffset;
    if (m_iMode == READ_ONLY) {
        if (iOrigin == 1) {
            const long long llTarget = static_cast<long long>(m_uiBufferPos) + iOffset;
            if (llTarget >= 0 && llTarget < static_cast<long long>(m_uiBufferFill)) {
                m_uiBufferPos = static_cast<size_t>(llTarget);
                return;
            }
            // The file stands at the end of the buffered bytes, ahead of the reader.
            llOffset -= static_cast<long long>(m_uiBufferFill - m_uiBufferPos);
        }
        m_uiBufferFill = 0;
        m_uiBufferPos = 0;
    } else if (!Flush()) {
        return;
    }
    // Written out, the waiting bytes leave the file where the writer stands: no correction.
    if (llOffset < INT_MIN || llOffset > INT_MAX) {
        m_bGood = false;
        return;
    }
    m_bGood = VeskFileSeek(m_iHandle, static_cast<int>(llOffset), iOrigin) >= 0;
}

int SgFile::GetSize() const { return m_iHandle >= 0 ? VeskFileGetSize2(m_iHandle) : -1; }
