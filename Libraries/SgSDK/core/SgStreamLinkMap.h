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

// The objects a held-link check has reached: a set of addresses in 4-byte slots, a quarter of the
// link map's room. The check runs when a scene's objects are all made, so its table adds to the
// load's peak. Heap objects are 16-byte aligned and lie near each other: an object within 32 GiB
// of the first one added is kept as its distance from there in 16-byte steps; any other goes to a
// link map of its own.
class SgStreamHeldSet {
public:
    SgStreamHeldSet() = default;
    ~SgStreamHeldSet();

    SgStreamHeldSet(const SgStreamHeldSet&) = delete;
    SgStreamHeldSet& operator=(const SgStreamHeldSet&) = delete;

    // Makes room for the number of objects without growing on the way.
    void Reserve(unsigned int uiCount);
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

    uint32_t* m_puiSlots = nullptr;
    unsigned int m_uiCapacity = 0;
    unsigned int m_uiCount = 0;
    uintptr_t m_uiBase = 0;
    bool m_bHasBase = false;
    SgStreamLinkMap m_kFar;
};
