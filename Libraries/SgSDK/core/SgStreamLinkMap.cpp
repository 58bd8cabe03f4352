#include "Libraries/SgSDK/core/SgStreamLinkMap.h"

#include <cstring>

#include "Libraries/vesksupport2/VeskMem.h"

SgStreamLinkMap::~SgStreamLinkMap() { VeskMem::FreeObject(m_pkSlots); }

void SgStreamLinkMap::Reserve(unsigned int uiCount) {
    unsigned int uiCapacity = 64;
    while (uiCapacity < 0x80000000u && MaxCount(uiCapacity) < uiCount) uiCapacity *= 2;
    if (uiCapacity > m_uiCapacity) Grow(uiCapacity);
}

bool SgStreamLinkMap::Grow(unsigned int uiCapacity) {
    Slot* pkSlots = static_cast<Slot*>(VeskMem::AllocObject(sizeof(Slot) * uiCapacity));
    if (!pkSlots) return false;
    memset(pkSlots, 0, sizeof(Slot) * uiCapacity);
    Slot* const pkOld = m_pkSlots;
    const unsigned int uiOld = m_uiCapacity;
    m_pkSlots = pkSlots;
    m_uiCapacity = uiCapacity;
    for (unsigned int i = 0; i < uiOld; ++i) {
        if (!pkOld[i].m_pkObject) continue;
        unsigned int s = SlotFor(pkOld[i].m_pkObject);
        while (m_pkSlots[s].m_pkObject) s = (s + 1) & (m_uiCapacity - 1);
        m_pkSlots[s] = pkOld[i];
    }
    VeskMem::FreeObject(pkOld);
    return true;
}

bool SgStreamLinkMap::Add(const SgObject* pkObject, unsigned int uiLinkID) {
    if (!pkObject) return false;
    if (m_uiCount >= MaxCount(m_uiCapacity) && !Grow(m_uiCapacity ? m_uiCapacity * 2 : 64)) return false;
    unsigned int s = SlotFor(pkObject);
    for (; m_pkSlots[s].m_pkObject; s = (s + 1) & (m_uiCapacity - 1)) {
        if (m_pkSlots[s].m_pkObject == pkObject) return false;
    }
    m_pkSlots[s] = Slot{pkObject, uiLinkID};
    ++m_uiCount;
    return true;
}

bool SgStreamLinkMap::Find(const SgObject* pkObject, unsigned int& ruiLinkID) const {
    if (!pkObject || !m_uiCount) return false;
    for (unsigned int s = SlotFor(pkObject); m_pkSlots[s].m_pkObject; s = (s + 1) & (m_uiCapacity - 1)) {
        if (m_pkSlots[s].m_pkObject == pkObject) {
            ruiLinkID = m_pkSlots[s].m_uiLinkID;
            return true;
        }
    }
    return false;
}

void SgStreamLinkMap::RemoveAll() {
    if (m_pkSlots && m_uiCount) memset(m_pkSlots, 0, sizeof(Slot) * m_uiCapacity);
    m_uiCount = 0;
}

// ---- SgStreamHeldSet

namespace {
// The distance either way from the first object that a 32-bit slot reaches in 16-byte steps.
constexpr uintptr_t kHalfWindow = uintptr_t(1) << 35;
}  // namespace

SgStreamHeldSet::~SgStreamHeldSet() { VeskMem::FreeObject(m_puiSlots); }

void SgStreamHeldSet::Reserve(unsigned int uiCount) {
    unsigned int uiCapacity = 64;
    while (uiCapacity < 0x80000000u && MaxCount(uiCapacity) < uiCount) uiCapacity *= 2;
    if (uiCapacity > m_uiCapacity) Grow(uiCapacity);
}

uint32_t SgStreamHeldSet::KeyOf(const SgObject* pkObject) const {
    const uintptr_t uiAddress = reinterpret_cast<uintptr_t>(pkObject);
    if (!m_bHasBase || (uiAddress & 15) || uiAddress < m_uiBase) return 0;
    const uintptr_t uiSteps = (uiAddress - m_uiBase) >> 4;
    return uiSteps < 0xFFFFFFFFu ? static_cast<uint32_t>(uiSteps + 1) : 0;
}

bool SgStreamHeldSet::Grow(unsigned int uiCapacity) {
    uint32_t* puiSlots = static_cast<uint32_t*>(VeskMem::AllocObject(sizeof(uint32_t) * uiCapacity));
    if (!puiSlots) return false;
    memset(puiSlots, 0, sizeof(uint32_t) * uiCapacity);
    uint32_t* const puiOld = m_puiSlots;
    const unsigned int uiOld = m_uiCapacity;
    m_puiSlots = puiSlots;
    m_uiCapacity = uiCapacity;
    for (unsigned int i = 0; i < uiOld; ++i) {
        if (!puiOld[i]) continue;
        unsigned int s = SlotFor(puiOld[i]);
        while (m_puiSlots[s]) s = (s + 1) & (m_uiCapacity - 1);
        m_puiSlots[s] = puiOld[i];
    }
    VeskMem::FreeObject(puiOld);
    return true;
}

bool SgStreamHeldSet::Add(const SgObject* pkObject) {
    if (!pkObject) return false;
    if (!m_bHasBase && !(reinterpret_cast<uintptr_t>(pkObject) & 15)) {
        const uintptr_t uiAddress = reinterpret_cast<uintptr_t>(pkObject);
        m_uiBase = uiAddress > kHalfWindow ? uiAddress - kHalfWindow : 0;
        m_bHasBase = true;
    }
    const uint32_t uiKey = KeyOf(pkObject);
    if (!uiKey) {
        unsigned int uiUnused;
        if (m_kFar.Find(pkObject, uiUnused)) return false;
        return m_kFar.Add(pkObject, 0);
    }
    if (m_uiCount >= MaxCount(m_uiCapacity) && !Grow(m_uiCapacity ? m_uiCapacity * 2 : 64)) return false;
    unsigned int s = SlotFor(uiKey);
    for (; m_puiSlots[s]; s = (s + 1) & (m_uiCapacity - 1)) {
        if (m_puiSlots[s] == uiKey) return false;
    }
    m_puiSlots[s] = uiKey;
    ++m_uiCount;
    return true;
}

bool SgStreamHeldSet::Contains(const SgObject* pkObject) const {
    if (!pkObject) return false;
    const uint32_t uiKey = KeyOf(pkObject);
    if (!uiKey) {
        unsigned int uiUnused;
        return m_kFar.Find(pkObject, uiUnused);
    }
    if (!m_uiCount) return false;
    for (unsigned int s = SlotFor(uiKey); m_puiSlots[s]; s = (s + 1) & (m_uiCapacity - 1)) {
        if (m_puiSlots[s] == uiKey) return true;
    }
    return false;
}
