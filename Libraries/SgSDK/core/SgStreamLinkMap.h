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
