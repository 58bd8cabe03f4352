#pragma once
// A DirectDraw palette for the OpenGL device. Its revision grows with every change, so palettized
// textures know when to expand their pixels again.
#include "platform/d3d7/IDirectDrawPalette.h"

class GLPalette : public IDirectDrawPalette {
public:
    GLPalette(uint32_t dwCaps, const PALETTEENTRY* pEntries);

    HRESULT SetEntries(uint32_t dwFlags, uint32_t dwStart, uint32_t dwCount, const PALETTEENTRY* pEntries) override;
    HRESULT GetEntries(uint32_t dwFlags, uint32_t dwStart, uint32_t dwCount, PALETTEENTRY* pEntries) override;
    HRESULT GetCaps(uint32_t* pdwCaps) override;

    const PALETTEENTRY* GetTable() const { return m_akEntries; }
    uint32_t GetRevision() const { return m_uiRevision; }

private:
    uint32_t m_dwCaps;
    uint32_t m_uiRevision = 1;
    PALETTEENTRY m_akEntries[256];
};
