#pragma once
// Fixtures for the render-state controller tests: key data built from (time, value) lists, textures
// that name a file, a texturing property flipped by a controller, and a square whose second
// texture-coordinate set a UV controller scrolls.
#include <string>
#include <utility>
#include <vector>

#include "Libraries/SgSDK/animation/SgFlipController.h"
#include "Libraries/SgSDK/animation/SgFloatData.h"
#include "Libraries/SgSDK/animation/SgPosData.h"
#include "Libraries/SgSDK/animation/SgUVController.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"

using FloatKeyList = std::vector<std::pair<float, float>>;

// Linear keys.
SgAnimKey* MakeFloatKeys(const FloatKeyList& kKeys);
SgFloatData* MakeFloatData(const FloatKeyList& kKeys);
SgPosData* MakePosData(const std::vector<std::pair<float, SgPoint3>>& kKeys);

// A source texture that only names its file (nothing is read while no renderer is listed).
SgTexture* MakeTexture(const char* pcFileName);

// A texturing property with a base map of its own texture, flipped through uiCount textures of
// fPerTexture seconds each from time 0.
struct FlipRig {
    FlipRig(unsigned int uiCount, float fPerTexture);
    SgTexture* ShownTexture() const { return m_spTexturing->GetMap(SgTexturingProperty::BASE_INDEX)->GetTexture(); }

    SgPointer<SgTexturingProperty> m_spTexturing;
    SgPointer<SgFlipController> m_spFlip;
    std::vector<SgPointer<SgTexture>> m_kTextures;
    // Keeps a target that a test swaps in alive.
    SgPointer<SgObjectNET> m_spSpare;
};

// The keys of each channel in stream order: U offset, V offset, U tiling, V tiling.
using UVKeys = std::vector<FloatKeyList>;
SgUVData* MakeUVData(const UVKeys& kKeys);

// A square with two texture sets, both (0, 0), (1, 0), (1, 1), (0, 1); a UV controller over the
// keys changes set 1, its key range that of the keys.
struct UVRig {
    explicit UVRig(const UVKeys& kKeys);
    static SgTriShapeData* MakeData();
    static std::vector<SgPoint2> Square() { return {{0, 0}, {1, 0}, {1, 1}, {0, 1}}; }
    std::vector<SgPoint2> Coords(unsigned short usSet) const;

    SgPointer<SgTriShape> m_spShape;
    SgPointer<SgGeometryData> m_spData;
    SgPointer<SgUVData> m_spUV;
    SgPointer<SgUVController> m_spController;
    SgPointer<SgObjectNET> m_spSpare;
};

void ExpectCoords(const std::vector<SgPoint2>& kActual, const std::vector<SgPoint2>& kExpected,
                  const std::string& kWhat);
