/*
 * Makes indexed strips over shared vertices (SgTriStripsData) drawable and collidable. Building
 * the box tree first creates and updates the world vertices. It then flattens every strip triangle
 * into a temporary list through the data's GetTriangleIndices, asking for the triangles in
 * ascending order so that each lookup resumes the shared strip walk. OnVisible passes the data,
 * the skin instance and the world transform and bound to the renderer.
 */
#include "Libraries/SgSDK/geometry/SgTriStrips.h"

#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgOBBRoot.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgTriStrips, SgTriBasedGeom);

SgTriStrips::SgTriStrips(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                         SgPoint2* pkTexture, unsigned short usTriangles, unsigned short usStrips,
                         unsigned short* pusStripLengths, unsigned short* pusStripLists)
    : SgTriBasedGeom(new SgTriStripsData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usTriangles, usStrips,
                                         pusStripLengths, pusStripLists)) {}

SgTriStrips::SgTriStrips(SgTriStripsData* pkData) : SgTriBasedGeom(pkData) {}

SgObject* SgTriStrips::CreateObject() { return new SgTriStrips; }

SgObject* SgTriStrips::CreateClone() {
    SgTriStrips* pkClone = new SgTriStrips;
    CopyMembers(pkClone);
    // The clone's tree is built with a split threshold of 1.
    if (m_pkOBBRoot) pkClone->CreateOBBTree(1);
    return pkClone;
}

void SgTriStrips::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTriBasedGeom::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

void SgTriStrips::CreateOBBTree(int iSplitThreshold) {
    SgTriStripsData* pkData = GetTriStripsData();
    if (m_pkOBBRoot || !pkData) return;
    // The world vertices must exist and be current before the root is given them.
    CreateWorldVertices();
    UpdateWorldVertices();
    // All triangles, since this data reports every triangle as active.
    const unsigned int uiTriangles = pkData->GetTriangleCount();
    auto* pusList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * 3 * uiTriangles + 1));
    // If the allocation fails no tree is built, but the world vertices stay created.
    if (!pusList) return;
    // In ascending order, so that each step of the walk resumes where the last ended.
    for (unsigned int t = 0; t < uiTriangles; ++t) {
        // A triangle the walk cannot find leaves three zeros in its slot.
        pkData->GetTriangleIndices(static_cast<unsigned short>(t), pusList[3 * t], pusList[3 * t + 1],
                                   pusList[3 * t + 2]);
    }
    // The temporary list is freed as soon as the root has been constructed.
    m_pkOBBRoot = new SgOBBRoot(static_cast<int>(uiTriangles), pusList, pkData->GetVertices(),
                                const_cast<SgPoint3*>(GetWorldVertices()), iSplitThreshold, pkData->GetVertexCount());
    VeskMem::FreeObject(pusList);
}

void SgTriStrips::OnVisible(SgCamera* pkCamera) {
    if (SgRenderer* pkRenderer = PrepareDraw(pkCamera)) {
        // The skin instance is passed along, unlike for a single strip.
        pkRenderer->RenderTriStrips(GetTriStripsData(), GetSkinInstance(), GetWorldTransform(), GetWorldBound());
    }
}
