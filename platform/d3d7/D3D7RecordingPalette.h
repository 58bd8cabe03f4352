/*
 * Declares the palette object, whose only state is its creation flags and a fixed table that is
 * never resized.
 */
#pragma once
// A palette of the recording device: 256 entries in memory.
#include <string>

#include "platform/d3d7/D3D7RecordingContext.h"
#include "platform/d3d7/IDirectDrawPalette.h"

class D3D7RecordingPalette : public D3D7RecordedObject<IDirectDrawPalette> {
public:
    D3D7RecordingPalette(const D3D7RecordingContextPtr& spContext, uint32_t uiCaps, const PALETTEENTRY* pEntries);

    HRESULT SetEntries(uint32_t dwFlags, uint32_t dwStart, uint32_t dwCount, const PALETTEENTRY* pEntries) override;
    HRESULT GetEntries(uint32_t dwFlags, uint32_t dwStart, uint32_t dwCount, PALETTEENTRY* pEntries) override;
    HRESULT GetCaps(uint32_t* pdwCaps) override;

    // Gives other code read access to all 256 entries without logging a call.
    const PALETTEENTRY* GetEntryTable() const { return m_akEntries; }

protected:
    ~D3D7RecordingPalette() override = default;

private:
    uint32_t m_uiCaps;
    PALETTEENTRY m_akEntries[256];
};
