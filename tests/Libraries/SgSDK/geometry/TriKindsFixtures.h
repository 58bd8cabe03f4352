/*
 * Allocates fixture arrays through VeskMem::AllocObject, so that engine data objects given them
 * can own them, and copies engine arrays back into vectors for comparison. Triangle reads one
 * triangle's indices through any data class's GetTriangleIndices.
 */
#pragma once
// Arrays for the triangle kinds' tests, allocated as the engine's data objects own them.
#include <initializer_list>
#include <vector>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/VeskMem.h"

template <class T>
T* OwnedArray(std::initializer_list<T> kValues) {
    // Unlike CopyArray, an empty list still calls AllocObject instead of returning nullptr.
    auto* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * kValues.size() + 1));
    size_t i = 0;
    for (const T& kValue : kValues) pkArray[i++] = kValue;
    return pkArray;
}

template <class T>
T* OwnedArray(const std::vector<T>& kValues) {
    auto* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * kValues.size() + 1));
    for (size_t i = 0; i < kValues.size(); ++i) pkArray[i] = kValues[i];
    return pkArray;
}

inline unsigned short* OwnedIndices(std::initializer_list<unsigned short> kValues) { return OwnedArray(kValues); }

template <class T>
std::vector<T> Copy(const T* pkArray, size_t uiCount) {
    // A null array gives an empty vector whatever the count, so Copy(nullptr, 5) is empty.
    return pkArray ? std::vector<T>(pkArray, pkArray + uiCount) : std::vector<T>();
}

// The three indices of a triangle as one vector, for comparisons.
template <class Data>
std::vector<unsigned short> Triangle(const Data& kData, unsigned short usTriangle) {
    // Presetting 0xFFFF makes any index the getter leaves unset show up as 65535 in the
    // comparison.
    unsigned short i0 = 0xFFFF, i1 = 0xFFFF, i2 = 0xFFFF;
    kData.GetTriangleIndices(usTriangle, i0, i1, i2);
    return {i0, i1, i2};
}
