/*
 * Opens a WAV file through MilesFile and walks its RIFF chunks, seeking to each header in turn. It
 * checks the "fmt " body with MilesWavImage::ReadFormat and records where the data starts and how
 * many whole frames it holds. After a successful Open, ReadPiece reads frame-aligned pieces from
 * the file position Rewind set, seeking back to the data offset while plays remain. Open begins
 * with Close, and each refusal after the file is open closes again, so a failed open leaves the
 * stream closed and ended.
 */
#include "platform/miles/MilesWavStream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t STREAM_RIFF_HEADER_BYTES = 12;
constexpr uint32_t STREAM_CHUNK_HEADER_BYTES = 8;
// The fields of a "fmt " chunk the layer reads are in its first 16 bytes; extensions are skipped.
constexpr uint32_t FORMAT_READ_BYTES = 16;

uint32_t ReadStreamU32(const uint8_t* pucAt) {
    return uint32_t(pucAt[0]) | (uint32_t(pucAt[1]) << 8) | (uint32_t(pucAt[2]) << 16) | (uint32_t(pucAt[3]) << 24);
}

MilesWavImage::Result FailStream(MilesWavImage::Result eResult, uint64_t ulOffset, uint32_t* puiOffset) {
    if (puiOffset) *puiOffset = static_cast<uint32_t>(ulOffset);
    return eResult;
}

}  // namespace

MilesWavImage::Result MilesWavStream::Open(const char* szPath, uint32_t* puiOffset) {
    Close();
    if (!m_kFile.Open(szPath)) return FailStream(MilesWavImage::WAV_NO_FILE, 0, puiOffset);
    const int64_t lSize = m_kFile.Size();
    if (lSize < 0) {
        Close();
        return FailStream(MilesWavImage::WAV_NO_FILE, 0, puiOffset);
    }
    // Offsets are reported and stored as 32 bits, so a larger file is walked as if it ended at
    // UINT32_MAX; a 5 GiB file walks as 4 GiB less one byte.
    const uint64_t ulEnd = std::min<uint64_t>(uint64_t(lSize), UINT32_MAX);
    // Every header error goes through here, so the file is closed and the info cleared before the
    // result is returned.
    const auto Refuse = [&](MilesWavImage::Result eResult, uint64_t ulOffset) {
        Close();
        return FailStream(eResult, ulOffset, puiOffset);
    };

    uint8_t aucRiff[STREAM_RIFF_HEADER_BYTES];
    if (m_kFile.Read(aucRiff, STREAM_RIFF_HEADER_BYTES) != STREAM_RIFF_HEADER_BYTES) return Refuse(MilesWavImage::WAV_TRUNCATED, 0);
    if (memcmp(aucRiff, "RIFF", 4) != 0 || memcmp(aucRiff + 8, "WAVE", 4) != 0) {
        return Refuse(MilesWavImage::WAV_NOT_RIFF, 0);
    }

    MilesWavInfo kInfo;
    bool bFormat = false;
    bool bData = false;
    uint64_t ulDataOffset = 0;
    uint64_t ulDataBytes = 0;
    uint64_t ulOffset = STREAM_RIFF_HEADER_BYTES;
    // The walk stops once both chunks are found, so later chunks are never read. The ulOffset <=
    // ulEnd test matters because the pad byte after an odd last chunk can step one past the end,
    // and ulEnd - ulOffset would then wrap around.
    while (!(bFormat && bData) && ulOffset <= ulEnd && ulEnd - ulOffset >= STREAM_CHUNK_HEADER_BYTES) {
        uint8_t aucChunk[STREAM_CHUNK_HEADER_BYTES];
        // Each header is read after an explicit seek, because the previous pass may have read only
        // part of a "fmt " body and left the file position inside it.
        if (m_kFile.Seek(int64_t(ulOffset), 0) != int64_t(ulOffset) ||
            m_kFile.Read(aucChunk, STREAM_CHUNK_HEADER_BYTES) != STREAM_CHUNK_HEADER_BYTES) {
            return Refuse(MilesWavImage::WAV_NO_FILE, ulOffset);
        }
        const uint64_t ulSize = ReadStreamU32(aucChunk + 4);
        const uint64_t ulBody = ulOffset + STREAM_CHUNK_HEADER_BYTES;
        // This is worked out before the name is checked: a "data" chunk running past the end is
        // kept as a cut file, while any other such chunk is refused.
        const bool bBeyond = ulSize > ulEnd - ulBody;
        if (!bData && memcmp(aucChunk, "data", 4) == 0) {
            bData = true;
            ulDataOffset = ulBody;
            // A cut file: the data that is there plays.
            ulDataBytes = std::min(ulSize, ulEnd - ulBody);
            // A cut "data" chunk ends the walk, because the next offset would lie past the file.
            // If no "fmt " came before it, the check below answers WAV_NO_FORMAT.
            if (bBeyond) break;
        } else if (bBeyond) {
            return Refuse(MilesWavImage::WAV_CHUNK_BEYOND_IMAGE, ulOffset);
        } else if (!bFormat && memcmp(aucChunk, "fmt ", 4) == 0) {
            uint8_t aucFormat[FORMAT_READ_BYTES];
            // Only the first 16 bytes are read, so an 18-byte chunk with an extension reads 16. A
            // chunk shorter than 16 bytes passes fewer, and ReadFormat answers WAV_BAD_FORMAT.
            const uint32_t uiWanted = static_cast<uint32_t>(std::min<uint64_t>(ulSize, FORMAT_READ_BYTES));
            if (m_kFile.Read(aucFormat, uiWanted) != uiWanted) return Refuse(MilesWavImage::WAV_NO_FILE, ulOffset);
            const MilesWavImage::Result eFormat = MilesWavImage::ReadFormat(aucFormat, uiWanted, kInfo);
            if (eFormat != MilesWavImage::WAV_OK) return Refuse(eFormat, ulOffset);
            bFormat = true;
        }
        // An odd size skips its pad byte: a 9-byte chunk at offset 12 moves the walk to 12 + 8 + 9
        // + 1 = 30.
        ulOffset = ulBody + ulSize + (ulSize & 1);
    }
    if (!bFormat) return Refuse(MilesWavImage::WAV_NO_FORMAT, ulOffset);
    if (!bData) return Refuse(MilesWavImage::WAV_NO_DATA, ulOffset);

    // usBlockAlign cannot be 0 here, because ReadFormat accepted 1 or 2 channels of 8 or 16 bits.
    // For 16-bit stereo (4 bytes a frame), 1003 data bytes give 250 frames and 1000 bytes.
    kInfo.uiFrames = static_cast<uint32_t>(ulDataBytes / kInfo.usBlockAlign);
    // A partial frame at the end is left out.
    kInfo.uiDataBytes = kInfo.uiFrames * kInfo.usBlockAlign;
    m_kInfo = kInfo;
    m_uiDataOffset = static_cast<uint32_t>(ulDataOffset);
    // Rewind seeks to the data and sets the ended flag, so a file with empty data opens as already
    // ended.
    Rewind();
    return MilesWavImage::WAV_OK;
}

void MilesWavStream::Close() {
    m_kFile.Close();
    m_kInfo = MilesWavInfo();
    m_uiDataOffset = 0;
    m_uiPosition = 0;
    m_bEnded = true;
}

void MilesWavStream::SetLoopCount(int32_t iLoopCount) {
    // A negative count becomes 0, which means endless.
    m_iLoopCount = std::max(iLoopCount, 0);
    m_iPlaysLeft = m_iLoopCount;
}

void MilesWavStream::Rewind() {
    m_iPlaysLeft = m_iLoopCount;
    m_uiPosition = 0;
    m_bEnded = !IsOpen() || m_kInfo.uiDataBytes == 0 || m_kFile.Seek(m_uiDataOffset, 0) != int64_t(m_uiDataOffset);
}

uint32_t MilesWavStream::ReadPiece(void* pBuffer, uint32_t uiBytes) {
    if (m_bEnded || !pBuffer) return 0;
    const uint32_t uiFrameBytes = m_kInfo.usBlockAlign;
    // The request is cut to whole frames: 1023 bytes of 4-byte frames reads 1020, and less than
    // one frame reads nothing.
    uiBytes -= uiBytes % uiFrameBytes;
    uint8_t* pucOut = static_cast<uint8_t*>(pBuffer);
    uint32_t uiDone = 0;
    while (uiDone < uiBytes && !m_bEnded) {
        if (m_uiPosition == m_kInfo.uiDataBytes) {
            // At the end of the data: another play wraps to its start, else the data is done.
            if (m_iLoopCount != 0 && m_iPlaysLeft <= 1) {
                m_bEnded = true;
                break;
            }
            if (m_iLoopCount != 0) --m_iPlaysLeft;
            m_uiPosition = 0;
            if (m_kFile.Seek(m_uiDataOffset, 0) != int64_t(m_uiDataOffset)) {
                m_bEnded = true;
                break;
            }
            continue;
        }
        const uint32_t uiWanted = std::min(uiBytes - uiDone, m_kInfo.uiDataBytes - m_uiPosition);
        // A short read is not an error: the loop asks again for the rest.
        const uint32_t uiRead = m_kFile.Read(pucOut + uiDone, uiWanted);
        if (uiRead == 0) {
            // The file failed under the stream (it was there at open): what came plays, then the
            // stream ends rather than wrapping onto a file it cannot read.
            uiDone -= uiDone % uiFrameBytes;
            m_bEnded = true;
            break;
        }
        uiDone += uiRead;
        m_uiPosition += uiRead;
    }
    return uiDone;
}
