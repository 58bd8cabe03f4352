#pragma once
// The one bounds-checked reader of the little-endian fields of our file formats, over a span of
// bytes it does not own; it allocates nothing. A read past the end delivers zeros and sets a
// sticky failure flag, after which every read delivers zeros: a reader checks the flag once after
// a header or record rather than after every field. Array reads check the whole array once and
// copy it in one go.
//
// A streamed reader reads data of a known size from a source through a window buffer that the
// caller provides, so that a large file need not be held whole: every check is made against the
// whole data's remaining bytes as before, and a source that ends early fails the read that needed
// its missing bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

// Supplies the bytes of a streamed reader in order.
class CVeskByteSource {
public:
    // Up to count bytes into out; fewer only at the end of the source.
    virtual size_t Fetch(void* out, size_t count) = 0;

protected:
    ~CVeskByteSource() = default;
};

class CVeskByteReader {
public:
    CVeskByteReader() = default;
    CVeskByteReader(const void* data, size_t size)
        : m_pucData(static_cast<const uint8_t*>(data)), m_uiSize(size), m_ulTotal(size) {}
    // Streams total bytes from the source through window[0 .. capacity).
    CVeskByteReader(CVeskByteSource& source, uint64_t total, void* window, size_t capacity)
        : m_pucData(static_cast<const uint8_t*>(window)),
          m_pucWindow(static_cast<uint8_t*>(window)),
          m_uiCapacity(capacity),
          m_pkSource(&source),
          m_ulTotal(total) {}

    uint8_t ReadU8() {
        uint8_t b[1];
        return Take(b, 1) ? b[0] : 0;
    }
    uint16_t ReadU16() {
        uint8_t b[2];
        if (!Take(b, 2)) return 0;
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    uint32_t ReadU32() {
        uint8_t b[4];
        if (!Take(b, 4)) return 0;
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    float ReadF32() {
        const uint32_t bits = ReadU32();
        float value;
        memcpy(&value, &bits, sizeof value);
        return value;
    }

    // count bytes into out; on failure out is zero-filled.
    bool Read(void* out, size_t count) { return Take(out, count); }
    bool ReadU16Array(uint16_t* out, size_t count) { return ReadArray(out, count); }
    bool ReadU32Array(uint32_t* out, size_t count) { return ReadArray(out, count); }
    bool ReadI32Array(int32_t* out, size_t count) { return ReadArray(out, count); }
    bool ReadF32Array(float* out, size_t count) { return ReadArray(out, count); }

    // The next count bytes in place (null, and the reader failed, when fewer remain). A streamed
    // reader hands out spans of at most its window's size.
    const uint8_t* TakeSpan(size_t count) {
        if (!InWindow(count) && !FillWindow(count)) return Fail(), nullptr;
        const uint8_t* at = m_pucData + m_uiPosition;
        m_uiPosition += count;
        return at;
    }
    bool Skip(size_t count) {
        if (InWindow(count)) {
            m_uiPosition += count;
            return true;
        }
        return SkipSlow(count);
    }

    // Before storage is made for count elements of elementSize bytes read from the data: false,
    // and the reader failed, when the rest cannot hold them.
    bool CheckRemaining(uint64_t count, size_t elementSize) {
        if (m_bFailed) return false;
        if (elementSize && count > Remaining() / elementSize) return Fail();
        return true;
    }

    size_t Remaining() const { return m_bFailed ? 0 : static_cast<size_t>(m_ulTotal - Position()); }
    size_t Position() const { return static_cast<size_t>(m_ulBase + m_uiPosition); }
    size_t Size() const { return static_cast<size_t>(m_ulTotal); }
    bool Failed() const { return m_bFailed; }
    // Sets the sticky failure flag, for readers that find a field they cannot take; false.
    bool Fail() {
        m_bFailed = true;
        return false;
    }

private:
    // The count bytes are in the window already (always so for a reader over memory).
    bool InWindow(size_t count) const { return !m_bFailed && count <= m_uiSize - m_uiPosition; }
    bool Take(void* out, size_t count) {
        if (!InWindow(count)) return TakeSlow(out, count);
        if (count) memcpy(out, m_pucData + m_uiPosition, count);
        m_uiPosition += count;
        return true;
    }
    // Reads that pass the window's end: from the source when there is one, else a failure.
    bool TakeSlow(void* out, size_t count);
    bool SkipSlow(size_t count);
    // Moves the unread bytes to the window's start and fetches behind them until count bytes are
    // there; false when the data or the window cannot hold them.
    bool FillWindow(size_t count);
    // The fields are little-endian, as the machines we run on are: the bytes are the values.
    template <class T>
    bool ReadArray(T* out, size_t count) {
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "array reads copy little-endian fields as they are");
        if (!CheckRemaining(count, sizeof(T))) {
            if (count) memset(out, 0, count * sizeof(T));
            return false;
        }
        return Take(out, count * sizeof(T));
    }

    // The bytes at hand: the whole data, or a streamed reader's window holding m_uiSize bytes
    // from data position m_ulBase on.
    const uint8_t* m_pucData = nullptr;
    size_t m_uiSize = 0;
    size_t m_uiPosition = 0;
    uint8_t* m_pucWindow = nullptr;
    size_t m_uiCapacity = 0;
    CVeskByteSource* m_pkSource = nullptr;
    uint64_t m_ulBase = 0;
    uint64_t m_ulTotal = 0;
    bool m_bFailed = false;
};
