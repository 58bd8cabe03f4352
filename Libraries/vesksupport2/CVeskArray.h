#pragma once
// The framework's growable array. Elements below the count are constructed, the rest of the
// storage is raw. Storage comes from VeskMem::AllocWithSize (VeskMem::AllocPointerArray for arrays
// of pointers) and whatever the heap grants beyond the request becomes capacity; it goes back with
// the size capacity x element size.
//
// Counts and capacities are 32-bit: the framework appends to arrays (INI sections, lists read
// from data) without checking a limit, so a 16-bit array would be written past its end.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "Libraries/vesksupport2/VeskMem.h"
#include "Libraries/vesksupport2/CVeskObject.h"

// Growth never takes a capacity above this, so that every index fits an int.
inline constexpr uint32_t VeskArrayMaxCount = 0x7FFFFFFF;

template <class T>
class CVeskArray;

// Runs before Clear destroys the elements; element kinds with a rule of their own specialise it
// (arrays of CVeskObjectRef destroy the objects that only the array still names).
template <class T>
struct CVeskArrayClearHook {
    static void BeforeClear(CVeskArray<T>&) {}
};

template <class T>
class CVeskArray : public CVeskObjectNoCopy {
public:
    CVeskArray() = default;
    ~CVeskArray() { Clear(true); }

    int GetCount() const { return static_cast<int>(m_uiCount); }
    int Size() const { return static_cast<int>(m_uiCount); }
    int GetCapacity() const { return static_cast<int>(m_uiCapacity); }
    bool IsEmpty() const { return m_uiCount == 0; }

    T* GetData() const { return m_pData; }
    T* GetAt(int index) const { return m_pData + index; }
    T* ElementAt(int index) const { return m_pData + index; }
    T& operator[](int index) const { return m_pData[index]; }

    // Appends a copy of the element; returns its address, or null when no room could be had
    // (the array is then unchanged).
    T* Add(const T& element) {
        // With room left, appending is one construction at the end (what InsertAt does too).
        if (m_uiCount < m_uiCapacity) return ::new (static_cast<void*>(m_pData + m_uiCount++)) T(element);
        return InsertAt(static_cast<int>(m_uiCount), 1, element);
    }
    T* PushBack(const T& element) { return Add(element); }

    // Inserts n copies of the element before position; returns the address of the first copy, or
    // null when no room could be had (the array is then unchanged).
    T* InsertAt(int position, int n, const T& element) {
        if (position < 0 || position > static_cast<int>(m_uiCount)) position = static_cast<int>(m_uiCount);
        if (n <= 0) return m_pData + position;
        const uint32_t p = static_cast<uint32_t>(position);
        const uint32_t un = static_cast<uint32_t>(n);
        if (un > VeskArrayMaxCount - m_uiCount) return nullptr;
        if (m_uiCount + un > m_uiCapacity) {
            uint32_t capacity = 0;
            T* storage = AllocStorage(static_cast<uint32_t>(GrowCapacity(static_cast<int>(m_uiCount + un))), &capacity);
            if (!storage || capacity < m_uiCount + un) {
                FreeStorage(storage, capacity);
                return nullptr;
            }
            // The old elements stay alive until everything is copied, so the element may be one
            // of them.
            for (uint32_t i = 0; i < p; ++i) ::new (static_cast<void*>(storage + i)) T(m_pData[i]);
            for (uint32_t i = 0; i < un; ++i) ::new (static_cast<void*>(storage + p + i)) T(element);
            for (uint32_t i = p; i < m_uiCount; ++i) ::new (static_cast<void*>(storage + i + un)) T(m_pData[i]);
            DestroyRange(m_pData, m_uiCount);
            FreeStorage(m_pData, m_uiCapacity);
            m_pData = storage;
            m_uiCapacity = capacity;
        } else {
            const uint32_t k = m_uiCount - p;
            if (k > 0 && &element >= m_pData && &element < m_pData + m_uiCount) {
                // The shifts below overwrite the array's own elements.
                const T copy(element);
                return InsertAt(position, n, copy);
            }
            if (k < un) {
                for (uint32_t i = 0; i < k; ++i) ::new (static_cast<void*>(m_pData + p + un + i)) T(m_pData[p + i]);
                for (uint32_t i = m_uiCount; i < p + un; ++i) ::new (static_cast<void*>(m_pData + i)) T(element);
                for (uint32_t i = p; i < m_uiCount; ++i) m_pData[i] = element;
            } else {
                for (uint32_t i = m_uiCount - un; i < m_uiCount; ++i) ::new (static_cast<void*>(m_pData + i + un)) T(m_pData[i]);
                for (uint32_t i = m_uiCount - un; i-- > p;) m_pData[i + un] = m_pData[i];
                for (uint32_t i = p; i < p + un; ++i) m_pData[i] = element;
            }
        }
        m_uiCount += un;
        return m_pData + p;
    }

    // Appends copies of n elements that do not lie in this array, growing the storage once for
    // all of them by the growth rule; false when no room could be had (the array is then unchanged).
    bool Append(const T* elements, int n) {
        if (n <= 0) return true;
        const uint32_t un = static_cast<uint32_t>(n);
        if (un > VeskArrayMaxCount - m_uiCount) return false;
        if (m_uiCount + un > m_uiCapacity && !Reserve(GrowCapacity(static_cast<int>(m_uiCount + un)))) return false;
        for (uint32_t i = 0; i < un; ++i) ::new (static_cast<void*>(m_pData + m_uiCount + i)) T(elements[i]);
        m_uiCount += un;
        return true;
    }

    // Removes n elements from index on; the later elements move down, the storage is kept.
    void RemoveAt(int index, int n = 1) {
        if (n <= 0 || index < 0 || static_cast<uint32_t>(index) >= m_uiCount) return;
        const uint32_t first = static_cast<uint32_t>(index);
        uint32_t un = static_cast<uint32_t>(n);
        if (un > m_uiCount - first) un = m_uiCount - first;
        for (uint32_t i = first; i + un < m_uiCount; ++i) m_pData[i] = m_pData[i + un];
        DestroyRange(m_pData + m_uiCount - un, un);
        m_uiCount -= un;
    }

    // Removes the first element equal to the value; returns the new count.
    int Remove(const T& value) {
        const int index = Find(value);
        if (index >= 0) RemoveAt(index, 1);
        return GetCount();
    }

    // Destroys every element; with freeStorage the storage goes too, otherwise it is kept for
    // refilling.
    void Clear(bool freeStorage) {
        CVeskArrayClearHook<T>::BeforeClear(*this);
        // The count drops first, so that an element's destructor looking into the array finds
        // nothing half destroyed.
        const uint32_t count = m_uiCount;
        m_uiCount = 0;
        DestroyRange(m_pData, count);
        if (freeStorage) {
            FreeStorage(m_pData, m_uiCapacity);
            m_pData = nullptr;
            m_uiCapacity = 0;
        }
    }

    // Moves the elements into new storage for the capacity (never less than the count; rounded
    // up to what the heap grants). False when the storage could not be had (nothing changes).
    bool Reserve(int capacity) {
        uint32_t wanted = capacity < 0 ? 0 : static_cast<uint32_t>(capacity);
        if (wanted > VeskArrayMaxCount) wanted = VeskArrayMaxCount;
        if (wanted < m_uiCount) wanted = m_uiCount;
        uint32_t granted = 0;
        T* storage = AllocStorage(wanted, &granted);
        if (wanted > 0 && (!storage || granted < wanted)) {
            FreeStorage(storage, granted);
            return false;
        }
        for (uint32_t i = 0; i < m_uiCount; ++i) ::new (static_cast<void*>(storage + i)) T(m_pData[i]);
        DestroyRange(m_pData, m_uiCount);
        FreeStorage(m_pData, m_uiCapacity);
        m_pData = storage;
        m_uiCapacity = granted;
        return true;
    }
    bool SetCapacity(int capacity) { return Reserve(capacity); }

    // The capacity the growth rule gives for a wanted size: the count doubles, or grows by the
    // missing amount when that is larger.
    int GrowCapacity(int requested) const {
        const uint64_t count = m_uiCount;
        const uint64_t missing = requested > static_cast<int>(m_uiCount) ? static_cast<uint64_t>(requested) - count : 0;
        uint64_t capacity = count + (count > missing ? count : missing);
        if (capacity > VeskArrayMaxCount) capacity = VeskArrayMaxCount;
        return static_cast<int>(capacity);
    }

    // Index of the first element equal to the value in [first, last] (last -1: to the end), or -1.
    int Find(const T& value, int first = 0, int last = -1) const {
        if (last < 0 || last >= static_cast<int>(m_uiCount)) last = static_cast<int>(m_uiCount) - 1;
        for (int i = first < 0 ? 0 : first; i <= last; ++i)
            if (m_pData[i] == value) return i;
        return -1;
    }

    // Makes this array a copy of the other, with storage sized for the other's count.
    bool CopyFrom(const CVeskArray& other) {
        if (&other == this) return true;
        Clear(true);
        if (other.m_uiCount == 0) return true;
        uint32_t granted = 0;
        T* storage = AllocStorage(other.m_uiCount, &granted);
        if (!storage || granted < other.m_uiCount) {
            FreeStorage(storage, granted);
            return false;
        }
        for (uint32_t i = 0; i < other.m_uiCount; ++i) ::new (static_cast<void*>(storage + i)) T(other.m_pData[i]);
        m_pData = storage;
        m_uiCapacity = granted;
        m_uiCount = other.m_uiCount;
        return true;
    }

private:
    static T* AllocStorage(uint32_t wanted, uint32_t* capacity) {
        *capacity = 0;
        if (wanted == 0) return nullptr;
        size_t elements = 0;
        void* storage = nullptr;
        if constexpr (std::is_pointer_v<T>) {
            unsigned int count = wanted;
            storage = VeskMem::AllocPointerArray(&count);
            elements = count;
        } else {
            size_t granted = 0;
            storage = VeskMem::AllocWithSize(static_cast<size_t>(wanted) * sizeof(T), &granted);
            elements = granted / sizeof(T);
        }
        if (!storage) return nullptr;
        if (elements > VeskArrayMaxCount) elements = VeskArrayMaxCount;
        *capacity = static_cast<uint32_t>(elements);
        return static_cast<T*>(storage);
    }
    static void FreeStorage(T* storage, uint32_t capacity) {
        if (storage) VeskMem::Free(storage, static_cast<size_t>(capacity) * sizeof(T));
    }
    static void DestroyRange(T* first, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) first[i].~T();
    }

    T* m_pData = nullptr;
    uint32_t m_uiCount = 0;
    uint32_t m_uiCapacity = 0;
};
