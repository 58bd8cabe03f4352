/*
 * Implements the triangle-list drawable: construction, cloning, drawing, the box tree and two mesh
 * clean-ups. WeldVertices sorts vertex indices with WeldOrder and maps each run of byte-identical
 * vertices to one representative. It numbers the representatives by first use in the list and
 * hands that old-to-new table to RemapVertexArrays, which rebuilds every vertex channel. The skin
 * weights and the list are rewritten only after that succeeds. RemoveDegenerateTriangles filters
 * the list with an index check and IsWellFormed, and drops the box tree whenever it changes the
 * list.
 */
#include "Libraries/SgSDK/geometry/SgTriShape.h"

#include <algorithm>
#include <cstring>

#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgOBBRoot.h"
#include "Libraries/SgSDK/geometry/SgSkinData.h"
#include "Libraries/SgSDK/geometry/SgSkinInstance.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgTriShape, SgTriBasedGeom);

namespace {

// Raw, uninitialised storage for uiCount objects of T; no constructors run, so it suits only plain
// types such as the points, colours, flags and indices used here.
template <class T>
T* NewShapeArray(size_t uiCount) {
    // One spare byte: a request for no elements still gives a block.
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount + 1));
}

// Byte-wise order of vertices over the welded channels: position, then colour, then each
// texture set. Raw bytes rather than float comparison, so that every bit pattern (negative zero,
// NaN) has its place and only truly identical vertices merge.
class WeldOrder {
public:
    // A shape without a texture array gets zero sets, so Compare then reads only positions and
    // colours.
    explicit WeldOrder(const SgGeometryData& kData)
        : m_pkVertex(kData.GetVertices()),
          m_pkColor(kData.GetColors()),
          m_pkTexture(kData.GetTextures()),
          m_uiVertices(kData.GetVertexCount()),
          m_uiSets(kData.GetTextures() ? kData.GetTextureSets() : 0) {}

    // Returns the sign of a memcmp over the first differing channel, so std::sort sees a strict
    // weak order. Texture sets lie one after another, with set s starting at s times the vertex
    // count. Normals are never read.
    int Compare(unsigned int a, unsigned int b) const {
        int iOrder = std::memcmp(&m_pkVertex[a], &m_pkVertex[b], sizeof(SgPoint3));
        if (iOrder) return iOrder;
        if (m_pkColor) {
            iOrder = std::memcmp(&m_pkColor[a], &m_pkColor[b], sizeof(SgColorA));
            if (iOrder) return iOrder;
        }
        for (unsigned int s = 0; s < m_uiSets; ++s) {
            const SgPoint2* pkSet = m_pkTexture + static_cast<size_t>(s) * m_uiVertices;
            iOrder = std::memcmp(&pkSet[a], &pkSet[b], sizeof(SgPoint2));
            if (iOrder) return iOrder;
        }
        return 0;
    }

private:
    const SgPoint3* m_pkVertex;
    const SgColorA* m_pkColor;
    const SgPoint2* m_pkTexture;
    unsigned int m_uiVertices;
    unsigned int m_uiSets;
};

// The tests a triangle must pass to stay: distinct corners, edges that are not vanishingly
// short, edges at the first corner of comparable length, and an angle there that is not nearly 0.
bool IsWellFormed(const SgPoint3* pkVertex, unsigned short a, unsigned short b, unsigned short c) {
    if (a == b || a == c || b == c) return false;
    const SgPoint3 kAB = pkVertex[b] - pkVertex[a];
    const SgPoint3 kAC = pkVertex[c] - pkVertex[a];
    const SgPoint3 kBC = pkVertex[c] - pkVertex[b];
    const float fAB = kAB.SqrLength();
    const float fAC = kAC.SqrLength();
    const float fBC = kBC.SqrLength();
    // These are squared lengths, so the floor on each edge's length is 1e-15.
    if (fAB < 1e-30f || fAC < 1e-30f || fBC < 1e-30f) return false;
    // Only the two edges at corner a are compared: lengths differing by more than a factor of
    // about 3162 (a squared ratio past 1e7) fail.
    const float fRatio = fAB / fAC;
    if (fRatio < 1e-7f || fRatio > 1e7f) return false;
    // |AB x AC|^2 equals |AB|^2 |AC|^2 sin^2 of the angle at a. The triangle is kept when sin^2 >=
    // 1e-7, that is sin >= about 3.2e-4: an angle of at least about 0.018 degrees, and the same
    // margin short of 180.
    return kAB.Cross(kAC).SqrLength() >= 1e-7f * fAB * fAC;
}

}  // namespace

SgTriShape::SgTriShape(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                       SgPoint2* pkTexture, unsigned short usTriangles, unsigned short* pusTriList)
    : SgTriBasedGeom(new SgTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usTriangles, pusTriList)) {}

SgTriShape::SgTriShape(SgTriShapeData* pkData) : SgTriBasedGeom(pkData) {}

SgObject* SgTriShape::CreateObject() { return new SgTriShape; }

// The clone does not copy the source's tree; it builds a new one over its own data with split
// threshold 1.
SgObject* SgTriShape::CreateClone() {
    SgTriShape* pkClone = new SgTriShape;
    CopyMembers(pkClone);
    if (m_pkOBBRoot) pkClone->CreateOBBTree(1);
    return pkClone;
}

void SgTriShape::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTriBasedGeom::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

void SgTriShape::CreateOBBTree(int iSplitThreshold) {
    SgTriShapeData* pkData = GetTriShapeData();
    // An existing tree is kept; a new one is built only after DestroyOBBTree, which
    // RemoveDegenerateTriangles calls.
    if (m_pkOBBRoot || !pkData) return;
    // Only triangles the list really holds; the tree checks the indices against the vertices.
    unsigned int uiTriangles = pkData->GetTriList() ? pkData->GetTriListLength() / 3 : 0;
    // The result is also clamped to the stated triangle count: a count of 10 with a 27-entry list
    // gives 9, and a count of 8 with that list gives 8.
    if (uiTriangles > pkData->GetTriangleCount()) uiTriangles = pkData->GetTriangleCount();
    m_pkOBBRoot = new SgOBBRoot(static_cast<int>(uiTriangles), pkData->GetTriList(), pkData->GetVertices(),
                                const_cast<SgPoint3*>(GetWorldVertices()), iSplitThreshold, pkData->GetVertexCount());
}

void SgTriShape::OnVisible(SgCamera* pkCamera) {
    // Draws only when PrepareDraw returns a renderer for this camera.
    if (SgRenderer* pkRenderer = PrepareDraw(pkCamera)) {
        pkRenderer->RenderTriShape(GetTriShapeData(), GetSkinInstance(), GetWorldTransform(), GetWorldBound());
    }
}

// ---- Clean-ups

bool SgTriShape::RemapVertexArrays(unsigned short usNewVertices, const int* piOldToNew) {
    SgGeometryData* pkData = GetModelData();
    // Nothing is allocated or changed when there is no data or no table.
    if (!pkData || !piOldToNew) return false;
    const unsigned int uiOld = pkData->GetVertexCount();
    const SgPoint3* pkOldVertex = pkData->GetVertices();
    const SgPoint3* pkOldNormal = pkData->GetNormals();
    const SgColorA* pkOldColor = pkData->GetColors();
    const SgPoint2* pkOldTexture = pkData->GetTextures();
    const unsigned int uiSets = pkOldTexture ? pkData->GetTextureSets() : 0;

    // NewShapeArray's spare byte means a new count of zero still returns a block, so null here
    // means the allocation failed.
    SgPoint3* pkVertex = NewShapeArray<SgPoint3>(usNewVertices);
    SgPoint3* pkNormal = pkOldNormal ? NewShapeArray<SgPoint3>(usNewVertices) : nullptr;
    SgColorA* pkColor = pkOldColor ? NewShapeArray<SgColorA>(usNewVertices) : nullptr;
    SgPoint2* pkTexture = uiSets ? NewShapeArray<SgPoint2>(static_cast<size_t>(uiSets) * usNewVertices) : nullptr;
    // If any allocation fails, all four arrays are freed and the data is left untouched.
    if (!pkVertex || (pkOldNormal && !pkNormal) || (pkOldColor && !pkColor) || (uiSets && !pkTexture)) {
        VeskMem::FreeObject(pkVertex);
        VeskMem::FreeObject(pkNormal);
        VeskMem::FreeObject(pkColor);
        VeskMem::FreeObject(pkTexture);
        return false;
    }
    // New slots no old vertex reaches hold zeros rather than stale bits.
    std::memset(static_cast<void*>(pkVertex), 0, sizeof(SgPoint3) * usNewVertices);
    if (pkNormal) std::memset(static_cast<void*>(pkNormal), 0, sizeof(SgPoint3) * usNewVertices);
    if (pkColor) std::memset(static_cast<void*>(pkColor), 0, sizeof(SgColorA) * usNewVertices);
    if (pkTexture) std::memset(static_cast<void*>(pkTexture), 0, sizeof(SgPoint2) * uiSets * usNewVertices);

    // Old vertex v goes to slot piOldToNew[v]; when several old vertices map to one slot, the last
    // one's values stay. The texture stride changes from the old count to the new: with 8 old and
    // 5 new vertices, entry 8+v of set 1 moves to entry 5+iNew.
    for (unsigned int v = 0; v < uiOld; ++v) {
        const int iNew = piOldToNew[v];
        // A -1 entry drops the vertex; indices at or past the new count are skipped as well.
        if (iNew < 0 || iNew >= usNewVertices) continue;
        if (pkOldVertex) pkVertex[iNew] = pkOldVertex[v];
        if (pkNormal) pkNormal[iNew] = pkOldNormal[v];
        if (pkColor) pkColor[iNew] = pkOldColor[v];
        for (unsigned int s = 0; s < uiSets; ++s) {
            pkTexture[static_cast<size_t>(s) * usNewVertices + iNew] = pkOldTexture[static_cast<size_t>(s) * uiOld + v];
        }
    }

    // Replacing resets the set count to one; the sets are appended again to restore it.
    if (uiSets <= 1) {
        pkData->ReplaceData(usNewVertices, pkVertex, pkNormal, pkColor, pkTexture);
    } else {
        // The texture sets go in one at a time, and the combined block is freed once every set has
        // been appended or an append has failed.
        pkData->ReplaceData(usNewVertices, pkVertex, pkNormal, pkColor, nullptr);
        for (unsigned int s = 0; s < uiSets; ++s) {
            if (!pkData->AppendTextureSet(pkTexture + static_cast<size_t>(s) * usNewVertices)) break;
        }
        VeskMem::FreeObject(pkTexture);
    }
    // Every channel is marked changed because all of them were replaced.
    pkData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_NORMALS |
                          SgGeometryData::CHANGED_COLORS | SgGeometryData::CHANGED_TEXTURES);
    return true;
}

bool SgTriShape::WeldVertices(unsigned short** ppusNewToOld) {
    // The output pointer is cleared first, so it is null on every failing path.
    if (ppusNewToOld) *ppusNewToOld = nullptr;
    SgTriShapeData* pkData = GetTriShapeData();
    if (!pkData || !pkData->GetVertices()) return false;
    const unsigned int uiVertices = pkData->GetVertexCount();
    const unsigned int uiEntries = pkData->GetTriList() ? pkData->GetTriListLength() : 0;
    unsigned short* pusList = pkData->GetTriList();
    // Every list entry must be below the vertex count before the tables, which list entries index,
    // are touched.
    if (!SgTriBasedGeomData::IndicesBelow(pusList, uiEntries, uiVertices)) return false;

    unsigned short* pusSorted = NewShapeArray<unsigned short>(uiVertices);
    unsigned short* pusRepresentative = NewShapeArray<unsigned short>(uiVertices);
    int* piOldToNew = NewShapeArray<int>(uiVertices);
    auto FreeTables = [&]() {
        VeskMem::FreeObject(pusSorted);
        VeskMem::FreeObject(pusRepresentative);
        VeskMem::FreeObject(piOldToNew);
    };
    if (!pusSorted || !pusRepresentative || !piOldToNew) {
        FreeTables();
        return false;
    }

    const WeldOrder kOrder(*pkData);
    for (unsigned int v = 0; v < uiVertices; ++v) pusSorted[v] = static_cast<unsigned short>(v);
    // Sorting brings byte-identical vertices next to each other. std::sort is not stable, so which
    // member of a run comes first is unspecified.
    std::sort(pusSorted, pusSorted + uiVertices,
              [&kOrder](unsigned short a, unsigned short b) { return kOrder.Compare(a, b) < 0; });
    // Each run of equal vertices is represented by its first member in sorted order.
    for (unsigned int i = 0; i < uiVertices; ++i) {
        const unsigned short usVertex = pusSorted[i];
        // The previous vertex's representative is already set, so a whole run chains back to its
        // first member: if the sorted order holds 4, 1, 7 and all three are equal, each gets
        // representative 4.
        pusRepresentative[usVertex] =
            i > 0 && kOrder.Compare(pusSorted[i - 1], usVertex) == 0 ? pusRepresentative[pusSorted[i - 1]] : usVertex;
    }

    // New numbers in order of first use; vertices no triangle uses get none.
    for (unsigned int v = 0; v < uiVertices; ++v) piOldToNew[v] = -1;
    unsigned int uiNewVertices = 0;
    // Only representatives are numbered, so duplicates keep -1 and RemapVertexArrays drops them.
    // Example: list 2, 0, 1, where vertex 1's representative is 0. Old 2 becomes 0, old 0 becomes
    // 1, old 1 reuses 0's number, and the new count is 2.
    for (unsigned int e = 0; e < uiEntries; ++e) {
        const unsigned short usVertex = pusRepresentative[pusList[e]];
        if (piOldToNew[usVertex] < 0) piOldToNew[usVertex] = static_cast<int>(uiNewVertices++);
    }

    // The list is rewritten only once the arrays are rebuilt, so that a failure leaves both old.
    const bool bRemapped = RemapVertexArrays(static_cast<unsigned short>(uiNewVertices), piOldToNew);
    if (bRemapped) {
        // Weights of dropped vertices go, the others follow their vertex.
        if (SgSkinInstance* pkSkin = GetSkinInstance()) {
            // The skin receives the same table, which covers every old vertex.
            if (SgSkinData* pkSkinData = pkSkin->GetSkinData()) pkSkinData->RemapVertices(piOldToNew, uiVertices);
        }
        for (unsigned int e = 0; e < uiEntries; ++e) {
            // Each entry takes its representative's new number.
            pusList[e] = static_cast<unsigned short>(piOldToNew[pusRepresentative[pusList[e]]]);
        }
        if (ppusNewToOld) {
            // Each new index has exactly one representative, so every slot is written. If this
            // allocation fails the output is null, but the weld still reports success.
            unsigned short* pusNewToOld = NewShapeArray<unsigned short>(uiNewVertices);
            if (pusNewToOld) {
                for (unsigned int v = 0; v < uiVertices; ++v) {
                    if (piOldToNew[v] >= 0) pusNewToOld[piOldToNew[v]] = static_cast<unsigned short>(v);
                }
            }
            *ppusNewToOld = pusNewToOld;
        }
    }
    // The scratch tables are freed on both outcomes, and the data is set again afterwards whether
    // or not remapping succeeded.
    FreeTables();
    // The world caches and the box tree were made from the old vertices and list.
    SetModelData(pkData);
    return bRemapped;
}

bool SgTriShape::RemoveDegenerateTriangles() {
    SgTriShapeData* pkData = GetTriShapeData();
    // No data counts as no triangles left.
    if (!pkData) return true;
    const SgPoint3* pkVertex = pkData->GetVertices();
    unsigned short* pusList = pkData->GetTriList();
    const unsigned int uiVertices = pkData->GetVertexCount();
    unsigned int uiTriangles = pkData->GetTriangleCount();
    if (!pusList) uiTriangles = 0;
    // Only triangles that the list really holds are examined.
    if (uiTriangles > pkData->GetTriListLength() / 3) uiTriangles = pkData->GetTriListLength() / 3;
    // Without a usable list or vertices nothing changes, and the result is true only when the
    // stated count is already zero.
    if (uiTriangles == 0 || !pkVertex) return pkData->GetTriangleCount() == 0;

    unsigned int uiKept = 0;
    // One flag per examined triangle, so the second pass can copy the kept ones in their original
    // order.
    bool* pbKeep = NewShapeArray<bool>(uiTriangles);
    if (!pbKeep) return false;
    for (unsigned int t = 0; t < uiTriangles; ++t) {
        const unsigned short* pusCorner = pusList + 3 * t;
        // A triangle naming a vertex that does not exist is as unusable as a degenerate one.
        pbKeep[t] = SgTriBasedGeomData::IndicesBelow(pusCorner, 3, uiVertices) &&
                    IsWellFormed(pkVertex, pusCorner[0], pusCorner[1], pusCorner[2]);
        if (pbKeep[t]) ++uiKept;
    }

    // When nothing was removed, the data stays untouched and the answer is false.
    if (uiKept == pkData->GetTriangleCount()) {
        VeskMem::FreeObject(pbKeep);
        return false;
    }
    if (uiKept == 0) {
        // Removing every triangle frees the list and leaves a null list with count 0.
        pkData->ReplaceTriangles(0, nullptr);
    } else {
        unsigned short* pusKept = NewShapeArray<unsigned short>(3 * uiKept);
        if (!pusKept) {
            VeskMem::FreeObject(pbKeep);
            return false;
        }
        unsigned int uiNext = 0;
        for (unsigned int t = 0; t < uiTriangles; ++t) {
            if (!pbKeep[t]) continue;
            for (int c = 0; c < 3; ++c) pusKept[uiNext++] = pusList[3 * t + c];
        }
        // ReplaceTriangles frees the old list; its kept entries have already been copied.
        pkData->ReplaceTriangles(static_cast<unsigned short>(uiKept), pusKept);
    }
    VeskMem::FreeObject(pbKeep);
    // The box tree was built from the old list, so it is dropped; CreateOBBTree can build a new
    // one.
    DestroyOBBTree();
    return uiKept == 0;
}
