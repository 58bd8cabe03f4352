/*
 * Slow paths of the byte reader, taken when a read or skip needs more than the window's unread
 * bytes. Each empties or compacts the window and then pulls from the source. Throughout, m_ulBase
 * + m_uiPosition stays equal to the position in the data. A failed take zero-fills its output and
 * sets the sticky failure flag.
 */
#include "Libraries/vesksupport2/CVeskByteReader.h"

namespace {

// What a source delivered, never more than was asked.
size_t Fetched(CVeskByteSource& source, void* out, size_t count) {
    const size_t got = source.Fetch(out, count);
    // Clamped, so that a source reporting more than was asked cannot push m_ulBase past the data.
    return got < count ? got : count;
}

}  // namespace

bool CVeskByteReader::TakeSlow(void* out, size_t count) {
    // A reader over memory has no source, so any read past its end fails here.
    if (m_bFailed || !m_pkSource || count > Remaining()) {
        if (count) memset(out, 0, count);
        return Fail();
    }
    uint8_t* to = static_cast<uint8_t*>(out);
    const size_t have = m_uiSize - m_uiPosition;
    if (have) memcpy(to, m_pucData + m_uiPosition, have);
    size_t wanted = count - have;
    // The whole window is now spent; for example, size 100, position 90 and count 30 give have 10,
    // wanted 20 and a base raised by 100.
    m_ulBase += m_uiSize;
    m_uiSize = m_uiPosition = 0;
    // Going through the window would take several refills, so one fetch straight into the output
    // is used instead.
    if (wanted >= m_uiCapacity) {
        // Too large for the window: straight from the source into place.
        const size_t got = Fetched(*m_pkSource, to + have, wanted);
        m_ulBase += got;
        if (got < wanted) {
            memset(out, 0, count);
            return Fail();
        }
        return true;
    }
    if (!FillWindow(wanted)) {
        memset(out, 0, count);
        return Fail();
    }
    memcpy(to + have, m_pucData, wanted);
    m_uiPosition = wanted;
    return true;
}

bool CVeskByteReader::SkipSlow(size_t count) {
    if (count == 0) return true;
    if (!m_pkSource || count > Remaining()) return Fail();
    // Skip comes here only when the window's unread bytes fall short of count.
    size_t wanted = count - (m_uiSize - m_uiPosition);
    m_ulBase += m_uiSize;
    m_uiSize = m_uiPosition = 0;
    while (wanted) {
        const size_t ask = wanted < m_uiCapacity ? wanted : m_uiCapacity;
        const size_t got = Fetched(*m_pkSource, m_pucWindow, ask);
        m_ulBase += got;
        if (got < ask) return Fail();
        wanted -= got;
    }
    return true;
}

bool CVeskByteReader::FillWindow(size_t count) {
    if (m_bFailed || !m_pkSource || count > Remaining() || count > m_uiCapacity) return false;
    const size_t unread = m_uiSize - m_uiPosition;
    if (unread && m_uiPosition) memmove(m_pucWindow, m_pucWindow + m_uiPosition, unread);
    m_ulBase += m_uiPosition;
    m_uiPosition = 0;
    m_uiSize = unread;
    // The data's bytes that are neither consumed nor already in the window; they cap the fetch.
    const uint64_t left = m_ulTotal - m_ulBase - unread;
    const size_t ask = static_cast<size_t>(left < m_uiCapacity - unread ? left : m_uiCapacity - unread);
    m_uiSize += Fetched(*m_pkSource, m_pucWindow + unread, ask);
    return count <= m_uiSize;
}
