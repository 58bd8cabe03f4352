/*
 * Entries are set and read as a run of dwCount starting at index dwStart, with dwFlags passed
 * along; GetCaps reports the palette's capability bits.
 */
#pragma once
// A DirectDraw palette of 256 entries for 8-bit palettized surfaces.
#include "platform/d3d7/D3D7Types.h"
#include "platform/d3d7/D3D7Unknown.h"

class IDirectDrawPalette : public D3D7Unknown {
public:
    virtual HRESULT SetEntries(uint32_t dwFlags, uint32_t dwStart, uint32_t dwCount,
                               const PALETTEENTRY* pEntries) = 0;
    virtual HRESULT GetEntries(uint32_t dwFlags, uint32_t dwStart, uint32_t dwCount, PALETTEENTRY* pEntries) = 0;
    virtual HRESULT GetCaps(uint32_t* pdwCaps) = 0;
};
