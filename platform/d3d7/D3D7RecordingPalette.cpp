/*
 * Stores 256 palette entries and the creation flags, with range-checked bulk reads and writes.
 * Each call is logged through Record first, and a failed Record is returned before any argument is
 * checked.
 */
#include "platform/d3d7/D3D7RecordingPalette.h"

D3D7RecordingPalette::D3D7RecordingPalette(const D3D7RecordingContextPtr& spContext, uint32_t uiCaps,
                                           const PALETTEENTRY* pEntries)
    : D3D7RecordedObject(spContext, "palette"), m_uiCaps(uiCaps) {
    // The constructor always reads 256 entries from pEntries, whatever the flags say, and uses
    // zeroed entries when pEntries is null.
    for (int i = 0; i < 256; ++i) m_akEntries[i] = pEntries ? pEntries[i] : PALETTEENTRY();
}

HRESULT D3D7RecordingPalette::SetEntries(uint32_t dwFlags, uint32_t dwStart, uint32_t dwCount,
                                         const PALETTEENTRY* pEntries) {
    HRESULT hr = Record("SetEntries",
                                     D3D7RecordingContext::Format("0x%x, %u, %u", dwFlags, dwStart, dwCount));
    if (FAILED(hr)) return hr;
    // The count is tested against 256 - dwStart only after dwStart is known to be at most 256, so
    // the subtraction cannot wrap. For example, start 250 allows up to 6 entries, and 7 is
    // refused. dwFlags is only logged.
    if (!pEntries || dwStart > 256 || dwCount > 256 - dwStart) return DDERR_INVALIDPARAMS;
    for (uint32_t i = 0; i < dwCount; ++i) m_akEntries[dwStart + i] = pEntries[i];
    return DD_OK;
}

HRESULT D3D7RecordingPalette::GetEntries(uint32_t dwFlags, uint32_t dwStart, uint32_t dwCount,
                                         PALETTEENTRY* pEntries) {
    HRESULT hr = Record("GetEntries",
                                     D3D7RecordingContext::Format("0x%x, %u, %u", dwFlags, dwStart, dwCount));
    if (FAILED(hr)) return hr;
    if (!pEntries || dwStart > 256 || dwCount > 256 - dwStart) return DDERR_INVALIDPARAMS;
    // Reads follow the same bounds as SetEntries, so a zero count at start 256 succeeds and copies
    // nothing.
    for (uint32_t i = 0; i < dwCount; ++i) pEntries[i] = m_akEntries[dwStart + i];
    return DD_OK;
}

HRESULT D3D7RecordingPalette::GetCaps(uint32_t* pdwCaps) {
    HRESULT hr = Record("GetCaps", "");
    if (FAILED(hr)) return hr;
    if (!pdwCaps) return DDERR_INVALIDPARAMS;
    *pdwCaps = m_uiCaps;
    return DD_OK;
}
