/*
 * Keeps the bytes in one buffer from VeskMem, appending at m_uiSize and reading from m_uiPosition.
 * Reserve is the only way the buffer grows: by doubling from 256, or to an exact size. A failed
 * growth sets the mark that IsGood reports, and a read past the end sets the short-read mark.
 * Clear drops the buffer and resets both marks.
 */
#include "Libraries/SgSDK/core/SgMemoryStream.h"

#include <cstring>

// Goes through Write, so a failed allocation leaves an empty stream marked failed.
SgMemoryStream::SgMemoryStream(const void* pvData, size_t uiSize) { Write(pvData, uiSize); }

SgMemoryStream::~SgMemoryStream() { VeskMem::FreeObject(m_pucData); }

size_t SgMemoryStream::Read(void* pvBuffer, size_t uiCount) {
    size_t uiDelivered = uiCount;
    // With size 10, position 8 and 5 asked, 2 bytes are delivered and the short-read mark is set.
    if (uiDelivered > GetRemaining()) {
        uiDelivered = GetRemaining();
        m_bShortRead = true;
    }
    // Skipped for zero, because an empty stream may have no buffer yet.
    if (uiDelivered) {
        memcpy(pvBuffer, m_pucData + m_uiPosition, uiDelivered);
        m_uiPosition += uiDelivered;
    }
    return uiDelivered;
}

size_t SgMemoryStream::Write(const void* pvBuffer, size_t uiCount) {
    if (!uiCount) return 0;
    // The first test keeps m_uiSize + uiCount from wrapping around.
    if (uiCount > SIZE_MAX - m_uiSize || !Reserve(m_uiSize + uiCount)) {
        m_bFailed = true;
        return 0;
    }
    memcpy(m_pucData + m_uiSize, pvBuffer, uiCount);
    m_uiSize += uiCount;
    return uiCount;
}

bool SgMemoryStream::ReadAllFrom(SgBinaryStream& kSource, size_t uiExpectedSize) {
    constexpr size_t uiChunk = 65536;
    // Room for exactly the bytes expected, so that a whole file is not held in a buffer of the next
    // power of two; a source delivering more than expected still grows the buffer.
    if (uiExpectedSize && (uiExpectedSize > SIZE_MAX - m_uiSize || !Reserve(m_uiSize + uiExpectedSize, true))) {
        m_bFailed = true;
        return false;
    }
    for (;;) {
        // Reads straight into the free room of the buffer.
        const size_t uiWanted = m_uiCapacity - m_uiSize;
        if (!uiWanted) {
            // Full: one probe byte tells whether the source holds more before the buffer grows.
            unsigned char ucProbe;
            // With 1000 expected and 1000 delivered, the buffer is exactly full, this probe gets 0
            // and no growth happens.
            if (kSource.Read(&ucProbe, 1) == 0) return true;
            // Not exact, so the buffer doubles until it holds at least one more chunk.
            if (m_uiSize > SIZE_MAX - uiChunk || !Reserve(m_uiSize + uiChunk)) {
                m_bFailed = true;
                return false;
            }
            m_pucData[m_uiSize++] = ucProbe;
            continue;
        }
        const size_t uiRead = kSource.Read(m_pucData + m_uiSize, uiWanted);
        m_uiSize += uiRead;
        // A read that delivers less than was asked for is taken as the end of the source.
        if (uiRead < uiWanted) return true;
    }
}

void SgMemoryStream::Clear() {
    VeskMem::FreeObject(m_pucData);
    m_pucData = nullptr;
    m_uiSize = m_uiCapacity = m_uiPosition = 0;
    m_bShortRead = m_bFailed = false;
}

bool SgMemoryStream::Reserve(size_t uiSize, bool bExact) {
    if (uiSize <= m_uiCapacity) return true;
    // With capacity 0 and 700 needed, the capacity goes 256, 512, 1024.
    size_t uiCapacity = bExact ? uiSize : m_uiCapacity ? m_uiCapacity : 256;
    while (uiCapacity < uiSize) {
        // Doubling would wrap around, so exactly the requested size is taken.
        if (uiCapacity > SIZE_MAX / 2) {
            uiCapacity = uiSize;
            break;
        }
        uiCapacity *= 2;
    }
    void* pvNew = VeskMem::Realloc(m_pucData, uiCapacity);
    if (!pvNew) return false;
    m_pucData = static_cast<unsigned char*>(pvNew);
    m_uiCapacity = uiCapacity;
    return true;
}
