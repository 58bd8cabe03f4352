#include "Libraries/SgSDK/core/SgStreamLinkMap.h"

#include <cstring>

#include "Libraries/vesksupport2/VeskMem.h"

SgStreamLinkMap::~SgStreamLinkMap() { VeskMem::FreeObject(m_pkSlots); }

void SgStreamLinkMap::Reserve(unsigned int uiCount) {
    // At most half full, so that probe runs stay short.
    unsigned int uiCapacity = 64;
    while (uiCapacity < 0x80000000u && uiCapacity / 2 < uiCount) uiCapacity *= 2;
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
    if (m_uiCount >= m_uiCapacity / 2 && !Grow(m_uiCapacity ? m_uiCapacity * 2 : 64)) return false;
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
