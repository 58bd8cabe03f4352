/*
 * Keeps a growable array of screen rectangles and a counted reference to a texturing property, and
 * streams, clones and compares both. The array is raw memory: Reserve constructs every slot up to
 * the capacity and FreeRects destroys every slot, so count and capacity must stay in step with
 * those two functions. RemoveAllScreenRects keeps the storage for reuse. Loading reads the
 * rectangles and a link id that LinkObject turns back into the property; RegisterStreamables adds
 * the property before saving.
 */
#include "Libraries/SgSDK/render/SgScreenTexture.h"

#include <new>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgRendererList.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgScreenTexture, SgObject);

namespace {

// The C++ remainder keeps the sign of the dividend, so a negative remainder is moved up by one
// size. On a 640-pixel screen, -650 gives -10 and then 630; 700 gives 60.
int Wrap(int iValue, unsigned int uiSize) {
    // A zero size would divide by zero, so the value is returned unchanged.
    if (!uiSize) return iValue;
    const int iSize = static_cast<int>(uiSize);
    const int iWrapped = iValue % iSize;
    return iWrapped < 0 ? iWrapped + iSize : iWrapped;
}

}  // namespace

SgScreenTexture::SgScreenTexture() = default;

SgScreenTexture::SgScreenTexture(SgTexturingProperty* pkProperty) : m_spTexProp(pkProperty) {}

SgScreenTexture::~SgScreenTexture() {
    // Renderers are told while the rectangles and the property are still intact.
    SgRendererList::ReleaseScreenTexture(this);
    m_spTexProp = nullptr;
    FreeRects();
}

SgObject* SgScreenTexture::CreateObject() { return new SgScreenTexture; }

void SgScreenTexture::FreeRects() {
    if (m_pkRects) {
        // Reserve constructed every slot up to the capacity, so each one is destroyed, not just
        // the counted ones.
        for (unsigned int i = 0; i < m_uiCapacity; ++i) m_pkRects[i].~ScreenRect();
        VeskMem::Free(m_pkRects, sizeof(ScreenRect) * m_uiCapacity);
    }
    m_pkRects = nullptr;
    m_uiCount = 0;
    m_uiCapacity = 0;
}

bool SgScreenTexture::Reserve(unsigned int uiCapacity) {
    if (uiCapacity <= m_uiCapacity) return true;
    auto* pkRects = static_cast<ScreenRect*>(VeskMem::Alloc(sizeof(ScreenRect) * uiCapacity));
    if (!pkRects) return false;
    // Slots below the count copy the old rectangles and the rest are default rectangles, so every
    // slot holds a live object.
    for (unsigned int i = 0; i < uiCapacity; ++i) new (pkRects + i) ScreenRect(i < m_uiCount ? m_pkRects[i] : ScreenRect());
    // FreeRects zeroes the count, so the count is saved here and restored afterwards.
    const unsigned int uiCount = m_uiCount;
    FreeRects();
    m_pkRects = pkRects;
    m_uiCount = uiCount;
    m_uiCapacity = uiCapacity;
    return true;
}

const SgScreenTexture::ScreenRect* SgScreenTexture::GetScreenRect(unsigned int uiIndex) const {
    return uiIndex < m_uiCount ? &m_pkRects[uiIndex] : nullptr;
}

SgScreenTexture::ScreenRect* SgScreenTexture::GetScreenRect(unsigned int uiIndex) {
    return uiIndex < m_uiCount ? &m_pkRects[uiIndex] : nullptr;
}

bool SgScreenTexture::AddScreenRect(const ScreenRect& kRect) {
    if (m_uiCount == m_uiCapacity) {
        // The rectangle may be one of ours, which the growth moves.
        const ScreenRect kKept = kRect;
        // Capacity grows 0, 1, 2, 4, 8 and so on. If Reserve fails, the old array is left
        // untouched.
        if (!Reserve(m_uiCapacity ? m_uiCapacity * 2 : 1)) return false;
        m_pkRects[m_uiCount++] = kKept;
        return true;
    }
    m_pkRects[m_uiCount++] = kRect;
    return true;
}

bool SgScreenTexture::AddScreenRect(short sTop, short sLeft, unsigned short usWidth, unsigned short usHeight,
                                    unsigned short usTexTop, unsigned short usTexLeft, const SgColorA& kColor) {
    ScreenRect kRect;
    kRect.m_sPixTop = sTop;
    kRect.m_sPixLeft = sLeft;
    kRect.m_usPixWidth = usWidth;
    kRect.m_usPixHeight = usHeight;
    kRect.m_usTexTop = usTexTop;
    kRect.m_usTexLeft = usTexLeft;
    kRect.m_kColor = kColor;
    return AddScreenRect(kRect);
}

void SgScreenTexture::RemoveAllScreenRects() { m_uiCount = 0; }

void SgScreenTexture::SetTexturingProperty(SgTexturingProperty* pkProperty) { m_spTexProp = pkProperty; }

void SgScreenTexture::GetWrappedPosition(const ScreenRect& kRect, unsigned int uiScreenWidth,
                                         unsigned int uiScreenHeight, int& riX, int& riY) {
    riX = Wrap(kRect.m_sPixLeft, uiScreenWidth);
    riY = Wrap(kRect.m_sPixTop, uiScreenHeight);
}

SgObject* SgScreenTexture::CreateClone() {
    SgScreenTexture* pkClone = new SgScreenTexture(m_spTexProp);
    if (!pkClone) return nullptr;
    // The clone is entered in the clone map before the rectangles are copied.
    RegisterClone(this, pkClone);
    // If the storage cannot be had, the clone is still returned, with no rectangles.
    if (m_uiCount && pkClone->Reserve(m_uiCount)) {
        for (unsigned int i = 0; i < m_uiCount; ++i) pkClone->m_pkRects[i] = m_pkRects[i];
        pkClone->m_uiCount = m_uiCount;
    }
    return pkClone;
}

void SgScreenTexture::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    // The old rectangles are freed first, so any early return leaves the texture empty.
    FreeRects();
    const unsigned int uiCount = kStream.ReadU32();
    // Each record is 28 bytes: six 16-bit fields and four floats.
    if (!kStream.CheckRemaining(uiCount, RECT_RECORD_SIZE)) return;
    if (uiCount && !Reserve(uiCount)) {
        kStream.MarkDamaged();
        return;
    }
    for (unsigned int i = 0; i < uiCount; ++i) {
        ScreenRect& kRect = m_pkRects[i];
        // The signed positions were written as their 16-bit patterns, so casting back restores
        // negative values.
        kRect.m_sPixTop = static_cast<short>(kStream.ReadU16());
        kRect.m_sPixLeft = static_cast<short>(kStream.ReadU16());
        kRect.m_usPixWidth = kStream.ReadU16();
        kRect.m_usPixHeight = kStream.ReadU16();
        kRect.m_usTexTop = kStream.ReadU16();
        kRect.m_usTexLeft = kStream.ReadU16();
        float afColor[4];
        kStream.ReadF32Array(afColor, 4);
        kRect.m_kColor = SgColorA(afColor[0], afColor[1], afColor[2], afColor[3]);
    }
    // The count is set only after every record has been read.
    m_uiCount = uiCount;
    // LinkObject later resolves this link id into the property.
    kStream.ReadLinkID();
}

void SgScreenTexture::LinkObject(SgStream& kStream) {
    SgObject::LinkObject(kStream);
    m_spTexProp = kStream.GetObjectFromLinkID<SgTexturingProperty>();
}

bool SgScreenTexture::RegisterStreamables(SgStream& kStream) {
    if (!SgObject::RegisterStreamables(kStream)) return false;
    // The property is registered so that the link id SaveBinary writes can be resolved on load.
    if (m_spTexProp) m_spTexProp->RegisterStreamables(kStream);
    return true;
}

void SgScreenTexture::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    kStream.WriteU32(m_uiCount);
    for (unsigned int i = 0; i < m_uiCount; ++i) {
        const ScreenRect& kRect = m_pkRects[i];
        kStream.WriteU16(static_cast<uint16_t>(kRect.m_sPixTop));
        kStream.WriteU16(static_cast<uint16_t>(kRect.m_sPixLeft));
        kStream.WriteU16(kRect.m_usPixWidth);
        kStream.WriteU16(kRect.m_usPixHeight);
        kStream.WriteU16(kRect.m_usTexTop);
        kStream.WriteU16(kRect.m_usTexLeft);
        const float afColor[4] = {kRect.m_kColor.r, kRect.m_kColor.g, kRect.m_kColor.b, kRect.m_kColor.a};
        kStream.WriteF32Array(afColor, 4);
    }
    kStream.SaveLinkID(m_spTexProp);
}

bool SgScreenTexture::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgScreenTexture* pkOther = SgDynamicCast<SgScreenTexture>(pkObject);
    if (!pkOther || m_uiCount != pkOther->m_uiCount) return false;
    for (unsigned int i = 0; i < m_uiCount; ++i) {
        if (m_pkRects[i] != pkOther->m_pkRects[i]) return false;
    }
    // Two missing properties count as equal; if only one is missing, the textures are unequal.
    if (!m_spTexProp || !pkOther->m_spTexProp) return !m_spTexProp && !pkOther->m_spTexProp;
    return m_spTexProp->IsEqual(pkOther->m_spTexProp);
}
