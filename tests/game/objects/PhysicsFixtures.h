#pragma once
// Meshes and physics levels for the tests of object physics, entities, physics objects and
// phantoms.
#include <initializer_list>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"

// Triangle-list data over the vertices, three indices per triangle.
inline SgTriShapeData* MakeMeshData(const std::vector<SgPoint3>& kVertices, const std::vector<unsigned short>& kIndices) {
    return new SgTriShapeData(static_cast<unsigned short>(kVertices.size()), OwnedArray(kVertices), nullptr, nullptr,
                              nullptr, static_cast<unsigned short>(kIndices.size() / 3), OwnedArray(kIndices));
}

// The twelve outward triangles of an axis-aligned cube of half size h around the centre.
inline SgTriShapeData* MakeCubeData(float fHalf, const SgPoint3& kCentre = SgPoint3(0, 0, 0)) {
    std::vector<SgPoint3> kCorners;
    for (int i = 0; i < 8; ++i) {
        kCorners.push_back(kCentre + SgPoint3((i & 1) ? fHalf : -fHalf, (i & 2) ? fHalf : -fHalf, (i & 4) ? fHalf : -fHalf));
    }
    return MakeMeshData(kCorners, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
}

// A node named pcName with the INI text (none for null) holding a shape over the data (when
// given) as its first child, then the further children.
SgPointer<SgNode> MakeShapeNode(const char* pcName, const char* pcIni, SgTriShapeData* pkData,
                                std::initializer_list<SgNode*> kChildren = {});
