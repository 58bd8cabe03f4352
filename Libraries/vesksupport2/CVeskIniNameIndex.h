#pragma once
// A hash index beside an ordered list of INI names (the sections of a file, the entry keys of a
// section). The list stays the record of order and duplicates; the index holds, for each name,
// the position of its first occurrence, so a look-up finds the first match without walking the
// list. Names compare as the INI look-ups compare them (StrNCmpFlag without regard to case, equal
// length required) and hash with their letters folded the same way; every hash hit is confirmed
// by that comparison, so the index answers exactly as the walk did.
//
// The owner passes, with every call, a function giving the name at a position of its list
// (CVeskIniName); names must not change once listed. The index is made on the first look-up in a
// list long enough to need it, and the owner reports every name appended afterwards (Added).
#include <cstdint>
#include <cstring>

#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"

struct CVeskIniName {
    const char* pcText;
    int iLength;
};

class CVeskIniNameIndex : public CVeskObjectNoCopy {
public:
    // Shorter lists are walked: comparing a few names costs less than hashing one.
    static constexpr int kIndexFrom = 8;

    CVeskIniNameIndex() = default;
    ~CVeskIniNameIndex();

    // The hash of length bytes of the text, letters folded. Eight bytes are folded and mixed at a
    // time: look-ups hash every name they are asked for, so a byte at a time would be most of
    // their work.
    static uint32_t Hash(const char* text, int length) {
        uint64_t h = 0x243F6A8885A308D3ull;
        int i = 0;
        for (; i + 8 <= length; i += 8) h = Mix(h, Fold8(Load8(text + i)));
        if (i < length) h = Mix(h, Fold8(LoadTail(text + i, length - i)));
        h = (h ^ static_cast<uint64_t>(length)) * kMultiplier;
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
    // Equal lengths and equal bytes once letters are folded: what StrNCmpFlag without regard to
    // case answers 0 for, eight bytes at a time.
    static bool Equal(CVeskIniName a, CVeskIniName b) {
        if (a.iLength != b.iLength) return false;
        const int length = a.iLength;
        int i = 0;
        for (; i + 8 <= length; i += 8) {
            if (Fold8(Load8(a.pcText + i)) != Fold8(Load8(b.pcText + i))) return false;
        }
        return i >= length ||
               Fold8(LoadTail(a.pcText + i, length - i)) == Fold8(LoadTail(b.pcText + i, length - i));
    }
    // Each of the eight bytes as VeskToLower gives it: 'A'-'Z' become 'a'-'z', every other byte
    // (bytes of 128 and up too) stays. No byte's sums carry into the next.
    static uint64_t Fold8(uint64_t bytes) {
        constexpr uint64_t kOnes = 0x0101010101010101ull;
        const uint64_t low7 = bytes & (0x7F * kOnes);
        const uint64_t fromA = low7 + (0x80 - 'A') * kOnes;      // bit 7: at least 'A'
        const uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * kOnes;  // bit 7: beyond 'Z'
        const uint64_t upper = fromA & ~pastZ & ~bytes & (0x80 * kOnes);
        return bytes | (upper >> 2);
    }

    // The position of the first of the count listed names equal to the name, or -1.
    template <class NameAt>
    int FindFirst(CVeskIniName name, int count, NameAt&& nameAt) {
        if (!m_pkSlots && count >= kIndexFrom) Build(count, nameAt);
        if (!m_pkSlots) {
            for (int i = 0; i < count; ++i)
                if (Equal(nameAt(i), name)) return i;
            return -1;
        }
        const uint32_t hash = Hash(name.pcText, name.iLength);
        for (uint32_t i = hash & m_uiMask;; i = (i + 1) & m_uiMask) {
            const Slot& slot = m_pkSlots[i];
            if (slot.iPosition < 0) return -1;
            if (slot.uiHash == hash && Equal(nameAt(slot.iPosition), name)) return slot.iPosition;
        }
    }

    // The name at the position was appended to the list.
    template <class NameAt>
    void Added(int position, NameAt&& nameAt) {
        if (m_pkSlots) Add(position, nameAt);
    }

private:
    static constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

    static uint64_t Load8(const char* p) {
        uint64_t bytes;
        memcpy(&bytes, p, 8);
        return bytes;
    }
    // The last 1-7 bytes of a name, the rest zero; nothing past the name is read.
    static uint64_t LoadTail(const char* p, int count) {
        uint64_t bytes = 0;
        memcpy(&bytes, p, static_cast<size_t>(count));
        return bytes;
    }
    static uint64_t Mix(uint64_t h, uint64_t bytes) {
        h = (h ^ bytes) * kMultiplier;
        return h ^ (h >> 29);
    }

    struct Slot {
        uint32_t uiHash;
        int32_t iPosition;  // -1: empty
    };

    template <class NameAt>
    void Build(int count, NameAt& nameAt) {
        if (!Allocate(SlotsFor(count))) return;
        for (int i = 0; i < count && m_pkSlots; ++i) Add(i, nameAt);
    }

    // Indexes the position unless an equal name is indexed already (the first occurrence wins).
    // Without memory the index is dropped, and look-ups walk the list.
    template <class NameAt>
    void Add(int position, NameAt& nameAt) {
        const CVeskIniName name = nameAt(position);
        const uint32_t hash = Hash(name.pcText, name.iLength);
        uint32_t i = hash & m_uiMask;
        for (; m_pkSlots[i].iPosition >= 0; i = (i + 1) & m_uiMask) {
            if (m_pkSlots[i].uiHash == hash && Equal(nameAt(m_pkSlots[i].iPosition), name)) return;
        }
        if ((m_uiCount + 1) * 2 > m_uiMask + 1) {
            if (!Grow()) return;
            Insert(hash, position);
        } else {
            m_pkSlots[i] = Slot{hash, position};
            ++m_uiCount;
        }
    }

    static uint32_t SlotsFor(int names);
    bool Allocate(uint32_t slots);
    bool Grow();
    void Insert(uint32_t hash, int position);
    void Drop();

    Slot* m_pkSlots = nullptr;
    uint32_t m_uiMask = 0;
    uint32_t m_uiCount = 0;
};
