#pragma once
// The DirectDraw palette that a renderer keeps for an engine palette, so palettized texture
// surfaces can carry it. Lives in the palette's renderer-data chain.
#include "Libraries/SgSDK/render/SgPalette.h"

class IDirectDrawPalette;
class SgDX7Renderer;

class SgDX7PaletteData : public SgPalette::RendererData {
public:
    // Makes the DirectDraw palette (none when that fails) and appends itself to the chain.
    SgDX7PaletteData(SgPalette* pkPalette, SgDX7Renderer* pkRenderer);
    ~SgDX7PaletteData() override;

    // Sends the entries again when the palette's revision changed; false when nothing was sent.
    bool Update();
    IDirectDrawPalette* GetDDPalette() const { return m_pkDDPalette; }
    SgDX7Renderer* GetRenderer() const { return m_pkRenderer; }

    static SgDX7PaletteData* Find(const SgPalette* pkPalette, const SgDX7Renderer* pkRenderer);

private:
    SgPalette* m_pkPalette;
    SgDX7Renderer* m_pkRenderer;
    IDirectDrawPalette* m_pkDDPalette = nullptr;
    unsigned int m_uiRevision = 0;
};
