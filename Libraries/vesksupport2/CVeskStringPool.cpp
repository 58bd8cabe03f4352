/*
 * Keeps the pooled strings in a unique sorted array ordered by CompareBytes. Share then finds an
 * equal text by bisection and hands back the stored copy.
 */
#include "Libraries/vesksupport2/CVeskStringPool.h"

#include <cstring>

namespace {

int CompareBytes(const VeskString& element, const VeskString& key) {
    const int a = element.GetLength();
    const int b = key.GetLength();
    const int c = memcmp(element.GetText(), key.GetText(), static_cast<size_t>(a < b ? a : b));
    // On a common prefix the shorter string sorts first: "ab" comes before "abc" because 2 - 3 is
    // negative.
    return c != 0 ? c : a - b;
}

}  // namespace

CVeskStringPool::CVeskStringPool() : m_kStrings(CompareBytes, 0, true) {}

CVeskStringPool::~CVeskStringPool() = default;

VeskString CVeskStringPool::Share(const VeskString& text) {
    bool found = false;
    const int index = m_kStrings.Search(text, &found);
    if (found) return m_kStrings[index];
    // Without room the text simply stays unshared.
    m_kStrings.InsertAt(index, 1, text);
    return text;
}
