/*
 * A texture whose image comes either from a file name or from pixel data passed in. When
 * preloading is on, creation and linking prepare it on every renderer at once; otherwise it stays
 * unprepared. Loading reads the source through SgImageSourceRecord. It then either registers the
 * texture in the shared-texture map by path, or redirects the stream's links to the texture
 * already stored there. After linking, the pixel data may be shrunk by the quality factor before
 * preparation, and size queries prefer renderer data over pixel data.
 */
#include "Libraries/SgSDK/render/SgSourceTexture.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgSharedTextureMap.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgImageSourceRecord.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgRendererList.h"
#include "Libraries/SgSDK/render/SgTextureQuality.h"

SG_IMPLEMENT_RTTI(SgSourceTexture, SgTexture);
SG_IMPLEMENT_RTTI(SgSourceCubeMap, SgSourceTexture);

SgSourceTexture::SgSourceTexture() = default;

SgSourceTexture::SgSourceTexture(const LoadOptions& kOptions) : SgTexture(kOptions) {}

SgSourceTexture::~SgSourceTexture() {
    SgFreeCString(m_pcFileName);
    SgFreeCString(m_pcPath);
    m_pcFileName = nullptr;
    m_pcPath = nullptr;
    m_spPixelData = nullptr;
}

SgObject* SgSourceTexture::CreateObject() { return new SgSourceTexture; }

SgSourceTexture* SgSourceTexture::CreateFromFile(const char* pcFileName, const LoadOptions& kOptions) {
    SgSourceTexture* pkTexture = new SgSourceTexture(kOptions);
    if (!pkTexture) return nullptr;
    pkTexture->m_pcFileName = SgCopyCString(pcFileName);
    // The path starts as the same name; LoadPixelDataFromFile reads from the path.
    pkTexture->m_pcPath = SgCopyCString(pcFileName);
    return FinishCreation(pkTexture);
}

SgSourceTexture* SgSourceTexture::CreateFromPixelData(SgPixelData* pkPixelData, const LoadOptions& kOptions) {
    SgSourceTexture* pkTexture = new SgSourceTexture(kOptions);
    if (!pkTexture) return nullptr;
    pkTexture->m_spPixelData = pkPixelData;
    return FinishCreation(pkTexture);
}

SgSourceTexture* SgSourceTexture::FinishCreation(SgSourceTexture* pkTexture) {
    // Without preloading, the texture is returned unprepared.
    if (!GetPreloadTextures() || pkTexture->PrepareOnAllRenderers()) return pkTexture;
    // Destroyed unless a renderer kept a reference of its own.
    const SgPointer<SgSourceTexture> spDropped = pkTexture;
    return nullptr;
}

bool SgSourceTexture::PrepareOnAllRenderers() { return SgRendererList::PrepareTexture(this); }

void SgSourceTexture::ReduceSize(unsigned int uiFactor) {
    // Any other factor, including 1, leaves the pixel data unchanged.
    if (uiFactor != 2 && uiFactor != 4 && uiFactor != 8 && uiFactor != 16) return;
    SgPixelData* pkSource = m_spPixelData;
    if (!pkSource) return;
    const unsigned int uiWidth = pkSource->GetWidth(0) / uiFactor;
    const unsigned int uiHeight = pkSource->GetHeight(0) / uiFactor;
    // Integer division drops leftover columns and rows. 256 x 128 reduced by 4 gives 64 x 32, but
    // 8 x 4 reduced by 4 gives 2 x 1 and is refused.
    if (uiWidth <= 1 || uiHeight <= 1) return;
    const SgPixelFormat& kFormat = pkSource->GetPixelFormat();
    // Compressed blocks and palette indices cannot be copied pixel by pixel.
    if (kFormat.IsCompressed() || pkSource->GetPalette()) return;
    const unsigned int uiBytes = pkSource->GetBytesPerPixel();
    if (!uiBytes || !pkSource->GetPixels()) return;

    // The result has one level only, so any mipmaps of the source are dropped.
    SgPointer<SgPixelData> spReduced = new SgPixelData(uiWidth, uiHeight, kFormat, 1);
    if (!spReduced || !spReduced->GetPixels()) return;
    // Point sampling: each output pixel takes the source pixel just before the centre of its
    // factor x factor block.
    const unsigned int uiOffset = uiFactor / 2 - 1;
    for (unsigned int y = 0; y < uiHeight; ++y) {
        for (unsigned int x = 0; x < uiWidth; ++x) {
            memcpy(spReduced->GetPixel(x, y, 0),
                   pkSource->GetPixel(uiOffset + uiFactor * x, uiOffset + uiFactor * y, 0), uiBytes);
        }
    }
    // The old pixel data is released here unless something else holds it.
    m_spPixelData = spReduced;
}

unsigned int SgSourceTexture::GetWidth() const {
    // Once a renderer holds data, its size is used instead of the pixel data's, which may have
    // been released.
    if (const RendererData* pkData = GetRendererData()) return pkData->GetWidth();
    return m_spPixelData ? m_spPixelData->GetWidth(0) : 0;
}

unsigned int SgSourceTexture::GetHeight() const {
    if (const RendererData* pkData = GetRendererData()) return pkData->GetHeight();
    return m_spPixelData ? m_spPixelData->GetHeight(0) : 0;
}

void SgSourceTexture::LoadPixelDataFromFile() {
    // Textures made from pixel data have no file name, so they are left as they are.
    if (!m_pcFileName) return;
    SgImageConverter* pkConverter = SgImageConverter::GetImageConverter();
    // The current pixel data is offered for reuse. Without a converter, the pixel data is cleared.
    m_spPixelData = pkConverter ? pkConverter->ReadImageFile(m_pcPath, m_spPixelData) : nullptr;
}

void SgSourceTexture::ReleasePixelData() { m_spPixelData = nullptr; }

void SgSourceTexture::LoadBinary(SgStream& kStream) {
    SgTexture::LoadBinary(kStream);
    // The link count is noted in the stream rather than in the object: the link pass may run on the
    // shared texture in place of this one.
    if (SgImageSourceRecord::Load(kStream, m_pcFileName, m_pcPath)) {
        // The lookup is by path, so records that name the same path end up sharing one texture.
        SgSourceTexture* pkShared = SgDynamicCast<SgSourceTexture>(SgFindSharedTexture(m_pcPath));
        if (pkShared && pkShared != this) {
            // Links to this record now reach the texture loaded first; this one is dropped when the
            // loader lets go of it after the record.
            kStream.ReplaceLoadedObject(this, pkShared);
        } else {
            // Later records with this path resolve to this texture.
            SgAddSharedTexture(m_pcPath, this);
        }
    }

    m_kLoadOptions.m_uiPixelLayout = kStream.ReadU32();
    // In files older than that version, a PIX_LAYOUT_4 value is read as the default layout.
    if (kStream.GetFileVersion() < PIXEL_LAYOUT_4_VERSION && m_kLoadOptions.m_uiPixelLayout == PIX_LAYOUT_4) {
        m_kLoadOptions.m_uiPixelLayout = PIX_DEFAULT;
    }
    m_kLoadOptions.m_uiMipMapMode = kStream.ReadU32();
    m_kLoadOptions.m_uiAlphaFormat = kStream.ReadU32();
    // The record's last byte is read and not kept.
    kStream.ReadU8();
}

void SgSourceTexture::LinkObject(SgStream& kStream) {
    SgTexture::LinkObject(kStream);
    // A record without link ids has no pixel data to link.
    if (kStream.GetNumberOfLinkIDs()) m_spPixelData = kStream.GetObjectFromLinkID<SgPixelData>();
}

bool SgSourceTexture::PostLinkObject() {
    if (m_spPixelData) {
        // Reduction runs before preparation, so renderers receive the reduced image.
        ReduceSize(
            SgTextureQuality::GetTextureReductionFactor(m_spPixelData->GetWidth(0), m_spPixelData->GetHeight(0)));
    }
    // Without preloading, nothing is prepared and false is returned.
    if (!GetPreloadTextures()) return false;
    return PrepareOnAllRenderers();
}

bool SgSourceTexture::RegisterStreamables(SgStream& kStream) {
    if (!SgTexture::RegisterStreamables(kStream)) return false;
    SgImageSourceRecord::Register(kStream, m_pcFileName, m_spPixelData);
    return true;
}

void SgSourceTexture::SaveBinary(SgStream& kStream) {
    SgTexture::SaveBinary(kStream);
    SgImageSourceRecord::Save(kStream, m_pcFileName, m_spPixelData);
    kStream.WriteU32(m_kLoadOptions.m_uiPixelLayout);
    kStream.WriteU32(m_kLoadOptions.m_uiMipMapMode);
    kStream.WriteU32(m_kLoadOptions.m_uiAlphaFormat);
    kStream.WriteU8(m_ucFlag);
}

bool SgSourceTexture::IsEqual(const SgObject* pkObject) const {
    if (!SgTexture::IsEqual(pkObject)) return false;
    const SgSourceTexture* pkOther = SgDynamicCast<SgSourceTexture>(pkObject);
    if (!pkOther) return false;
    // The file names must both be missing or both match; the path is not compared.
    if ((m_pcFileName == nullptr) != (pkOther->m_pcFileName == nullptr)) return false;
    if (m_pcFileName && strcmp(m_pcFileName, pkOther->m_pcFileName) != 0) return false;
    if (m_spPixelData) {
        // Pixel data is compared by content, not by pointer.
        if (!pkOther->m_spPixelData || !m_spPixelData->IsEqual(pkOther->m_spPixelData)) return false;
    } else if (pkOther->m_spPixelData) {
        return false;
    }
    return m_kLoadOptions == pkOther->m_kLoadOptions && m_ucFlag == pkOther->m_ucFlag;
}

void SgSourceTexture::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTexture::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}
