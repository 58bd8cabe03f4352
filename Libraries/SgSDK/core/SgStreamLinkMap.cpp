/*
 * Address-keyed lookup for the scene stream. Every table is open-addressed with linear probing,
 * has a power-of-two size and is kept at most three quarters full, so a probe always ends at an
 * empty slot. The link map stores pointer and id pairs, and a null pointer marks an empty slot.
 * The held set first tries a bitmap over a range the caller gives. Failing that, it stores 32-bit
 * step counts from a base fixed by the first aligned object it adds. Anything neither can encode
 * goes to its own link map, which Contains consults whenever the other two cannot answer.
 */
#include "Libraries/SgSDK/core/SgStreamLinkMap.h"

#include <cstring>

#include "Libraries/vesksupport2/VeskMem.h"

SgStreamLinkMap::~SgStreamLinkMap() { VeskMem::FreeObject(m_pkSlots); }

// Capacity doubles from 64 so the probe mask stays valid: 100 entries skip 64 (holds 48) and 128
// (holds 96) and get 256 (holds 192). A smaller request never shrinks the table.
void SgStreamLinkMap::Reserve(unsigned int uiCount) {
    unsigned int uiCapacity = 64;
    while (uiCapacity < 0x80000000u && MaxCount(uiCapacity) < uiCount) uiCapacity *= 2;
    if (uiCapacity > m_uiCapacity) Grow(uiCapacity);
}

// m_uiCapacity is set before the rehash because SlotFor masks with it; if the allocation fails,
// nothing changes.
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
    // The first insert into an empty map allocates 64 slots.
    if (m_uiCount >= MaxCount(m_uiCapacity) && !Grow(m_uiCapacity ? m_uiCapacity * 2 : 64)) return false;
    unsigned int s = SlotFor(pkObject);
    for (; m_pkSlots[s].m_pkObject; s = (s + 1) & (m_uiCapacity - 1)) {
        // A repeated pointer keeps its first id.
        if (m_pkSlots[s].m_pkObject == pkObject) return false;
    }
    m_pkSlots[s] = Slot{pkObject, uiLinkID};
    ++m_uiCount;
    return true;
}

bool SgStreamLinkMap::Find(const SgObject* pkObject, unsigned int& ruiLinkID) const {
    // A zero count also covers the case where no table has been allocated yet.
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
    // Keeps the block for reuse.
    if (m_pkSlots && m_uiCount) memset(m_pkSlots, 0, sizeof(Slot) * m_uiCapacity);
    m_uiCount = 0;
}

// ---- SgStreamHeldSet

namespace {
// The distance either way from the first object that a 32-bit slot reaches in 16-byte steps.
constexpr uintptr_t kHalfWindow = uintptr_t(1) << 35;
}  // namespace

SgStreamHeldSet::~SgStreamHeldSet() {
    VeskMem::FreeObject(m_puiSlots);
    VeskMem::FreeObject(m_pulBits);
}

void SgStreamHeldSet::Reserve(unsigned int uiCount) {
    unsigned int uiCapacity = 64;
    while (uiCapacity < 0x80000000u && MaxCount(uiCapacity) < uiCount) uiCapacity *= 2;
    if (uiCapacity > m_uiCapacity) Grow(uiCapacity);
}

// Low is rounded down to 16 bytes and both ends count. For example, 0x1000 to 0x10FF0 gives 4096
// steps, 64 words and 512 bytes, which is kept only if at least 64 objects are expected, that is,
// at most 8 bytes of bitmap per object.
void SgStreamHeldSet::Reserve(unsigned int uiCount, const void* pvLow, const void* pvHigh) {
    const uintptr_t uiLow = reinterpret_cast<uintptr_t>(pvLow) & ~uintptr_t(15);
    const uintptr_t uiHigh = reinterpret_cast<uintptr_t>(pvHigh);
    if (m_pulBits || m_uiCount || !pvLow || uiHigh < uiLow) return Reserve(uiCount);
    const uintptr_t uiSteps = ((uiHigh - uiLow) >> 4) + 1;
    const uintptr_t uiBytes = (uiSteps + 63) / 64 * 8;
    // Slots at three quarters load take 5 to 11 bytes an object.
    if (uiBytes / 8 > uiCount) return Reserve(uiCount);
    m_pulBits = static_cast<uint64_t*>(VeskMem::AllocObject(uiBytes));
    if (!m_pulBits) return Reserve(uiCount);
    memset(m_pulBits, 0, uiBytes);
    m_uiBitBase = uiLow;
    m_uiBitSteps = uiSteps;
}

bool SgStreamHeldSet::AddFar(const SgObject* pkObject) {
    unsigned int uiUnused;
    if (m_kFar.Find(pkObject, uiUnused)) return false;
    return m_kFar.Add(pkObject, 0);
}

// The added 1 keeps 0 free as the empty-slot mark; having no base, a misaligned address or an
// address below the base all give 0.
uint32_t SgStreamHeldSet::KeyOf(const SgObject* pkObject) const {
    const uintptr_t uiAddress = reinterpret_cast<uintptr_t>(pkObject);
    if (!m_bHasBase || (uiAddress & 15) || uiAddress < m_uiBase) return 0;
    const uintptr_t uiSteps = (uiAddress - m_uiBase) >> 4;
    return uiSteps < 0xFFFFFFFFu ? static_cast<uint32_t>(uiSteps + 1) : 0;
}

// Keys are rehashed by themselves, because the slots hold no addresses.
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
    // Bitmap mode never sets a base or fills slots; objects outside the range go straight to the
    // far map.
    if (m_pulBits) {
        const uintptr_t uiStep = BitStep(pkObject);
        if (uiStep == m_uiBitSteps) return AddFar(pkObject);
        uint64_t& rulWord = m_pulBits[uiStep / 64];
        const uint64_t ulBit = uint64_t(1) << (uiStep % 64);
        if (rulWord & ulBit) return false;
        rulWord |= ulBit;
        return true;
    }
    // The base sits 32 GiB below the first aligned object, which gives that object key 2^31+1 and
    // leaves room for about 2^31 steps on either side.
    if (!m_bHasBase && !(reinterpret_cast<uintptr_t>(pkObject) & 15)) {
        const uintptr_t uiAddress = reinterpret_cast<uintptr_t>(pkObject);
        m_uiBase = uiAddress > kHalfWindow ? uiAddress - kHalfWindow : 0;
        m_bHasBase = true;
    }
    const uint32_t uiKey = KeyOf(pkObject);
    if (!uiKey) return AddFar(pkObject);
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
    // An object outside the range falls through; with no base set, KeyOf returns 0, so the far map
    // answers.
    if (m_pulBits) {
        const uintptr_t uiStep = BitStep(pkObject);
        if (uiStep < m_uiBitSteps) return (m_pulBits[uiStep / 64] >> (uiStep % 64)) & 1;
    }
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
