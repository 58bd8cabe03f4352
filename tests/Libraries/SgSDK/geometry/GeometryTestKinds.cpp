/*
 * Supplies test-only geometry kinds and helpers for the geometry tests. The two kinds are
 * registered with the stream loader by RTTI name, so scene files that name them can be read.
 * NewFullTestData fills every vertex array from the vertex index plus a second texture set, and
 * GeomSceneBytes joins a header, record count, the records and the top-level IDs into the bytes of
 * a scene file.
 */
#include "tests/Libraries/SgSDK/geometry/GeometryTestKinds.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

SG_IMPLEMENT_RTTI(GeomTestData, SgGeometryData);
SG_IMPLEMENT_RTTI(GeomTestShape, SgGeometry);

SgObject* GeomTestShape::CreateClone() {
    GeomTestShape* pkClone = new GeomTestShape;
    CopyMembers(pkClone);
    return pkClone;
}

// Nothing is drawn unless PrepareDraw returns a renderer.
void GeomTestShape::OnVisible(SgCamera* pkCamera) {
    if (SgRenderer* pkRenderer = PrepareDraw(pkCamera)) {
        pkRenderer->RenderLines(reinterpret_cast<SgLinesData*>(GetModelData()), GetWorldTransform(), GetWorldBound());
    }
}

void RegisterGeometryTestKinds() {
    SgStream::RegisterLoader(GeomTestData::ms_RTTI.GetName(), &GeomTestData::CreateObject);
    SgStream::RegisterLoader(GeomTestShape::ms_RTTI.GetName(), &GeomTestShape::CreateObject);
}

GeomTestData* NewFullTestData(unsigned short usCount) {
    SgPoint3* pkVertex = NewGeomArray<SgPoint3>(usCount);
    SgPoint3* pkNormal = NewGeomArray<SgPoint3>(usCount);
    SgColorA* pkColor = NewGeomArray<SgColorA>(usCount);
    SgPoint2* pkTexture = NewGeomArray<SgPoint2>(usCount);
    for (unsigned int i = 0; i < usCount; ++i) {
        const float f = static_cast<float>(i);
        // Each value follows from the index, so vertex 3 is at (3, 6, -3) with normal z 4.
        pkVertex[i] = SgPoint3(f, 2.0f * f, -f);
        pkNormal[i] = SgPoint3(0.0f, 0.0f, 1.0f + f);
        pkColor[i] = SgColorA(0.1f * f, 0.2f, 0.3f, 1.0f);
        pkTexture[i] = SgPoint2(f, 0.5f);
    }
    GeomTestData* pkData = new GeomTestData(usCount, pkVertex, pkNormal, pkColor, pkTexture);
    SgPoint2* pkSecond = NewGeomArray<SgPoint2>(usCount);
    // The second set has u = -1 and v = i, so it can be told apart from the first set at a glance.
    for (unsigned int i = 0; i < usCount; ++i) pkSecond[i] = SgPoint2(-1.0f, static_cast<float>(i));
    pkData->AppendTextureSet(pkSecond);
    VeskMem::FreeObject(pkSecond);
    return pkData;
}

std::string GeomSceneBytes(unsigned int uiVersion, const std::vector<std::string>& kRecords,
                           const std::vector<unsigned int>& kTopLevel) {
    // Layout: header line, version, record count, the records joined end to end, then the
    // top-level count and each top-level ID as 32-bit values.
    std::string kBytes = SgSceneFileWriter::DefaultHeaderLine(uiVersion) + SgBytesU32(uiVersion) +
                         SgBytesU32(static_cast<uint32_t>(kRecords.size()));
    for (const std::string& kRecord : kRecords) kBytes += kRecord;
    kBytes += SgBytesU32(static_cast<uint32_t>(kTopLevel.size()));
    for (unsigned int uiID : kTopLevel) kBytes += SgBytesU32(uiID);
    return kBytes;
}
