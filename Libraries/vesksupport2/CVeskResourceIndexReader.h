#pragma once
// Reads the fields of an image archive's index from the index file's bytes in memory. Every read
// is checked against what remains, so that a damaged or truncated index is refused: after the
// first failed read the reader stays failed.
#include <cstddef>
#include <cstdint>

#include "Libraries/vesksupport2/CVeskByteReader.h"

class CVeskResourceIndexReader {
public:
    // The folder nesting an index may have; deeper trees are taken as damage.
    static constexpr int kMaxDepth = 64;

    CVeskResourceIndexReader(const unsigned char* bytes, size_t length, uint32_t version,
                             uint64_t dataFileSize);

    bool ReadU16(uint16_t* value);
    bool ReadU32(uint32_t* value);
    // The kind field in front of every record: 4 bytes in version 257, 2 in version 275.
    bool ReadKind(uint32_t* kind);
    bool ReadBytes(void* out, size_t count);
    // The next count bytes in place; null when fewer remain.
    const char* TakeBytes(size_t count);
    bool Skip(size_t count);

    size_t Remaining() const { return m_kReader.Remaining(); }
    bool IsVersion257() const { return m_uiVersion == 257; }
    uint64_t GetDataFileSize() const { return m_uiDataFileSize; }
    // Marks the index damaged (a value that makes no sense even though it could be read).
    bool Fail() { return m_kReader.Fail(); }
    // The smallest record that can follow a kind field, for checking child counts up front.
    size_t SmallestChild() const;

    // Brackets the children of a folder; entering fails (and marks the index damaged) beyond the
    // deepest nesting allowed.
    bool EnterFolder() { return ++m_iDepth <= kMaxDepth || Fail(); }
    void LeaveFolder() { --m_iDepth; }

private:
    int m_iDepth = 0;
    CVeskByteReader m_kReader;
    uint32_t m_uiVersion;
    uint64_t m_uiDataFileSize;
};
