#include "Libraries/SgSDK/geometry/SgTriStrips.h"

#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgRenderer.h"

SG_IMPLEMENT_RTTI(SgTriStrips, SgTriBasedGeom);

SgTriStrips::SgTriStrips(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                         SgPoint2* pkTexture, unsigned short usTriangles, unsigned short usStrips,
                         unsigned short* pusStripLengths, unsigned short* pusStripLists)
    : SgTriBasedGeom(new SgTriStripsData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usTriangles, usStrips,
                                         pusStripLengths, pusStripLists)) {}

SgTriStrips::SgTriStrips(SgTriStripsData* pkData) : SgTriBasedGeom(pkData) {}

SgObject* SgTriStrips::CreateObject() { return new SgTriStrips; }

void SgTriStrips::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTriBasedGeom::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

void SgTriStrips::CreateOBBTree(int) {}

void SgTriStrips::OnVisible(SgCamera* pkCamera) {
    if (SgRenderer* pkRenderer = PrepareDraw(pkCamera)) {
        pkRenderer->RenderTriStrips(GetTriStripsData(), nullptr, GetWorldTransform(), GetWorldBound());
    }
}
