/*
 * Makes a single triangle strip drawable over SgTriStripData, where triangle t uses the
 * consecutive vertices t, t+1 and t+2. Building the box tree expands the strip into a temporary
 * explicit index list, hands it to SgOBBRoot and frees it. The triangle-vertex queries return
 * pointers into the model or world vertex array without the odd-triangle swap. OnVisible passes
 * the data to the renderer only when PrepareDraw yields one.
 */
#include "Libraries/SgSDK/geometry/SgTriStrip.h"

#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgOBBRoot.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgTriStrip, SgTriBasedGeom);

SgTriStrip::SgTriStrip(SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor, SgPoint2* pkTexture,
                       unsigned short usTriangles)
    : SgTriBasedGeom(new SgTriStripData(usTriangles, pkVertex, pkNormal, pkColor, pkTexture)) {}

SgTriStrip::SgTriStrip(SgTriStripData* pkData) : SgTriBasedGeom(pkData) {}

SgObject* SgTriStrip::CreateObject() { return new SgTriStrip; }

SgObject* SgTriStrip::CreateClone() {
    SgTriStrip* pkClone = new SgTriStrip;
    CopyMembers(pkClone);
    // The clone's tree is built with a split threshold of 1.
    if (m_pkOBBRoot) pkClone->CreateOBBTree(1);
    return pkClone;
}

void SgTriStrip::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTriBasedGeom::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

void SgTriStrip::CreateOBBTree(int iSplitThreshold) {
    SgTriStripData* pkData = GetTriStripData();
    // An existing tree is kept as it is, and no tree is built without data.
    if (m_pkOBBRoot || !pkData) return;
    // The list is made for the triangles the vertices make, and the tree covers no more than the
    // list holds.
    const unsigned int uiVertices = pkData->GetVertexCount();
    // For example, 5 vertices make 3 triangles, but a stored triangle count of 2 limits the list
    // to 2; fewer than 3 vertices give 0 rather than an unsigned underflow.
    unsigned int uiTriangles = uiVertices >= 3 ? uiVertices - 2 : 0;
    if (uiTriangles > pkData->GetTriangleCount()) uiTriangles = pkData->GetTriangleCount();
    auto* pusList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * 3 * uiTriangles + 1));
    if (!pusList) return;
    // Odd triangles swap their last two indices, as in SgTriStripData::GetTriangleIndices: k=1
    // gives 1,3,2 and k=2 gives 2,3,4.
    for (unsigned int k = 0; k < uiTriangles; ++k) {
        pusList[3 * k] = static_cast<unsigned short>(k);
        pusList[3 * k + 1] = static_cast<unsigned short>(k & 1 ? k + 2 : k + 1);
        pusList[3 * k + 2] = static_cast<unsigned short>(k & 1 ? k + 1 : k + 2);
    }
    // The temporary list is freed as soon as the root has been constructed.
    m_pkOBBRoot = new SgOBBRoot(static_cast<int>(uiTriangles), pusList, pkData->GetVertices(),
                                const_cast<SgPoint3*>(GetWorldVertices()), iSplitThreshold, pkData->GetVertexCount());
    VeskMem::FreeObject(pusList);
}

namespace {

// Leaves all three outputs null for null data or array, or when the triangle is out of range by
// either count. For example, with 5 vertices triangle 2 gives entries 2, 3 and 4, while triangle 3
// fails because 5 >= 5.
void StripVertices(const SgTriStripData* pkData, SgPoint3* pkArray, unsigned short usTriangle, SgPoint3*& pkP0,
                   SgPoint3*& pkP1, SgPoint3*& pkP2) {
    pkP0 = pkP1 = pkP2 = nullptr;
    if (!pkData || !pkArray || usTriangle >= pkData->GetTriangleCount() ||
        usTriangle + 2u >= pkData->GetVertexCount()) {
        return;
    }
    pkP0 = &pkArray[usTriangle];
    pkP1 = &pkArray[usTriangle + 1];
    pkP2 = &pkArray[usTriangle + 2];
}

}  // namespace

void SgTriStrip::GetModelTriangleVertices(unsigned short usTriangle, SgPoint3*& pkP0, SgPoint3*& pkP1,
                                          SgPoint3*& pkP2) const {
    const SgTriStripData* pkData = GetTriStripData();
    // Model space: the data's own vertex array.
    StripVertices(pkData, pkData ? pkData->GetVertices() : nullptr, usTriangle, pkP0, pkP1, pkP2);
}

void SgTriStrip::GetTriangleVertices(unsigned short usTriangle, SgPoint3*& pkP0, SgPoint3*& pkP1,
                                     SgPoint3*& pkP2) const {
    // World space: a null world array gives three nulls.
    StripVertices(GetTriStripData(), const_cast<SgPoint3*>(GetWorldVertices()), usTriangle, pkP0, pkP1, pkP2);
}

void SgTriStrip::OnVisible(SgCamera* pkCamera) {
    // A null renderer from PrepareDraw means nothing is drawn this time.
    if (SgRenderer* pkRenderer = PrepareDraw(pkCamera)) {
        pkRenderer->RenderTriStrip(GetTriStripData(), GetWorldTransform(), GetWorldBound());
    }
}
