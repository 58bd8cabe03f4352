#include "Libraries/SgSDK/core/CVeskLZSSState.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgSystem.h"

namespace {

int Min(int a, int b) { return a < b ? a : b; }

// The shared cache for buffers of this size; a cache of another size is replaced as the shared one
// (the decompressors still holding it keep it alive).
SgMemCache* SharedCache(SgPointer<SgMemCache>& spShared, size_t uiSize) {
    if (!spShared || spShared->GetBufferSize() != uiSize) spShared = new SgMemCache(uiSize);
    return spShared;
}

}  // namespace

CVeskLZSSState::CVeskLZSSState(int iWindowSize)
    : m_iWindowSize(iWindowSize > 0 ? iWindowSize : kDefaultWindowSize),
      m_iInputCapacity(m_iWindowSize + kSlack),
      m_iOutputCapacity(2 * m_iWindowSize + kSlack) {
    SgSystemState& kState = SgSystemState::Get();
    // One spare byte past each buffer's capacity.
    m_spInputCache = SharedCache(kState.m_spLzssInputBuffers, static_cast<size_t>(m_iInputCapacity) + 1);
    m_spOutputCache = SharedCache(kState.m_spLzssOutputBuffers, static_cast<size_t>(m_iOutputCapacity) + 1);
    if (m_spInputCache) m_pucInput = static_cast<unsigned char*>(m_spInputCache->GetBuffer());
    if (m_spOutputCache) m_pucOutput = static_cast<unsigned char*>(m_spOutputCache->GetBuffer());
}

CVeskLZSSState::~CVeskLZSSState() {
    if (m_spInputCache) m_spInputCache->ReleaseBuffer(m_pucInput);
    if (m_spOutputCache) m_spOutputCache->ReleaseBuffer(m_pucOutput);
}

int CVeskLZSSState::Read(void* pvBuffer, int iCount) {
    if (!HasBuffers() || !pvBuffer || iCount <= 0) return 0;
    auto* pucOut = static_cast<unsigned char*>(pvBuffer);
    int iDelivered = 0;
    for (;;) {
        bool bChanged = false;

        // While more input may come, the last window of output stays for later back references;
        // after the end of the input, or after damage, everything decoded is delivered.
        const bool bFinal = InputExhausted() || m_bDamaged;
        const int iLimit = bFinal ? m_iOutputFill : m_iOutputFill - m_iWindowSize;
        const int iAvailable = iLimit - m_iOutputRead;
        if (iAvailable > 0) {
            const int iTake = Min(iAvailable, iCount - iDelivered);
            memcpy(pucOut + iDelivered, m_pucOutput + m_iOutputRead, static_cast<size_t>(iTake));
            m_iOutputRead += iTake;
            iDelivered += iTake;
            bChanged = true;
            if (iDelivered == iCount) return iDelivered;
        }
        if (m_bDamaged) return iDelivered;

        if (m_iOutputRead >= iLimit && m_iOutputFill >= m_iOutputCapacity - m_iWindowSize) {
            const int iTail = m_iOutputFill - m_iOutputRead;
            memmove(m_pucOutput, m_pucOutput + m_iOutputRead, static_cast<size_t>(iTail));
            m_iOutputFill = iTail;
            m_iOutputRead = 0;
            bChanged = true;
        }

        if (Decode()) bChanged = true;

        if (m_iInputRead > 0) {
            const int iLeft = m_iInputFill - m_iInputRead;
            memmove(m_pucInput, m_pucInput + m_iInputRead, static_cast<size_t>(iLeft));
            m_iInputFill = iLeft;
            m_iInputRead = 0;
            bChanged = true;
        }

        if (!m_bDamaged && !m_bEndOfInput && m_iInputFill < m_iInputCapacity) {
            const int iWanted = m_iInputCapacity - m_iInputFill;
            int iGot = ReadRaw(m_pucInput + m_iInputFill, iWanted);
            if (iGot < 0) iGot = 0;
            if (iGot > iWanted) iGot = iWanted;
            m_iInputFill += iGot;
            if (iGot < iWanted) m_bEndOfInput = true;
            continue;
        }
        if (!bChanged) return iDelivered;
    }
}

bool CVeskLZSSState::Decode() {
    bool bConsumed = false;
    // A code is at most 4 bytes: while more input may come, the last 5 bytes wait for the rest.
    while (!m_bDamaged && m_iOutputFill < m_iOutputCapacity - m_iWindowSize) {
        const int iEnd = m_bEndOfInput ? m_iInputFill : m_iInputFill - 5;
        if (m_iInputRead >= iEnd) break;
        if (!DecodeCode()) {
            m_bDamaged = true;
            break;
        }
        bConsumed = true;
    }
    return bConsumed;
}

bool CVeskLZSSState::DecodeCode() {
    const unsigned char* in = m_pucInput + m_iInputRead;
    const int iHave = m_iInputFill - m_iInputRead;
    unsigned char* out = m_pucOutput;
    const int p = m_iOutputFill;
    const int iRoom = m_iOutputCapacity - p;
    const unsigned char c = in[0];

    int iCodeLength = 1;
    int iWritten = 0;
    if (c < 248) {
        out[p] = c;
        iWritten = 1;
    } else if (c == 255) {
        iCodeLength = 2;
        if (iHave < iCodeLength) return false;
        out[p] = in[1];
        iWritten = 1;
    } else if (c == 250 || c == 254 || c == 253) {
        iCodeLength = c == 250 ? 2 : c == 254 ? 3 : 4;
        if (iHave < iCodeLength) return false;
        const int iRun = c == 250 ? 3 : c == 254 ? in[2] : (in[2] | (in[3] << 8));
        if (iRun > m_iWindowSize || iRun > iRoom) return false;
        memset(out + p, in[1], static_cast<size_t>(iRun));
        iWritten = iRun;
    } else {
        // Copies: 251 and 249 with an 8-bit distance, 252 and 248 with a 16-bit one; 251 and 252
        // copy forwards, 249 and 248 read their source backwards.
        const bool bShort = c == 251 || c == 249;
        iCodeLength = bShort ? 3 : 4;
        if (iHave < iCodeLength) return false;
        const int iDistance = bShort ? in[1] : (in[1] | (in[2] << 8));
        const int n = in[iCodeLength - 1];
        if (n > 0) {
            if (iDistance < 1 || n > iRoom) return false;
            const int from = p - iDistance;
            if (c == 251 || c == 252) {
                if (iDistance >= m_iWindowSize || iDistance > p) return false;
                if (n <= iDistance) {
                    memcpy(out + p, out + from, static_cast<size_t>(n));
                } else {
                    for (int j = 0; j < n; ++j) out[p + j] = out[from + j];
                }
            } else {
                if (iDistance + n >= m_iWindowSize || iDistance + n - 1 > p) return false;
                for (int j = 0; j < n; ++j) out[p + j] = out[from - j];
            }
        }
        iWritten = n;
    }
    m_iInputRead += iCodeLength;
    m_iOutputFill += iWritten;
    return true;
}
