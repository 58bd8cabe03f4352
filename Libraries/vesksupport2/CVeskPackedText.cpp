/*
 * Stores a text as one allocation, LZSS-packed when that is smaller. The stored length differs
 * from the unpacked length only when packed. Unpack and GetText decode on demand.
 */
#include "Libraries/vesksupport2/CVeskPackedText.h"

#include <climits>
#include <cstring>

#include "Libraries/vesksupport2/CVeskLzssCodec.h"

namespace {

constexpr int kLongestRawText = 32;

}  // namespace

CVeskPackedText::CVeskPackedText(const char* text, int length) {
    if (!text || length <= 0) return;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* keep = bytes;
    int keepLength = length;

    unsigned char* packed = nullptr;
    size_t packedSize = 0;
    // The upper bound keeps 2 * length + 100 within int range. For length 1000, the scratch buffer
    // is 2100 bytes.
    if (length > kLongestRawText && length <= (INT_MAX - 100) / 2) {
        packedSize = 2 * static_cast<size_t>(length) + 100;
        packed = static_cast<unsigned char*>(VeskMem::Alloc(packedSize));
        if (packed) {
            CVeskLzssCodec codec;
            const int result = codec.Encode(packed, bytes, length);
            // A packed result is kept only when it is strictly shorter. A 0 or negative result, or
            // one no smaller than the input, leaves the raw bytes.
            if (result > 0 && result < length) {
                keep = packed;
                keepLength = result;
            }
        }
    }

    // One extra byte holds a NUL after the kept bytes. If this allocation fails, all lengths stay
    // 0, and the object then unpacks to nothing and gives an empty text.
    m_pucStored = static_cast<unsigned char*>(VeskMem::Alloc(static_cast<size_t>(keepLength) + 1));
    if (m_pucStored) {
        memcpy(m_pucStored, keep, static_cast<size_t>(keepLength));
        m_pucStored[keepLength] = 0;
        m_iStoredLength = keepLength;
        m_iUnpackedLength = length;
    }
    if (packed) VeskMem::Free(packed, packedSize);
}

CVeskPackedText::~CVeskPackedText() {
    // The free size matches the allocation size: stored length plus the NUL.
    if (m_bOwns && m_pucStored) VeskMem::Free(m_pucStored, static_cast<size_t>(m_iStoredLength) + 1);
}

bool CVeskPackedText::Unpack(char* out, int outSize) const {
    // out must hold the whole unpacked length; a partial unpack is never attempted.
    if (!out || outSize < m_iUnpackedLength) return false;
    if (!IsPacked()) {
        if (m_iStoredLength > 0) memcpy(out, m_pucStored, static_cast<size_t>(m_iStoredLength));
        return true;
    }
    CVeskLzssCodec codec;
    return codec.Decode(out, m_iUnpackedLength, m_pucStored, m_iStoredLength) == m_iUnpackedLength;
}

VeskString CVeskPackedText::GetText() const {
    // A length of 0 or 1 holds at most the trailing NUL, so the text is empty.
    if (m_iUnpackedLength <= 1) return VeskString();
    const size_t size = static_cast<size_t>(m_iUnpackedLength);
    char* buffer = static_cast<char*>(VeskMem::Alloc(size));
    if (!buffer) return VeskString();
    VeskString text;
    // The last unpacked byte is the NUL counted in the length, so it is left out of the string.
    if (Unpack(buffer, m_iUnpackedLength)) text = VeskString(buffer, 0, m_iUnpackedLength - 1);
    VeskMem::Free(buffer, size);
    return text;
}
