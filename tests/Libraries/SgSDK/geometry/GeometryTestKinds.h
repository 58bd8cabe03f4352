#pragma once
// A drawable kind and a model-data kind for the geometry tests, registered with the loader under
// their class names, so that the shared geometry records, cloning and skinning can be exercised
// without the concrete triangle kinds.
#include <string>
#include <vector>

#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/vesksupport2/VeskMem.h"

class GeomTestData : public SgGeometryData {
    SG_DECLARE_RTTI
public:
    GeomTestData() = default;
    // Takes the arrays, which must come from VeskMem::AllocObject.
    GeomTestData(unsigned short usCount, SgPoint3* pkVertex, SgPoint3* pkNormal = nullptr, SgColorA* pkColor = nullptr,
                 SgPoint2* pkTexture = nullptr)
        : SgGeometryData(usCount, pkVertex, pkNormal, pkColor, pkTexture) {}

    static SgObject* CreateObject() { return new GeomTestData; }
    void CalculateNormals() override {}
};

class GeomTestShape : public SgGeometry {
    SG_DECLARE_RTTI
public:
    GeomTestShape() = default;
    explicit GeomTestShape(SgGeometryData* pkData) : SgGeometry(pkData) {}

    static SgObject* CreateObject() { return new GeomTestShape; }
    SgObject* CreateClone() override;
    // Draws as a line set through the shared draw steps.
    void OnVisible(SgCamera* pkCamera) override;

    using SgGeometry::PrepareDraw;
};

// Enters both kinds into the loader registry.
void RegisterGeometryTestKinds();

// Arrays from the allocator table, as model data owns them.
template <class T>
T* NewGeomArray(unsigned int uiCount) {
    auto* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount));
    for (unsigned int i = 0; i < uiCount; ++i) pkArray[i] = T();
    return pkArray;
}

// Data of usCount vertices with every array filled with distinct values and two texture sets.
GeomTestData* NewFullTestData(unsigned short usCount);

// A whole scene file of the records given (each starting with its class name) and the top-level
// link ids.
std::string GeomSceneBytes(unsigned int uiVersion, const std::vector<std::string>& kRecords,
                           const std::vector<unsigned int>& kTopLevel);
