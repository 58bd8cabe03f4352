#include "Libraries/SgSDK/geometry/SgTriangles.h"

#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgRenderer.h"

SG_IMPLEMENT_RTTI(SgTriangles, SgTriBasedGeom);

SgTriangles::SgTriangles(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                         SgPoint2* pkTexture)
    : SgTriBasedGeom(new SgTrianglesData(usVertices, pkVertex, pkNormal, pkColor, pkTexture,
                                         static_cast<unsigned short>(usVertices / 3))) {}

SgTriangles::SgTriangles(SgTrianglesData* pkData) : SgTriBasedGeom(pkData) {}

SgObject* SgTriangles::CreateObject() { return new SgTriangles; }

void SgTriangles::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTriBasedGeom::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

void SgTriangles::CreateOBBTree(int) {}

void SgTriangles::OnVisible(SgCamera* pkCamera) {
    if (SgRenderer* pkRenderer = PrepareDraw(pkCamera)) {
        pkRenderer->RenderTriangles(GetTrianglesData(), GetWorldTransform(), GetWorldBound());
    }
}
