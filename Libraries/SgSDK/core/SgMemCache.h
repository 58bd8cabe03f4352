#pragma once
// A cache of released buffers of one size. Files and decompressors take their buffers from a
// shared cache and give them back when they close, so that a run reuses a handful of large
// buffers instead of allocating them for every file.
//
// The released buffers wait in a ring that doubles when it is full; they are handed out again in
// the order they were released.
#include <cstddef>

#include "Libraries/SgSDK/core/SgRefObject.h"

class SgMemCache : public SgRefObject {
public:
    static constexpr size_t kAlignment = 128;

    explicit SgMemCache(size_t uiBufferSize);
    ~SgMemCache() override;

    // A released buffer, or a new one of the buffer size (128-byte aligned); null when the
    // allocator has no room.
    void* GetBuffer();
    // Keeps a buffer of this cache's size for the next GetBuffer; null is ignored.
    void ReleaseBuffer(void* pvBuffer);

    size_t GetBufferSize() const { return m_uiBufferSize; }
    // Entries of the ring and the buffers waiting in it.
    int GetCapacity() const { return m_iCapacity; }
    int GetCount() const;

private:
    bool Grow();

    size_t m_uiBufferSize;
    void** m_ppvRing = nullptr;
    int m_iCapacity = 1;
    int m_iRead = -1;  // -1: the ring is empty
    int m_iWrite = 0;
};
