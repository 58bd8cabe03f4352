/*
 * Reads a file item's sizes and copy offsets from the index and keeps the offsets in a growable
 * array. It fails the reader when a copy would fall outside the data file.
 */
#include "Libraries/vesksupport2/CVeskResourceFile.h"

#include <climits>
#include <cstring>

#include "Libraries/vesksupport2/CVeskResourceIndexReader.h"

CVeskResourceFile::~CVeskResourceFile() {
    if (m_puiCopies) VeskMem::Free(m_puiCopies, static_cast<size_t>(m_iCopyCapacity) * sizeof(uint32_t));
}

// A plain file has no info bytes.
int CVeskResourceFile::GetInfo(void*, int) const { return 0; }

bool CVeskResourceFile::AddCopy(uint32_t offset) {
    if (m_iCopyCount == m_iCopyCapacity) {
        // Capacity doubles: 0 to 1, then 2, 4, 8. When allocation fails, the old array and count
        // stay intact.
        const int capacity = m_iCopyCapacity ? 2 * m_iCopyCapacity : 1;
        auto* copies = static_cast<uint32_t*>(VeskMem::Alloc(static_cast<size_t>(capacity) * sizeof(uint32_t)));
        if (!copies) return false;
        if (m_iCopyCount) memcpy(copies, m_puiCopies, static_cast<size_t>(m_iCopyCount) * sizeof(uint32_t));
        if (m_puiCopies) VeskMem::Free(m_puiCopies, static_cast<size_t>(m_iCopyCapacity) * sizeof(uint32_t));
        m_puiCopies = copies;
        m_iCopyCapacity = capacity;
    }
    m_puiCopies[m_iCopyCount++] = offset;
    return true;
}

bool CVeskResourceFile::ReadRecord(CVeskResourceIndexReader& reader) {
    if (!CVeskResourceItem::ReadRecord(reader)) return false;
    uint32_t copies = 1;
    // A version-257 record holds one copy and no separate unpacked size, so its files are never
    // packed; 8 trailing bytes are skipped.
    if (reader.IsVersion257()) {
        uint32_t offset = 0;
        if (!reader.ReadU32(&m_uiStoredSize) || !reader.ReadU32(&offset) || !reader.Skip(8)) return false;
        m_uiUnpackedSize = m_uiStoredSize;
        if (!AddCopy(offset)) return reader.Fail();
    } else {
        if (!reader.ReadU32(&m_uiStoredSize) || !reader.ReadU32(&m_uiUnpackedSize) || !reader.ReadU32(&copies)) {
            return false;
        }
        // Each offset takes 4 bytes, so a count larger than remaining / 4 cannot fit. Rejecting it
        // first keeps a damaged count from looping or growing the array.
        if (copies > reader.Remaining() / 4) return reader.Fail();
        for (uint32_t i = 0; i < copies; ++i) {
            uint32_t offset = 0;
            if (!reader.ReadU32(&offset)) return false;
            if (!AddCopy(offset)) return reader.Fail();
        }
    }
    // Sizes are handed out as 32-bit signed values, and every copy must lie inside the data file.
    if (m_uiStoredSize > INT_MAX || m_uiUnpackedSize > INT_MAX) return reader.Fail();
    // A non-empty file with no copy would have nowhere to read from.
    if (m_iCopyCount == 0 && m_uiStoredSize > 0) return reader.Fail();
    for (int i = 0; i < m_iCopyCount; ++i) {
        // The sum is taken in 64 bits, so an offset near 4 GiB plus the size cannot wrap below the
        // file size.
        if (uint64_t(m_puiCopies[i]) + m_uiStoredSize > reader.GetDataFileSize()) return reader.Fail();
    }
    return true;
}
