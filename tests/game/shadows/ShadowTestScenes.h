#pragma once
// Small geometry for the shadow tests.
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"

// A square of the half side in the x-y plane at the origin whose front face looks down (-z), as
// the shadow map sees a caster from the side away from a light above it; red vertex colours.
inline SgTriShape* MakeFlatSquare(float fHalf) {
    auto* pkShape = new SgTriShape(
        4, OwnedArray<SgPoint3>({{-fHalf, -fHalf, 0}, {-fHalf, fHalf, 0}, {fHalf, fHalf, 0}, {fHalf, -fHalf, 0}}),
        OwnedArray<SgPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}),
        OwnedArray<SgColorA>({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}}),
        OwnedArray<SgPoint2>({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 2,
        OwnedArray<unsigned short>({0, 1, 2, 0, 2, 3}));
    return pkShape;
}
