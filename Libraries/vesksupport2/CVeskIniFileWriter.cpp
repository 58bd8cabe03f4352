/*
 * Buffers INI lines in one 64 KiB block and hands them to the file system in large writes. Open
 * allocates the block and opens the file, WriteLine stages each line and its CR LF through Put,
 * and Close flushes, then commits or abandons the file. Any failed write latches m_bFailed, so
 * later lines are refused and Close throws the new file away.
 */
#include "Libraries/vesksupport2/CVeskIniFileWriter.h"

#include <cstring>

#include "Libraries/vesksupport2/CVeskIniFileReader.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "Libraries/vesksupport2/VeskMem.h"

namespace {

// The destructor frees the block with this same size.
constexpr int kBufferSize = 65536;

}  // namespace

CVeskIniFileWriter::~CVeskIniFileWriter() {
    // A handle still open means Close never ran; abandoning keeps the old file.
    if (m_iHandle >= 0) VeskFileAbandon(m_iHandle);
    if (m_pcBuffer) VeskMem::Free(m_pcBuffer, kBufferSize);
}

bool CVeskIniFileWriter::Open() {
    // A second Open keeps the open file and whatever waits in the buffer.
    if (m_iHandle >= 0) return true;
    if (!m_pcBuffer) m_pcBuffer = static_cast<char*>(VeskMem::Alloc(kBufferSize));
    if (!m_pcBuffer) return false;
    m_iHandle = VeskFileOpen(CVeskIniFileReader::SystemPath(m_kPath).GetText(), 3, -1);
    m_iFill = 0;
    m_bFailed = false;
    return m_iHandle >= 0;
}

bool CVeskIniFileWriter::Flush() {
    // Written even when nothing waits: an archive entry that the open found refuses every write,
    // and an empty file must not pass for saved there.
    const bool ok = VeskFileWrite(m_iHandle, m_pcBuffer, m_iFill) == m_iFill;
    m_iFill = 0;
    return ok;
}

bool CVeskIniFileWriter::Put(const char* bytes, int length) {
    // With 65500 bytes waiting, 36 fit: a 30-byte line is copied, while a 40-byte line flushes the
    // 65500 and starts the block afresh.
    if (length <= kBufferSize - m_iFill) {
        memcpy(m_pcBuffer + m_iFill, bytes, static_cast<size_t>(length));
        m_iFill += length;
        return true;
    }
    if (!Flush()) return false;
    // A piece of at least the block's size goes straight to the file, after what waited.
    if (length >= kBufferSize) return VeskFileWrite(m_iHandle, bytes, length) == length;
    memcpy(m_pcBuffer, bytes, static_cast<size_t>(length));
    m_iFill = length;
    return true;
}

bool CVeskIniFileWriter::WriteLine(const VeskString& text) {
    if (m_iHandle < 0 || m_bFailed) return false;
    if (!Put(text.GetText(), text.GetLength()) || !Put("\r\n", 2)) m_bFailed = true;
    return !m_bFailed;
}

bool CVeskIniFileWriter::Close() {
    if (m_iHandle < 0) return false;
    const bool written = !m_bFailed && Flush();
    const int handle = m_iHandle;
    // Cleared first, so the destructor never abandons a handle already closed or abandoned.
    m_iHandle = -1;
    if (!written) {
        VeskFileAbandon(handle);
        return false;
    }
    return VeskFileClose(handle) == 0;
}
