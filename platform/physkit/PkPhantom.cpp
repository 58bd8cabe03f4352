/*
 * Keeps an unowned list of listeners without repeats. Null and repeated adds are ignored, and
 * removing an absent listener does nothing.
 */
#include "platform/physkit/PkPhantom.h"

#include <algorithm>

void PkPhantom::AddListener(PkPhantomListener* listener) {
    if (listener && !HasListener(listener)) m_listeners.push_back(listener);
}

void PkPhantom::RemoveListener(PkPhantomListener* listener) { std::erase(m_listeners, listener); }

bool PkPhantom::HasListener(const PkPhantomListener* listener) const {
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}
