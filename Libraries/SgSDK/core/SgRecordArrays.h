#pragma once
// Pieces shared by records that carry optional arrays of packed floats (model data, screen
// polygons): the presence field, whose width changed with the file version, and the arrays.
#include <cstddef>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgVersion.h"

// Presence fields shrank from a 32-bit word to a byte.
inline constexpr unsigned int SG_BYTE_PRESENCE_VERSION = SgMakeVersion(4, 1, 0, 0);

inline bool SgReadPresence(SgStream& kStream) {
    return kStream.GetFileVersion() < SG_BYTE_PRESENCE_VERSION ? kStream.ReadU32() != 0 : kStream.ReadU8() != 0;
}

inline void SgWritePresence(SgStream& kStream, bool bPresent) {
    if (kStream.GetFileVersion() < SG_BYTE_PRESENCE_VERSION) {
        kStream.WriteU32(bPresent ? 1u : 0u);
    } else {
        kStream.WriteU8(bPresent ? 1u : 0u);
    }
}

// Reads uiCount elements into storage from pfnAllocate(uiCount). The size is checked against the
// rest of the file before anything is allocated, so a damaged count cannot ask for more than the
// file holds; null for none, for a short file, or (marked damaged) when no memory was had.
template <class T, class Allocate>
T* SgReadFloatArray(SgStream& kStream, size_t uiCount, Allocate&& pfnAllocate) {
    static_assert(sizeof(T) % sizeof(float) == 0, "arrays of the record are packed floats");
    if (uiCount == 0 || !kStream.CheckRemaining(uiCount, sizeof(T))) return nullptr;
    T* pkArray = pfnAllocate(uiCount);
    if (!pkArray) {
        kStream.MarkDamaged();
        return nullptr;
    }
    kStream.ReadF32Array(reinterpret_cast<float*>(pkArray), uiCount * (sizeof(T) / sizeof(float)));
    return pkArray;
}

// Nothing for a null array.
template <class T>
void SgWriteFloatArray(SgStream& kStream, const T* pkArray, size_t uiCount) {
    if (pkArray) kStream.WriteF32Array(reinterpret_cast<const float*>(pkArray), uiCount * (sizeof(T) / sizeof(float)));
}

// Both absent, or both present and equal element by element.
template <class T>
bool SgArraysEqual(const T* pkA, const T* pkB, size_t uiCount) {
    if (!pkA || !pkB) return pkA == pkB;
    for (size_t i = 0; i < uiCount; ++i) {
        if (!(pkA[i] == pkB[i])) return false;
    }
    return true;
}
