#pragma once
// Which listener a source is heard by: an index into the engine's listener records. Listener 0 is
// the one the output hears; the others are re-projected onto it.
#include <cstdint>

struct CSndListenerId {
    CSndListenerId() = default;
    // Implicit: callers name listeners by number.
    CSndListenerId(int32_t iIndex) : m_iIndex(iIndex) {}

    int32_t GetIndex() const { return m_iIndex; }
    bool operator==(const CSndListenerId& kOther) const { return m_iIndex == kOther.m_iIndex; }

    int32_t m_iIndex = -1;
};
