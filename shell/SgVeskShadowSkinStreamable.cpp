/*
 * Loads and saves the shadow skin record that follows the scene-object record, keeping the vertex
 * list and the paired first and second index lists in three arrays. LoadBinary empties them first
 * and stops at the first damaged count or failed index list, keeping what was read so far.
 * SaveBinary writes the same layout, with only as many parts as both lists can pair.
 */
#include "shell/SgVeskShadowSkinStreamable.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "shell/SgVeskStreamCount.h"

SG_IMPLEMENT_RTTI(SgVeskShadowSkinStreamable, SgAVObject);

namespace {

// The least a part takes in the file: its two counts.
constexpr size_t kMinPartBytes = 8;
// The bytes each point takes, the element size the vertex count is checked against.
constexpr size_t kVertexBytes = 12;

}  // namespace

SgVeskShadowSkinStreamable::~SgVeskShadowSkinStreamable() { Clear(); }

SgObject* SgVeskShadowSkinStreamable::CreateObject() { return new SgVeskShadowSkinStreamable; }

void SgVeskShadowSkinStreamable::Clear() {
    m_kFirstLists.Clear(true);
    m_kSecondLists.Clear(true);
    m_kVertices.Clear(true);
}

void SgVeskShadowSkinStreamable::LoadBinary(SgStream& kStream) {
    SgAVObject::LoadBinary(kStream);
    // Emptied before reading, so a reused object keeps nothing from an earlier load.
    Clear();
    if (kStream.ReadU32() != STREAM_VERSION) {
        kStream.MarkDamaged();
        return;
    }
    const uint32_t uiVertexCount = kStream.ReadU32();
    // Checked before Reserve, so a count larger than the remaining bytes can hold fails without
    // allocating.
    if (!SgVeskCheckCount(kStream, uiVertexCount, kVertexBytes)) return;
    m_kVertices.Reserve(static_cast<int>(uiVertexCount));
    for (uint32_t i = 0; i < uiVertexCount; ++i) {
        SgPoint3 kPoint;
        kPoint.LoadBinary(kStream);
        m_kVertices.Add(kPoint);
    }
    const uint32_t uiPartCount = kStream.ReadU32();
    if (!SgVeskCheckCount(kStream, uiPartCount, kMinPartBytes)) return;
    for (uint32_t i = 0; i < uiPartCount; ++i) {
        CVeskRCPtr<CShadowSkinTriangles> spFirst = new CShadowSkinTriangles;
        // Each part reads its first list, then its second; a failed read ends the load where it
        // stands.
        if (!spFirst->LoadIndices(kStream)) return;
        m_kFirstLists.Add(spFirst);
        CVeskRCPtr<CShadowSkinTriangles> spSecond = new CShadowSkinTriangles;
        // A failure here leaves this part's first list added without a partner; SaveBinary writes
        // only paired parts.
        if (!spSecond->LoadIndices(kStream)) return;
        m_kSecondLists.Add(spSecond);
    }
    kStream.ReadU32();  // the end mark, not checked
}

void SgVeskShadowSkinStreamable::SaveBinary(SgStream& kStream) {
    SgAVObject::SaveBinary(kStream);
    kStream.WriteU32(STREAM_VERSION);
    kStream.WriteU32(static_cast<uint32_t>(m_kVertices.GetCount()));
    for (int i = 0; i < m_kVertices.GetCount(); ++i) m_kVertices[i].SaveBinary(kStream);
    // Parts pair the two lists; an unpaired list has no part to go with.
    const int iParts = m_kFirstLists.GetCount() < m_kSecondLists.GetCount() ? m_kFirstLists.GetCount()
                                                                             : m_kSecondLists.GetCount();
    kStream.WriteU32(static_cast<uint32_t>(iParts));
    for (int i = 0; i < iParts; ++i) {
        m_kFirstLists[i]->SaveIndices(kStream);
        m_kSecondLists[i]->SaveIndices(kStream);
    }
    kStream.WriteU32(END_MARK);
}
