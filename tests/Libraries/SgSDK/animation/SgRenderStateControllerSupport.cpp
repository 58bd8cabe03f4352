/*
 * Builds the fixtures that the render-state controller tests share. It makes linear key arrays
 * from (time, value) lists, wraps them in float, position and UV data through ReplaceKeys, and
 * creates textures named by file. It also wires up two rigs, each linking a controller to its
 * target. FlipRig gives its texturing property a base texture of its own, then sets the flip
 * timing and attaches the flip textures, and targets the property last. UVRig builds a square with
 * two texture sets and makes UV data from the keys. It lets the controller compute its key range
 * from that data, and only then targets the shape.
 */
#include "tests/Libraries/SgSDK/animation/SgRenderStateControllerSupport.h"

#include <gtest/gtest.h>

#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"

// Each pair's first element becomes the key time and its second the value, in list order. An empty
// list asks SgMakeKeyArray for zero keys.
SgAnimKey* MakeFloatKeys(const FloatKeyList& kKeys) {
    SgLinFloatKey* pkKeys = SgMakeKeyArray<SgLinFloatKey>(static_cast<unsigned int>(kKeys.size()));
    for (size_t i = 0; i < kKeys.size(); ++i) {
        pkKeys[i].m_fTime = kKeys[i].first;
        pkKeys[i].m_fValue = kKeys[i].second;
    }
    return pkKeys;
}

SgFloatData* MakeFloatData(const FloatKeyList& kKeys) {
    SgFloatData* pkData = new SgFloatData;
    // The array goes to ReplaceKeys with the list's size and the linear key type, so the count and
    // type match the array that MakeFloatKeys built.
    pkData->ReplaceKeys(MakeFloatKeys(kKeys), static_cast<unsigned int>(kKeys.size()), SG_KEY_LINEAR);
    return pkData;
}

SgPosData* MakePosData(const std::vector<std::pair<float, SgPoint3>>& kKeys) {
    // Same scheme as MakeFloatKeys, with a point instead of a float as each key's value.
    SgLinPosKey* pkKeys = SgMakeKeyArray<SgLinPosKey>(static_cast<unsigned int>(kKeys.size()));
    for (size_t i = 0; i < kKeys.size(); ++i) {
        pkKeys[i].m_fTime = kKeys[i].first;
        pkKeys[i].m_kPoint = kKeys[i].second;
    }
    SgPosData* pkData = new SgPosData;
    pkData->ReplaceKeys(pkKeys, static_cast<unsigned int>(kKeys.size()), SG_KEY_LINEAR);
    return pkData;
}

SgTexture* MakeTexture(const char* pcFileName) {
    return SgSourceTexture::CreateFromFile(pcFileName, SgTexture::GetDefaultLoadOptions());
}

// The base map starts on before.bmp, which is none of the flip textures, so a test can tell an
// untouched slot from a flipped one. Texture i is named flip<i>.bmp and is also kept in
// m_kTextures, so tests can compare pointers and count references.
FlipRig::FlipRig(unsigned int uiCount, float fPerTexture) {
    m_spTexturing = new SgTexturingProperty;
    m_spTexturing->SetBaseTexture(MakeTexture("before.bmp"));
    m_spFlip = new SgFlipController;
    m_spFlip->SetTimePerTexture(fPerTexture);
    m_spFlip->SetFlipStartTime(0.0f);
    for (unsigned int i = 0; i < uiCount; ++i) {
        const std::string kName = "flip" + std::to_string(i) + ".bmp";
        m_kTextures.emplace_back(MakeTexture(kName.c_str()));
        m_spFlip->AttachTexture(m_kTextures.back());
    }
    m_spFlip->SetTarget(m_spTexturing);
}

SgUVData* MakeUVData(const UVKeys& kKeys) {
    SgUVData* pkData = new SgUVData;
    // List entry i feeds UV channel i. Entries past CHANNEL_COUNT are ignored, and an empty list
    // leaves its channel without keys.
    for (size_t i = 0; i < kKeys.size() && i < SgUVData::CHANNEL_COUNT; ++i) {
        if (kKeys[i].empty()) continue;
        pkData->ReplaceKeys(static_cast<SgUVData::Channel>(i), MakeFloatKeys(kKeys[i]),
                            static_cast<unsigned int>(kKeys[i].size()), SG_KEY_LINEAR);
    }
    return pkData;
}

SgTriShapeData* UVRig::MakeData() {
    // Four corners in the x = 0 plane form a unit square centred on the origin, split into
    // triangles (0, 1, 2) and (0, 2, 3). The square's coordinates are passed in, and
    // AppendTextureSet adds a second copy.
    const std::vector<SgPoint2> kSquare = Square();
    SgTriShapeData* pkData = new SgTriShapeData(
        4, OwnedArray<SgPoint3>({{0, -0.5f, -0.5f}, {0, 0.5f, -0.5f}, {0, 0.5f, 0.5f}, {0, -0.5f, 0.5f}}), nullptr,
        nullptr, OwnedArray(kSquare), 2, OwnedIndices({0, 1, 2, 0, 2, 3}));
    pkData->AppendTextureSet(kSquare.data());
    return pkData;
}

UVRig::UVRig(const UVKeys& kKeys) {
    m_spShape = new SgTriShape(MakeData());
    m_spData = m_spShape->GetModelData();
    m_spUV = MakeUVData(kKeys);
    m_spController = new SgUVController;
    m_spController->SetUVData(m_spUV);
    // Set 1 is the one animated, so set 0 stays as an untouched reference. ComputeKeyRange runs
    // after the UV data is set, so the range comes from those keys.
    m_spController->SetTextureSet(1);
    m_spController->ComputeKeyRange();
    m_spController->SetTarget(m_spShape);
}

std::vector<SgPoint2> UVRig::Coords(unsigned short usSet) const {
    const SgPoint2* pkSet = m_spData->GetTextureSet(usSet);
    // Copies GetVertexCount coordinates of the set. A set the data does not have gives an empty
    // vector, not a read through null.
    return pkSet ? std::vector<SgPoint2>(pkSet, pkSet + m_spData->GetVertexCount()) : std::vector<SgPoint2>();
}

void ExpectCoords(const std::vector<SgPoint2>& kActual, const std::vector<SgPoint2>& kExpected,
                  const std::string& kWhat) {
    // The sizes are asserted first, so the loop never indexes past the shorter vector. Each
    // component then gets an absolute tolerance of 1e-5 and a message naming the vertex.
    ASSERT_EQ(kActual.size(), kExpected.size()) << kWhat;
    for (size_t i = 0; i < kActual.size(); ++i) {
        EXPECT_NEAR(kActual[i].x, kExpected[i].x, 1e-5f) << kWhat << ", u of " << i;
        EXPECT_NEAR(kActual[i].y, kExpected[i].y, 1e-5f) << kWhat << ", v of " << i;
    }
}
