#pragma once
// Small geometry for the shadow tests.
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/vesksupport2/VeskMem.h"

template <class T>
T* ShadowTestArray(std::initializer_list<T> kValues) {
    auto* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * kValues.size()));
    size_t i = 0;
    for (const T& kValue : kValues) pkArray[i++] = kValue;
    return pkArray;
}

// A square of the half side in the x-y plane at the origin whose front face looks down (-z), as
// the shadow map sees a caster from the side away from a light above it; red vertex colours.
inline SgTriShape* MakeFlatSquare(float fHalf) {
    auto* pkShape = new SgTriShape(
        4, ShadowTestArray<SgPoint3>({{-fHalf, -fHalf, 0}, {-fHalf, fHalf, 0}, {fHalf, fHalf, 0}, {fHalf, -fHalf, 0}}),
        ShadowTestArray<SgPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}),
        ShadowTestArray<SgColorA>({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}}),
        ShadowTestArray<SgPoint2>({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 2,
        ShadowTestArray<unsigned short>({0, 1, 2, 0, 2, 3}));
    return pkShape;
}
