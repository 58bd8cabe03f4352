/*
 * Base texture code: each texture joins the process-wide live list on construction and leaves it
 * on destruction, renderer data hangs off the texture in a chain it owns, and the static settings
 * live in one global that tests can reset.
 */
#include "Libraries/SgSDK/render/SgTexture.h"

#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgRendererDataChain.h"
#include "Libraries/SgSDK/render/SgTextureQuality.h"

SG_IMPLEMENT_RTTI(SgTexture, SgObjectNET);

namespace {
// Constant-initialised, so that textures made before main see a valid list.
constinit SgTextureGlobals g_kTextureGlobals;
}  // namespace

SgTextureGlobals& SgTextureGlobals::Get() { return g_kTextureGlobals; }

// Resets every global except the live list, which is copied out and put back; the quality levels
// are released first, before the struct holding their storage is overwritten.
void SgTextureGlobals::ResetForTests() {
    SgTextureQuality::ReleaseLevels();
    const SgLiveList<SgTexture> kLive = g_kTextureGlobals.m_kLiveTextures;
    g_kTextureGlobals = SgTextureGlobals();
    g_kTextureGlobals.m_kLiveTextures = kLive;
}

SgTexture::RendererData::~RendererData() {
    SgDeleteRendererDataChain(m_pkNext, &RendererData::m_pkNext);
}

// Uses freshly constructed LoadOptions, not the options set through SetDefaultLoadOptions.
SgTexture::SgTexture() : SgTexture(LoadOptions()) {}

SgTexture::SgTexture(const LoadOptions& kOptions) : m_kLoadOptions(kOptions) {
    SgTextureGlobals::Get().m_kLiveTextures.Append(this);
}

SgTexture::~SgTexture() {
    DeleteRendererData();
    SgTextureGlobals::Get().m_kLiveTextures.Remove(this);
}

void SgTexture::DeleteRendererData() {
    delete m_pkRendererData;
    m_pkRendererData = nullptr;
}

void SgTexture::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObjectNET::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

// The entry's back pointer is set to this texture before it joins the chain; a null entry is
// passed on to SgAppendRendererData unchanged.
void SgTexture::AddRendererData(RendererData* pkData) {
    if (pkData) pkData->m_pkTexture = this;
    SgAppendRendererData(m_pkRendererData, pkData);
}

bool SgTexture::RemoveRendererData(RendererData* pkData) { return SgRemoveRendererData(m_pkRendererData, pkData); }

SgTexture* SgTexture::GetListHead() { return SgTextureGlobals::Get().m_kLiveTextures.GetHead(); }

const SgTexture::LoadOptions& SgTexture::GetDefaultLoadOptions() {
    return SgTextureGlobals::Get().m_kDefaultLoadOptions;
}

void SgTexture::SetDefaultLoadOptions(const LoadOptions& kOptions) {
    SgTextureGlobals::Get().m_kDefaultLoadOptions = kOptions;
}

bool SgTexture::GetMipmapByDefault() { return SgTextureGlobals::Get().m_bMipmapByDefault; }

void SgTexture::SetMipmapByDefault(bool bMipmap) { SgTextureGlobals::Get().m_bMipmapByDefault = bMipmap; }
