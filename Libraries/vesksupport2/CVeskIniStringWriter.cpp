/*
 * Implements the in-memory writer. Each WriteLine appends the line's bytes and a CRLF pair to one
 * growing heap buffer, and GetText copies what has been written so far into a new string. The
 * buffer is freed with the capacity recorded for it.
 */
#include "Libraries/vesksupport2/CVeskIniStringWriter.h"

#include <cstring>

#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskMem.h"

CVeskIniStringWriter::~CVeskIniStringWriter() {
    if (m_pcBuffer) VeskMem::Free(m_pcBuffer, m_uiCapacity);
}

void CVeskIniStringWriter::Append(const char* bytes, size_t length) {
    if (length == 0) return;
    // The buffer grows only when the new bytes don't fit. A first buffer is 256 bytes, and the
    // wanted size keeps doubling until the bytes fit: 300 bytes into an empty writer skip 256 and
    // ask for 512.
    if (length > m_uiCapacity - m_uiLength) {
        size_t wanted = m_uiCapacity ? m_uiCapacity * 2 : 256;
        while (wanted - m_uiLength < length) wanted *= 2;
        size_t granted = 0;
        char* grown = static_cast<char*>(VeskMem::AllocWithSize(wanted, &granted));
        if (!grown) VeskLowLevelAbort("CVeskIniStringWriter: out of memory", __FILE__, __LINE__);
        if (m_uiLength) memcpy(grown, m_pcBuffer, m_uiLength);
        if (m_pcBuffer) VeskMem::Free(m_pcBuffer, m_uiCapacity);
        m_pcBuffer = grown;
        m_uiCapacity = granted;
    }
    memcpy(m_pcBuffer + m_uiLength, bytes, length);
    m_uiLength += length;
}

bool CVeskIniStringWriter::WriteLine(const VeskString& text) {
    Append(text.GetText(), static_cast<size_t>(text.GetLength()));
    Append("\r\n", 2);
    return true;
}

VeskString CVeskIniStringWriter::GetText() const {
    // An empty writer returns an empty string without touching the null buffer.
    if (m_uiLength == 0) return VeskString();
    return VeskString(m_pcBuffer, 0, static_cast<int>(m_uiLength));
}
