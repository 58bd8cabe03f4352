/*
 * Keeps a blit source's names, pixel data and renderer data chain, and ties each instance to the
 * global live list from construction to destruction. The two value constructors delegate to the
 * default one, so each object joins the list exactly once before its image is set. Size queries
 * ask the head renderer entry first and fall back to the pixel data. Streaming goes through the
 * image-source record helpers, and the link pass resolves the pixel data and then has the
 * renderers prepare the source.
 */
#include "Libraries/SgSDK/render/SgBltSource.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgImageSourceRecord.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgRendererDataChain.h"
#include "Libraries/SgSDK/render/SgRendererList.h"

SG_IMPLEMENT_RTTI(SgBltSource, SgObject);

SgBltSource::RendererData::~RendererData() {
    // Frees the rest of the chain through the next pointers; this is how deleting the head deletes
    // every entry.
    SgDeleteRendererDataChain(m_pkNext, &RendererData::m_pkNext);
}

SgBltSource::SgBltSource() {
    SgRenderStateGlobals::Get().m_kLiveBltSources.Append(this);
}

SgBltSource::SgBltSource(const char* pcFileName) : SgBltSource() {
    // Two separate copies are made, so FreeNames can free each name on its own.
    m_pcFileName = SgCopyCString(pcFileName);
    m_pcPath = SgCopyCString(pcFileName);
}

SgBltSource::SgBltSource(SgPixelData* pkPixelData) : SgBltSource() { m_spPixelData = pkPixelData; }

SgBltSource::~SgBltSource() {
    FreeNames();
    // Deleting the head frees the whole chain, because each entry frees its successor.
    delete m_pkRendererData;
    m_pkRendererData = nullptr;

    SgRenderStateGlobals::Get().m_kLiveBltSources.Remove(this);

    m_spPixelData = nullptr;
}

SgObject* SgBltSource::CreateObject() { return new SgBltSource; }

SgBltSource* SgBltSource::GetListHead() { return SgRenderStateGlobals::Get().m_kLiveBltSources.GetHead(); }

void SgBltSource::FreeNames() {
    SgFreeCString(m_pcFileName);
    SgFreeCString(m_pcPath);
    m_pcFileName = nullptr;
    m_pcPath = nullptr;
}

void SgBltSource::AddRendererData(RendererData* pkData) {
    // The entry records its owning source before it joins the chain; a null entry is still passed
    // to the append.
    if (pkData) pkData->m_pkSource = this;
    SgAppendRendererData(m_pkRendererData, pkData);
}

bool SgBltSource::RemoveRendererData(RendererData* pkData) { return SgRemoveRendererData(m_pkRendererData, pkData); }

unsigned int SgBltSource::GetWidth() const {
    // Only the head entry, the first renderer that prepared the source, gives the size.
    if (m_pkRendererData) return m_pkRendererData->GetWidth();
    return m_spPixelData ? m_spPixelData->GetWidth(0) : 0;
}

unsigned int SgBltSource::GetHeight() const {
    if (m_pkRendererData) return m_pkRendererData->GetHeight();
    return m_spPixelData ? m_spPixelData->GetHeight(0) : 0;
}

bool SgBltSource::PrepareOnAllRenderers() { return SgRendererList::PrepareBltSource(this); }

void SgBltSource::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    SgImageSourceRecord::Load(kStream, m_pcFileName, m_pcPath);
}

void SgBltSource::LinkObject(SgStream& kStream) {
    SgObject::LinkObject(kStream);
    // A record saved without pixel data carries no link id, so the pointer stays null in that
    // case.
    if (kStream.GetNumberOfLinkIDs()) m_spPixelData = kStream.GetObjectFromLinkID<SgPixelData>();
    // A blit source that no renderer can prepare still loads; Blt tries again when it is used.
    PrepareOnAllRenderers();
}

bool SgBltSource::RegisterStreamables(SgStream& kStream) {
    if (!SgObject::RegisterStreamables(kStream)) return false;
    SgImageSourceRecord::Register(kStream, m_pcFileName, m_spPixelData);
    return true;
}

void SgBltSource::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    SgImageSourceRecord::Save(kStream, m_pcFileName, m_spPixelData);
}

void SgBltSource::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}
