#include "Libraries/SgSDK/geometry/SgTriStrip.h"

#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgRenderer.h"

SG_IMPLEMENT_RTTI(SgTriStrip, SgTriBasedGeom);

SgTriStrip::SgTriStrip(SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor, SgPoint2* pkTexture,
                       unsigned short usTriangles)
    : SgTriBasedGeom(new SgTriStripData(usTriangles, pkVertex, pkNormal, pkColor, pkTexture)) {}

SgTriStrip::SgTriStrip(SgTriStripData* pkData) : SgTriBasedGeom(pkData) {}

SgObject* SgTriStrip::CreateObject() { return new SgTriStrip; }

void SgTriStrip::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTriBasedGeom::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

void SgTriStrip::CreateOBBTree(int) {}

void SgTriStrip::OnVisible(SgCamera* pkCamera) {
    if (SgRenderer* pkRenderer = PrepareDraw(pkCamera)) {
        pkRenderer->RenderTriStrip(GetTriStripData(), GetWorldTransform(), GetWorldBound());
    }
}
