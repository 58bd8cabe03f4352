#pragma once
// A renderer's DirectDraw palette for an engine palette, used by palettized textures. It is made
// once per palette and renderer and sends the entries again whenever the palette's revision moves.
#include "Libraries/SgSDK/render/SgPalette.h"
#include "platform/d3d7/D3D7Types.h"

class IDirectDrawPalette;
class SgDX7Renderer;

class SgDX7PaletteData : public SgPalette::RendererData {
public:
    // Makes the DirectDraw palette (none when that fails) and appends itself to the palette's chain.
    SgDX7PaletteData(SgPalette* pkPalette, SgDX7Renderer* pkRenderer);
    // Releases the DirectDraw palette; the chain it belongs to deletes it.
    ~SgDX7PaletteData() override;

    // Sends the entries again when the palette's revision changed; false when nothing was sent.
    bool Update();

    IDirectDrawPalette* GetDirectDrawPalette() const { return m_pkDirectDrawPalette; }
    SgDX7Renderer* GetRenderer() const { return m_pkRenderer; }
    // The data of this renderer in the palette's chain, or null.
    static SgDX7PaletteData* Find(const SgPalette* pkPalette, const SgDX7Renderer* pkRenderer);

private:
    // The entries as sent: a palette without alpha is sent opaque.
    void Entries(PALETTEENTRY* pkEntries) const;

    SgPalette* m_pkPalette;
    SgDX7Renderer* m_pkRenderer;
    IDirectDrawPalette* m_pkDirectDrawPalette = nullptr;
    unsigned int m_uiRevision = 0;
};
