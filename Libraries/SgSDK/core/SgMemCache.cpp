/*
 * Keeps released buffers in a ring of pointers and hands them back oldest first, allocating a
 * fresh aligned buffer only when the ring is empty. A write index that meets a non-negative read
 * index marks the ring as full; Grow then doubles it, draining the old ring in order into the new
 * one.
 */
#include "Libraries/SgSDK/core/SgMemCache.h"

SgMemCache::SgMemCache(size_t uiBufferSize) : m_uiBufferSize(uiBufferSize) {
    m_ppvRing = static_cast<void**>(VeskMem::Alloc(sizeof(void*) * static_cast<size_t>(m_iCapacity)));
    if (!m_ppvRing) m_iCapacity = 0;
}

SgMemCache::~SgMemCache() {
    while (m_iRead != -1) VeskMem::FreeObject(GetBuffer());
    VeskMem::Free(m_ppvRing, sizeof(void*) * static_cast<size_t>(m_iCapacity));
}

int SgMemCache::GetCount() const {
    if (m_iRead == -1) return 0;
    // Equal indices mean a full ring: capacity 4, read 2 and write 2 give 4, while read 3 and
    // write 1 give 2.
    return m_iWrite > m_iRead ? m_iWrite - m_iRead : m_iCapacity - m_iRead + m_iWrite;
}

void* SgMemCache::GetBuffer() {
    if (m_iRead == -1) return VeskMem::AllocAligned(kAlignment, m_uiBufferSize);
    void* pvBuffer = m_ppvRing[m_iRead];
    if (++m_iRead == m_iCapacity) m_iRead = 0;
    if (m_iRead == m_iWrite) {
        m_iRead = -1;
        m_iWrite = 0;
    }
    return pvBuffer;
}

bool SgMemCache::Grow() {
    const int iCapacity = m_iCapacity > 0 ? m_iCapacity * 2 : 1;
    auto** ppvRing = static_cast<void**>(VeskMem::Alloc(sizeof(void*) * static_cast<size_t>(iCapacity)));
    if (!ppvRing) return false;
    int iCount = 0;
    while (m_iRead != -1) ppvRing[iCount++] = GetBuffer();
    VeskMem::Free(m_ppvRing, sizeof(void*) * static_cast<size_t>(m_iCapacity));
    m_ppvRing = ppvRing;
    m_iCapacity = iCapacity;
    m_iRead = iCount > 0 ? 0 : -1;
    // After a full ring of n entries drains into 2n entries, the write index is n, the first free
    // slot.
    m_iWrite = iCount % iCapacity;
    return true;
}

void SgMemCache::ReleaseBuffer(void* pvBuffer) {
    if (!pvBuffer) return;
    if (m_iCapacity == 0 || (m_iRead != -1 && m_iWrite == m_iRead)) {
        // Without room for it the buffer goes back to the allocator rather than being lost.
        if (!Grow()) {
            VeskMem::FreeObject(pvBuffer);
            return;
        }
    }
    if (m_iRead == -1) {
        m_iRead = 0;
        m_iWrite = 0;
    }
    m_ppvRing[m_iWrite] = pvBuffer;
    if (++m_iWrite == m_iCapacity) m_iWrite = 0;
}
