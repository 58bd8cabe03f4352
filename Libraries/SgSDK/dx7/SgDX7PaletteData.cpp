/*
 * Keeps a DirectDraw palette in step with an engine palette for one renderer. The constructor
 * creates the palette through the current framebuffer's DirectDraw object and appends itself to
 * the palette's chain of renderer data. Find looks up this renderer's entry in that chain, and
 * Update copies the entries again when the palette's revision has moved.
 */
#include "Libraries/SgSDK/dx7/SgDX7PaletteData.h"

#include <cstring>

#include "Libraries/SgSDK/dx7/SgDX7DirectDraw.h"
#include "Libraries/SgSDK/dx7/SgDX7Framebuffer.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawPalette.h"

SgDX7PaletteData::SgDX7PaletteData(SgPalette* pkPalette, SgDX7Renderer* pkRenderer)
    : m_pkPalette(pkPalette), m_pkRenderer(pkRenderer) {
    // With no current framebuffer no DirectDraw palette is made, and Update then always returns
    // false.
    SgDX7Framebuffer* pkFramebuffer = pkRenderer->GetCurrentFramebuffer();
    if (pkFramebuffer) {
        PALETTEENTRY akEntries[SgPalette::NUM_ENTRIES];
        Entries(akEntries);
        if (FAILED(pkFramebuffer->GetDirectDraw()->GetDirectDraw()->CreatePalette(
                DDPCAPS_8BIT | DDPCAPS_ALLOW256, akEntries, &m_pkDirectDrawPalette, nullptr)))
            m_pkDirectDrawPalette = nullptr;
    }
    // Stores the revision at creation, so Update sends nothing until the palette changes.
    m_uiRevision = pkPalette->GetRevision();
    SgPalette::RendererData** ppkLink = nullptr;
    SgPalette::RendererData* pkHead = pkPalette->GetRendererData();
    if (!pkHead) {
        pkPalette->SetRendererData(this);
        return;
    }
    // Walks to the last link so existing renderer data stays ahead of this one.
    for (ppkLink = &pkHead->m_pkNext; *ppkLink; ppkLink = &(*ppkLink)->m_pkNext) {
    }
    *ppkLink = this;
}

SgDX7PaletteData::~SgDX7PaletteData() {
    D3D7SafeRelease(m_pkDirectDrawPalette);
}

SgDX7PaletteData* SgDX7PaletteData::Find(const SgPalette* pkPalette, const SgDX7Renderer* pkRenderer) {
    for (SgPalette::RendererData* pkData = pkPalette ? pkPalette->GetRendererData() : nullptr; pkData;
         pkData = pkData->m_pkNext) {
        // The chain can hold data of other types, which the cast skips; a null palette gives null.
        auto* pkOwn = dynamic_cast<SgDX7PaletteData*>(pkData);
        if (pkOwn && pkOwn->m_pkRenderer == pkRenderer) return pkOwn;
    }
    return nullptr;
}

void SgDX7PaletteData::Entries(PALETTEENTRY* pkEntries) const {
    std::memcpy(pkEntries, m_pkPalette->GetEntries(), SgPalette::ENTRY_BYTES);
    if (m_pkPalette->GetAlpha()) return;
    for (unsigned int i = 0; i < SgPalette::NUM_ENTRIES; ++i) pkEntries[i].peFlags = 255;
}

bool SgDX7PaletteData::Update() {
    // The revision is not advanced when no DirectDraw palette exists.
    if (m_pkPalette->GetRevision() == m_uiRevision || !m_pkDirectDrawPalette) return false;
    PALETTEENTRY akEntries[SgPalette::NUM_ENTRIES];
    Entries(akEntries);
    m_pkDirectDrawPalette->SetEntries(0, 0, SgPalette::NUM_ENTRIES, akEntries);
    m_uiRevision = m_pkPalette->GetRevision();
    return true;
}
