/*
 * Sizes, allocates, doubles and fills the name index's open-addressing table. Its slot count is a
 * power of two, so hash & mask picks the first slot; probing then steps to the next slot, and
 * iPosition -1 marks an empty one.
 */
#include "Libraries/vesksupport2/CVeskIniNameIndex.h"

namespace {

// Doubling stops here, so a slot count times two never overflows.
constexpr uint32_t kMaxSlots = 0x40000000u;

}  // namespace

CVeskIniNameIndex::~CVeskIniNameIndex() { Drop(); }

uint32_t CVeskIniNameIndex::SlotsFor(int names) {
    uint32_t slots = 16;
    while (slots < kMaxSlots && slots < static_cast<uint32_t>(names) * 2) slots *= 2;
    return slots;
}

void CVeskIniNameIndex::Drop() {
    if (m_pkSlots) VeskMem::FreeObject(m_pkSlots);
    m_pkSlots = nullptr;
    m_uiMask = 0;
    m_uiCount = 0;
}

bool CVeskIniNameIndex::Allocate(uint32_t slots) {
    Slot* fresh = static_cast<Slot*>(VeskMem::AllocObject(sizeof(Slot) * slots));
    if (!fresh) return false;
    for (uint32_t i = 0; i < slots; ++i) fresh[i] = Slot{0, -1};
    m_pkSlots = fresh;
    m_uiMask = slots - 1;
    m_uiCount = 0;
    return true;
}

bool CVeskIniNameIndex::Grow() {
    Slot* old = m_pkSlots;
    const uint32_t oldSlots = m_uiMask + 1;
    if (oldSlots >= kMaxSlots || !Allocate(oldSlots * 2)) {
        // The old table goes back into m_pkSlots only so Drop frees it; look-ups then walk the
        // list.
        m_pkSlots = old;
        Drop();
        return false;
    }
    for (uint32_t i = 0; i < oldSlots; ++i) {
        // Old slots hold distinct names already, so Insert skips the equality test; Allocate reset
        // the count, and each Insert counts again.
        if (old[i].iPosition >= 0) Insert(old[i].uiHash, old[i].iPosition);
    }
    VeskMem::FreeObject(old);
    return true;
}

void CVeskIniNameIndex::Insert(uint32_t hash, int position) {
    uint32_t i = hash & m_uiMask;
    while (m_pkSlots[i].iPosition >= 0) i = (i + 1) & m_uiMask;
    m_pkSlots[i] = Slot{hash, position};
    ++m_uiCount;
}
