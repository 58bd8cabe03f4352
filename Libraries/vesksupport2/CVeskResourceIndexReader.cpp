/*
 * Adds the index format's field widths to a byte reader that checks each read against what
 * remains. Every read goes through m_kReader, so once a read runs short the reader stays failed
 * and later calls return false or null.
 */
#include "Libraries/vesksupport2/CVeskResourceIndexReader.h"

CVeskResourceIndexReader::CVeskResourceIndexReader(const unsigned char* bytes, size_t length,
                                                   uint32_t version, uint64_t dataFileSize)
    : m_kReader(bytes, length), m_uiVersion(version), m_uiDataFileSize(dataFileSize) {}

bool CVeskResourceIndexReader::ReadBytes(void* out, size_t count) { return m_kReader.Read(out, count); }

const char* CVeskResourceIndexReader::TakeBytes(size_t count) {
    return reinterpret_cast<const char*>(m_kReader.TakeSpan(count));
}

bool CVeskResourceIndexReader::Skip(size_t count) { return m_kReader.Skip(count); }

bool CVeskResourceIndexReader::ReadU16(uint16_t* value) {
    *value = m_kReader.ReadU16();
    return !m_kReader.Failed();
}

bool CVeskResourceIndexReader::ReadU32(uint32_t* value) {
    *value = m_kReader.ReadU32();
    return !m_kReader.Failed();
}

bool CVeskResourceIndexReader::ReadKind(uint32_t* kind) {
    // Any version other than 257 takes the 2-byte layout, and the narrower kind is widened into
    // the same 32-bit out value.
    if (IsVersion257()) return ReadU32(kind);
    uint16_t k = 0;
    if (!ReadU16(&k)) return false;
    *kind = k;
    return true;
}

// For example, 20 children in version 275 need at least 20 × 16 = 320 bytes left.
size_t CVeskResourceIndexReader::SmallestChild() const {
    // Kind field, the shortest item record, and a folder's child count.
    return IsVersion257() ? 4 + 32 + 4 : 2 + 10 + 4;
}
