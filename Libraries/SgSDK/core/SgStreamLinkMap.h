#pragma once
// The link ids of the objects a stream has registered, by object address: an open-addressed table
// of address and id pairs in one block. A scene registers one entry per object, often hundreds of
// thousands; a chained map would make a heap request per entry and follow a pointer per probe.
#include <cstdint>

class SgObject;

class SgStreamLinkMap {
public:
    SgStreamLinkMap() = default;
    ~SgStreamLinkMap();
    SgStreamLinkMap(const SgStreamLinkMap&) = delete;
    SgStreamLinkMap& operator=(const SgStreamLinkMap&) = delete;

    // Makes room for the number of entries without growing on the way.
    void Reserve(unsigned int uiCount);
    // False when the object has an id already (it keeps it) or no memory is left; otherwise the
    // object gets the id.
    bool Add(const SgObject* pkObject, unsigned int uiLinkID);
    // False when the object has no id.
    bool Find(const SgObject* pkObject, unsigned int& ruiLinkID) const;
    void RemoveAll();
    unsigned int GetCount() const { return m_uiCount; }

private:
    struct Slot {
        const SgObject* m_pkObject;
        unsigned int m_uiLinkID;
    };
    // At most three quarters full: the probe runs stay short (the hash spreads the addresses
    // well), and a loaded scene's table, made after its objects, adds less to the load's peak.
    static unsigned int MaxCount(unsigned int uiCapacity) { return uiCapacity / 4 * 3; }
    unsigned int SlotFor(const SgObject* pkObject) const {
        // Objects are 16-byte aligned: the low bits carry nothing, the multiply spreads the rest.
        const uint64_t ulHash = (reinterpret_cast<uintptr_t>(pkObject) >> 4) * 0x9E3779B97F4A7C15ull;
        return static_cast<unsigned int>(ulHash >> 32) & (m_uiCapacity - 1);
    }
    bool Grow(unsigned int uiCapacity);

    Slot* m_pkSlots = nullptr;
    unsigned int m_uiCapacity = 0;
    unsigned int m_uiCount = 0;
};

// The objects a held-link check has reached. The check runs when a scene's objects are all made,
// so its table adds to the load's peak, and it asks after every object the scene holds.
// Heap objects are 16-byte aligned and lie near each other. When the caller knows the range most
// of them lie in, and a bit per 16-byte step of it takes no more room than slots would, the set is
// a bitmap of that range: one bit to test and set per object, nothing to probe. Otherwise it keeps
// a set of 4-byte slots, a quarter of the link map's room: an object within 32 GiB of the first
// one added is kept as its distance from there in 16-byte steps. Any other object goes to a link
// map of its own.
class SgStreamHeldSet {
public:
    SgStreamHeldSet() = default;
    ~SgStreamHeldSet();

    SgStreamHeldSet(const SgStreamHeldSet&) = delete;
    SgStreamHeldSet& operator=(const SgStreamHeldSet&) = delete;

    // Makes room for the number of objects without growing on the way.
    void Reserve(unsigned int uiCount);
    // The same for objects most of which lie from pvLow to pvHigh (both included); call it on an
    // empty set.
    void Reserve(unsigned int uiCount, const void* pvLow, const void* pvHigh);
    // False for null, for an object in the set already and when no memory is left.
    bool Add(const SgObject* pkObject);
    bool Contains(const SgObject* pkObject) const;

private:
    static unsigned int MaxCount(unsigned int uiCapacity) { return uiCapacity / 4 * 3; }
    // The slot value of an object near the base (1 and up; 0 marks an empty slot), or 0.
    uint32_t KeyOf(const SgObject* pkObject) const;
    unsigned int SlotFor(uint32_t uiKey) const {
        return static_cast<unsigned int>((uiKey * 0x9E3779B97F4A7C15ull) >> 32) & (m_uiCapacity - 1);
    }
    bool Grow(unsigned int uiCapacity);
    // The step of an object in the bitmap's range, or m_uiBitSteps when it lies outside.
    uintptr_t BitStep(const SgObject* pkObject) const {
        const uintptr_t uiAddress = reinterpret_cast<uintptr_t>(pkObject);
        // An address below the range wraps far above it.
        const uintptr_t uiStep = (uiAddress - m_uiBitBase) >> 4;
        return (uiAddress & 15) || uiStep >= m_uiBitSteps ? m_uiBitSteps : uiStep;
    }
    bool AddFar(const SgObject* pkObject);

    uint32_t* m_puiSlots = nullptr;
    unsigned int m_uiCapacity = 0;
    unsigned int m_uiCount = 0;
    uintptr_t m_uiBase = 0;
    bool m_bHasBase = false;
    uint64_t* m_pulBits = nullptr;
    uintptr_t m_uiBitBase = 0;
    uintptr_t m_uiBitSteps = 0;
    SgStreamLinkMap m_kFar;
};
