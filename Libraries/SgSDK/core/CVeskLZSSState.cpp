#include "Libraries/SgSDK/core/CVeskLZSSState.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/vesksupport2/CVeskLzssCodec.h"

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
            // A few bytes more than the window stay, which the decoder's whole-piece copies need
            // before the window.
            const int iKeep = Min(m_iOutputRead, kHistorySlack);
            const int iTail = m_iOutputFill - m_iOutputRead + iKeep;
            memmove(m_pucOutput, m_pucOutput + m_iOutputRead - iKeep, static_cast<size_t>(iTail));
            m_iOutputFill = iTail;
            m_iOutputRead = iKeep;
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
    if (m_bDamaged || m_iInputRead >= m_iInputFill) return false;
    const int iReadBefore = m_iInputRead;
    const int iResult = CVeskLzssCodec::DecodeCodes(m_pucInput, m_iInputFill, &m_iInputRead, m_pucOutput,
                                                    &m_iOutputFill, m_iOutputCapacity,
                                                    m_iOutputCapacity - m_iWindowSize, m_iWindowSize,
                                                    CVeskLzssCodec::Tail::Scratch);
    // A code cut off waits for the rest of it, unless no more input comes.
    if (iResult == CVeskLzssCodec::kDamaged || (iResult == CVeskLzssCodec::kCutOff && m_bEndOfInput)) {
        m_bDamaged = true;
    }
    return m_iInputRead > iReadBefore;
}
