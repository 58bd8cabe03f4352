/*
 * Draws triangle lists that have no index list. The constructor wraps the caller's arrays in an
 * SgTrianglesData that has one triangle per three vertices. Cloning copies the members and, when
 * the source has a box tree, builds the clone its own tree. CreateOBBTree gives the box tree an
 * identity index list. OnVisible passes the data, world transform and world bound to the renderer
 * once PrepareDraw yields one.
 */
#include "Libraries/SgSDK/geometry/SgTriangles.h"

#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgOBBRoot.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgTriangles, SgTriBasedGeom);

// Integer division drops leftover vertices: 10 vertices give 3 triangles, and the tenth vertex
// belongs to none.
SgTriangles::SgTriangles(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                         SgPoint2* pkTexture)
    : SgTriBasedGeom(new SgTrianglesData(usVertices, pkVertex, pkNormal, pkColor, pkTexture,
                                         static_cast<unsigned short>(usVertices / 3))) {}

SgTriangles::SgTriangles(SgTrianglesData* pkData) : SgTriBasedGeom(pkData) {}

SgObject* SgTriangles::CreateObject() { return new SgTriangles; }

SgObject* SgTriangles::CreateClone() {
    SgTriangles* pkClone = new SgTriangles;
    CopyMembers(pkClone);
    // The clone gets a tree of its own with split threshold 1, built only after CopyMembers has
    // given it model data.
    if (m_pkOBBRoot) pkClone->CreateOBBTree(1);
    return pkClone;
}

void SgTriangles::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTriBasedGeom::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

void SgTriangles::CreateOBBTree(int iSplitThreshold) {
    SgTrianglesData* pkData = GetTrianglesData();
    if (m_pkOBBRoot || !pkData) return;
    unsigned int uiTriangles = pkData->GetTriangleCount();
    // The stored count is clamped so the identity indices never run past the vertex array, for
    // example after the data has been replaced with fewer vertices.
    if (uiTriangles > pkData->GetVertexCount() / 3u) uiTriangles = pkData->GetVertexCount() / 3u;
    auto* pusList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * 3 * uiTriangles + 1));
    if (!pusList) return;
    // Triangle t gets indices 3t, 3t+1 and 3t+2, so triangle 2 gets 6, 7 and 8.
    for (unsigned int i = 0; i < 3 * uiTriangles; ++i) pusList[i] = static_cast<unsigned short>(i);
    m_pkOBBRoot = new SgOBBRoot(static_cast<int>(uiTriangles), pusList, pkData->GetVertices(),
                                const_cast<SgPoint3*>(GetWorldVertices()), iSplitThreshold, pkData->GetVertexCount());
    VeskMem::FreeObject(pusList);
}

void SgTriangles::OnVisible(SgCamera* pkCamera) {
    // A null renderer from PrepareDraw means nothing is drawn this time.
    if (SgRenderer* pkRenderer = PrepareDraw(pkCamera)) {
        pkRenderer->RenderTriangles(GetTrianglesData(), GetWorldTransform(), GetWorldBound());
    }
}
