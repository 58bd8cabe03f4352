#include "Libraries/SgSDK/dx7/SgDX7PaletteData.h"

#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawPalette.h"

namespace {

// A palette without alpha draws opaque whatever its fourth bytes hold.
void FillEntries(const SgPalette& kPalette, PALETTEENTRY* pkEntries) {
    const unsigned char* pucSource = kPalette.GetEntries();
    for (unsigned int i = 0; i < SgPalette::NUM_ENTRIES; ++i) {
        pkEntries[i].peRed = pucSource[4 * i];
        pkEntries[i].peGreen = pucSource[4 * i + 1];
        pkEntries[i].peBlue = pucSource[4 * i + 2];
        pkEntries[i].peFlags = kPalette.GetAlpha() ? pucSource[4 * i + 3] : 255;
    }
}

}  // namespace

SgDX7PaletteData::SgDX7PaletteData(SgPalette* pkPalette, SgDX7Renderer* pkRenderer)
    : m_pkPalette(pkPalette), m_pkRenderer(pkRenderer) {
    PALETTEENTRY akEntries[SgPalette::NUM_ENTRIES];
    FillEntries(*pkPalette, akEntries);
    IDirectDraw7* pkDirectDraw = pkRenderer->GetDirectDraw();
    if (!pkDirectDraw || FAILED(pkDirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, akEntries,
                                                            &m_pkDDPalette, nullptr)))
        m_pkDDPalette = nullptr;
    m_uiRevision = pkPalette->GetRevision();
    RendererData** ppkLink = nullptr;
    RendererData* pkHead = pkPalette->GetRendererData();
    if (!pkHead) {
        pkPalette->SetRendererData(this);
        return;
    }
    for (ppkLink = &pkHead->m_pkNext; *ppkLink; ppkLink = &(*ppkLink)->m_pkNext) {}
    *ppkLink = this;
}

SgDX7PaletteData::~SgDX7PaletteData() {
    D3D7SafeRelease(m_pkDDPalette);
}

bool SgDX7PaletteData::Update() {
    if (!m_pkDDPalette || m_uiRevision == m_pkPalette->GetRevision()) return false;
    PALETTEENTRY akEntries[SgPalette::NUM_ENTRIES];
    FillEntries(*m_pkPalette, akEntries);
    m_pkDDPalette->SetEntries(0, 0, SgPalette::NUM_ENTRIES, akEntries);
    m_uiRevision = m_pkPalette->GetRevision();
    return true;
}

SgDX7PaletteData* SgDX7PaletteData::Find(const SgPalette* pkPalette, const SgDX7Renderer* pkRenderer) {
    if (!pkPalette) return nullptr;
    for (SgPalette::RendererData* pkData = pkPalette->GetRendererData(); pkData; pkData = pkData->m_pkNext) {
        auto* pkOurs = dynamic_cast<SgDX7PaletteData*>(pkData);
        if (pkOurs && pkOurs->m_pkRenderer == pkRenderer) return pkOurs;
    }
    return nullptr;
}
