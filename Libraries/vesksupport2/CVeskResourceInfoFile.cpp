/*
 * Reads an info file's record as a file record followed by a 4-byte length and that many info
 * bytes. The bytes are held in a VeskMem block, which is freed with the same length; GetInfo
 * copies out of it.
 */
#include "Libraries/vesksupport2/CVeskResourceInfoFile.h"

#include <climits>
#include <cstring>

#include "Libraries/vesksupport2/CVeskResourceIndexReader.h"

CVeskResourceInfoFile::~CVeskResourceInfoFile() {
    if (m_pucInfo) VeskMem::Free(m_pucInfo, static_cast<size_t>(m_iInfoLength));
}

bool CVeskResourceInfoFile::ReadRecord(CVeskResourceIndexReader& reader) {
    if (!CVeskResourceFile::ReadRecord(reader)) return false;
    uint32_t length = 0;
    if (!reader.ReadU32(&length)) return false;
    if (length == 0) return true;
    // A length beyond the bytes left, or beyond what an int holds, marks the index damaged before
    // anything is allocated.
    if (length > reader.Remaining() || length > INT_MAX) return reader.Fail();
    m_pucInfo = static_cast<unsigned char*>(VeskMem::Alloc(length));
    if (!m_pucInfo) return reader.Fail();
    m_iInfoLength = static_cast<int>(length);
    return reader.ReadBytes(m_pucInfo, length);
}

int CVeskResourceInfoFile::GetInfo(void* out, int count) const {
    if (!out || count <= 0) return 0;
    const int n = count < m_iInfoLength ? count : m_iInfoLength;
    memcpy(out, m_pucInfo, static_cast<size_t>(n));
    return n;
}
