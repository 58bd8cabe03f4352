/*
 * Allocates and frees the sort work buffers as one set. Each buffer is sized from the single
 * shared capacity, so that capacity must be correct whenever Free runs.
 */
#include "Libraries/SgSDK/render/SgSortData.h"

#include <cstdint>
#include <new>

#include "Libraries/vesksupport2/VeskMem.h"

namespace {

template <class T>
T* NewBuffer(size_t uiCount) {
    // Counts whose byte size would overflow size_t are rejected; every element is
    // value-initialised.
    if (uiCount > SIZE_MAX / sizeof(T)) return nullptr;
    void* pvMemory = VeskMem::Alloc(sizeof(T) * uiCount);
    if (!pvMemory) return nullptr;
    T* pBuffer = static_cast<T*>(pvMemory);
    for (size_t i = 0; i < uiCount; ++i) new (pBuffer + i) T();
    return pBuffer;
}

template <class T>
void FreeBuffer(T*& rpBuffer, size_t uiCount) {
    if (rpBuffer) VeskMem::Free(rpBuffer, sizeof(T) * uiCount);
    rpBuffer = nullptr;
}

}  // namespace

SgSortData::~SgSortData() { Free(); }

size_t SgSortData::PrecedenceBytes() const {
    // The matrix has one bit per ordered pair of records, computed in 64 bits. A capacity of 10
    // needs 100 bits, which is 100 / 8 + 1 = 13 bytes.
    const uint64_t uiBits = static_cast<uint64_t>(m_uiCapacity) * m_uiCapacity;
    return static_cast<size_t>(uiBits / 8 + 1);
}

void SgSortData::Free() {
    FreeBuffer(m_ppkRecords, m_uiCapacity);
    FreeBuffer(m_puiGroupSizes, m_uiCapacity);
    FreeBuffer(m_pucPrecedence, PrecedenceBytes());
    FreeBuffer(m_piInCounts, m_uiCapacity);
    FreeBuffer(m_piOutCounts, m_uiCapacity);
    FreeBuffer(m_ppkWork, m_uiCapacity);
    FreeBuffer(m_pkRecords, m_uiCapacity);
    // The capacity is zeroed last, because PrecedenceBytes reads it to size the matrix being
    // freed.
    m_uiCapacity = 0;
}

bool SgSortData::SetSize(unsigned int uiCount) {
    if (m_uiCapacity >= uiCount) return true;
    Free();
    // The capacity is set before allocating, because PrecedenceBytes reads it and Free needs it to
    // size each buffer on failure.
    m_uiCapacity = uiCount;
    m_ppkRecords = NewBuffer<SgSortRecord*>(uiCount);
    m_puiGroupSizes = NewBuffer<unsigned int>(uiCount);
    m_pucPrecedence = NewBuffer<unsigned char>(PrecedenceBytes());
    m_piInCounts = NewBuffer<int>(uiCount);
    m_piOutCounts = NewBuffer<int>(uiCount);
    m_ppkWork = NewBuffer<SgSortRecord*>(uiCount);
    m_pkRecords = NewBuffer<SgSortRecord>(uiCount);
    if (!m_ppkRecords || !m_puiGroupSizes || !m_pucPrecedence || !m_piInCounts || !m_piOutCounts || !m_ppkWork ||
        !m_pkRecords) {
        Free();
        return false;
    }
    // Record pointers start out in record order.
    for (unsigned int i = 0; i < uiCount; ++i) m_ppkRecords[i] = &m_pkRecords[i];
    return true;
}
