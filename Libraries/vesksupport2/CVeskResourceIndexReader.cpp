#include "Libraries/vesksupport2/CVeskResourceIndexReader.h"

#include <cstring>

CVeskResourceIndexReader::CVeskResourceIndexReader(const unsigned char* bytes, size_t length,
                                                   uint32_t version, uint64_t dataFileSize)
    : m_pucBytes(bytes), m_uiLength(length), m_uiVersion(version), m_uiDataFileSize(dataFileSize) {}

bool CVeskResourceIndexReader::ReadBytes(void* out, size_t count) {
    if (count > Remaining()) return Fail();
    if (count) memcpy(out, m_pucBytes + m_uiPosition, count);
    m_uiPosition += count;
    return true;
}

const char* CVeskResourceIndexReader::TakeBytes(size_t count) {
    if (count > Remaining()) {
        Fail();
        return nullptr;
    }
    const char* at = reinterpret_cast<const char*>(m_pucBytes + m_uiPosition);
    m_uiPosition += count;
    return at;
}

bool CVeskResourceIndexReader::Skip(size_t count) {
    if (count > Remaining()) return Fail();
    m_uiPosition += count;
    return true;
}

bool CVeskResourceIndexReader::ReadU16(uint16_t* value) {
    unsigned char b[2];
    if (!ReadBytes(b, 2)) return false;
    *value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool CVeskResourceIndexReader::ReadU32(uint32_t* value) {
    unsigned char b[4];
    if (!ReadBytes(b, 4)) return false;
    *value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
             (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

bool CVeskResourceIndexReader::ReadKind(uint32_t* kind) {
    if (IsVersion257()) return ReadU32(kind);
    uint16_t k = 0;
    if (!ReadU16(&k)) return false;
    *kind = k;
    return true;
}

size_t CVeskResourceIndexReader::SmallestChild() const {
    // Kind field, the shortest item record, and a folder's child count.
    return IsVersion257() ? 4 + 32 + 4 : 2 + 10 + 4;
}
