/*
 * Holds a private copy of 256 palette entries. SetEntries and GetEntries copy ranges in and out
 * after checking that start plus count stays within 256. Only SetEntries raises the revision, and
 * it does so on every successful call, even with a count of zero.
 */
#include "platform/d3d7/GLPalette.h"

#include <algorithm>

GLPalette::GLPalette(uint32_t dwCaps, const PALETTEENTRY* pEntries) : m_dwCaps(dwCaps) {
    if (pEntries)
        std::copy(pEntries, pEntries + 256, m_akEntries);
}

HRESULT GLPalette::SetEntries(uint32_t, uint32_t dwStart, uint32_t dwCount, const PALETTEENTRY* pEntries) {
    // The bound is written as count > 256 - start so the sum cannot wrap. For example, start 250
    // with count 10 is rejected because 10 > 6, and start 256 with count 0 is accepted as an empty
    // copy.
    if (!pEntries || dwStart > 256 || dwCount > 256 - dwStart)
        return DDERR_INVALIDPARAMS;
    std::copy(pEntries, pEntries + dwCount, m_akEntries + dwStart);
    ++m_uiRevision;
    return DD_OK;
}

HRESULT GLPalette::GetEntries(uint32_t, uint32_t dwStart, uint32_t dwCount, PALETTEENTRY* pEntries) {
    if (!pEntries || dwStart > 256 || dwCount > 256 - dwStart)
        return DDERR_INVALIDPARAMS;
    std::copy(m_akEntries + dwStart, m_akEntries + dwStart + dwCount, pEntries);
    return DD_OK;
}

HRESULT GLPalette::GetCaps(uint32_t* pdwCaps) {
    if (!pdwCaps)
        return DDERR_INVALIDPARAMS;
    *pdwCaps = m_dwCaps;
    return DD_OK;
}
