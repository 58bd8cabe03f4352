/*
 * Merges several triangle-based geometries into one triangle shape, and keeps a set of geometries
 * sorted by the address of their data with no two sharing data. MergeShapes makes two passes. The
 * first pass checks every geometry against the arrays the first one brings and against the 16-bit
 * limits. The second pass copies each geometry's arrays into the merged arrays and shifts its
 * triangle indices by the number of vertices already copied. The merged arrays sit in a
 * MergeArrays holder, so an early return frees them. CVeskSortedGeometryArray keeps its order
 * through lower_bound, and AddChildren walks the node tree recursively.
 */
#include "shell/MergeShapes.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgTriBasedGeomData.h"
#include "Libraries/vesksupport2/VeskMem.h"

namespace {

// Bits of iFlags tested by MergeShapes; bit 0 is not read.
constexpr int NORMALS_BIT = 1 << 1;
constexpr int TEXTURES_BIT = 1 << 2;
constexpr int PROPERTIES_BIT = 1 << 3;
constexpr int COLORS_BIT = 1 << 4;
// Totals above this would not fit the unsigned short counts and indices the shape takes.
constexpr unsigned int MAX_COUNT = 65535;

template <class T>
T* AllocArray(size_t uiCount) {
    // Adds one spare byte, so a count of 0 still asks for one byte rather than none; a failed
    // allocation comes back as null and is caught after all arrays are made.
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount + 1));
}

// Frees whatever the merge allocated when it gives up part way.
struct MergeArrays {
    SgPoint3* pkVertex = nullptr;
    SgPoint3* pkNormal = nullptr;
    SgColorA* pkColor = nullptr;
    std::vector<SgPoint2*> kTextures;
    unsigned short* pusTriList = nullptr;
    // Frees every pointer still held, including any arrays that were allocated before a later
    // allocation failed.
    ~MergeArrays() {
        VeskMem::FreeObject(pkVertex);
        VeskMem::FreeObject(pkNormal);
        VeskMem::FreeObject(pkColor);
        for (SgPoint2* pkSet : kTextures) VeskMem::FreeObject(pkSet);
        VeskMem::FreeObject(pusTriList);
    }
};

}  // namespace

SgPointer<SgTriShape> MergeShapes(const std::vector<SgTriBasedGeom*>& kGeometries, int iFlags) {
    // The first geometry decides which arrays the shape gets, so without it there is nothing to
    // merge.
    if (kGeometries.empty() || !kGeometries.front()) return nullptr;
    const SgGeometryData* pkFirst = kGeometries.front()->GetModelData();
    if (!pkFirst) return nullptr;
    const bool bVertices = pkFirst->GetVertices() != nullptr;
    // Vertices follow the first geometry alone; normals, colours and texture sets also need their
    // flag bit, e.g. normals present but NORMALS_BIT clear means no normals in the result.
    const bool bNormals = pkFirst->GetNormals() && (iFlags & NORMALS_BIT);
    const bool bColors = pkFirst->GetColors() && (iFlags & COLORS_BIT);
    const unsigned short usSets = (pkFirst->GetTextures() && (iFlags & TEXTURES_BIT)) ? pkFirst->GetTextureSets() : 0;

    // Every geometry must carry what the first one brings, and the totals must fit the shape's
    // 16-bit counts.
    unsigned int uiVertices = 0;
    unsigned int uiTriangles = 0;
    for (SgTriBasedGeom* pkGeometry : kGeometries) {
        const SgTriBasedGeomData* pkData =
            pkGeometry ? SgDynamicCast<SgTriBasedGeomData>(pkGeometry->GetModelData()) : nullptr;
        if (!pkData) return nullptr;
        // A later geometry may hold more texture sets than the first; only the first usSets of
        // them are copied.
        if ((bVertices && !pkData->GetVertices()) || (bNormals && !pkData->GetNormals()) ||
            (bColors && !pkData->GetColors()) || (usSets && (!pkData->GetTextures() || pkData->GetTextureSets() < usSets))) {
            return nullptr;
        }
        uiVertices += pkData->GetVertexCount();
        uiTriangles += pkData->GetTriangleCount();
        // Checked after each geometry, before anything is allocated, e.g. 40000 then 30000
        // vertices gives 70000 and returns null.
        if (uiVertices > MAX_COUNT || uiTriangles > MAX_COUNT) return nullptr;
    }

    MergeArrays kArrays;
    if (bVertices) kArrays.pkVertex = AllocArray<SgPoint3>(uiVertices);
    if (bNormals) kArrays.pkNormal = AllocArray<SgPoint3>(uiVertices);
    if (bColors) kArrays.pkColor = AllocArray<SgColorA>(uiVertices);
    for (unsigned short s = 0; s < usSets; ++s) kArrays.kTextures.push_back(AllocArray<SgPoint2>(uiVertices));
    // Three indices per triangle.
    kArrays.pusTriList = AllocArray<unsigned short>(uiTriangles * 3u);
    // Any failed allocation returns null, and kArrays frees whatever did succeed.
    if ((bVertices && !kArrays.pkVertex) || (bNormals && !kArrays.pkNormal) || (bColors && !kArrays.pkColor) ||
        !kArrays.pusTriList || std::find(kArrays.kTextures.begin(), kArrays.kTextures.end(), nullptr) != kArrays.kTextures.end()) {
        return nullptr;
    }

    unsigned int uiVertexBase = 0;
    unsigned int uiTriangleBase = 0;
    for (SgTriBasedGeom* pkGeometry : kGeometries) {
        // No null checks here: the first pass already returned on any null geometry or data.
        const SgTriBasedGeomData* pkData = SgDynamicCast<SgTriBasedGeomData>(pkGeometry->GetModelData());
        const unsigned short usCount = pkData->GetVertexCount();
        if (bVertices) std::memcpy(kArrays.pkVertex + uiVertexBase, pkData->GetVertices(), sizeof(SgPoint3) * usCount);
        if (bNormals) std::memcpy(kArrays.pkNormal + uiVertexBase, pkData->GetNormals(), sizeof(SgPoint3) * usCount);
        if (bColors) std::memcpy(kArrays.pkColor + uiVertexBase, pkData->GetColors(), sizeof(SgColorA) * usCount);
        for (unsigned short s = 0; s < usSets; ++s) {
            std::memcpy(kArrays.kTextures[s] + uiVertexBase, pkData->GetTextureSet(s), sizeof(SgPoint2) * usCount);
        }
        for (unsigned short t = 0; t < pkData->GetTriangleCount(); ++t) {
            unsigned short i0 = 0;
            unsigned short i1 = 0;
            unsigned short i2 = 0;
            pkData->GetTriangleIndices(t, i0, i1, i2);
            // This geometry's triangle t lands after every triangle of the earlier geometries.
            unsigned short* pusEntry = kArrays.pusTriList + (uiTriangleBase + t) * 3u;
            // Indices are shifted into the merged vertex array, e.g. after 100 earlier vertices,
            // index 5 becomes 105.
            pusEntry[0] = static_cast<unsigned short>(i0 + uiVertexBase);
            pusEntry[1] = static_cast<unsigned short>(i1 + uiVertexBase);
            pusEntry[2] = static_cast<unsigned short>(i2 + uiVertexBase);
        }
        uiVertexBase += usCount;
        uiTriangleBase += pkData->GetTriangleCount();
    }

    // The first texture set goes to the constructor; the rest are appended to the shape's data
    // below.
    SgPoint2* pkFirstSet = usSets ? kArrays.kTextures[0] : nullptr;
    SgPointer<SgTriShape> spShape =
        new SgTriShape(static_cast<unsigned short>(uiVertices), kArrays.pkVertex, kArrays.pkNormal, kArrays.pkColor,
                       pkFirstSet, static_cast<unsigned short>(uiTriangles), kArrays.pusTriList);
    // These arrays now belong to the shape, so they are nulled to keep the holder's destructor
    // from freeing them.
    kArrays.pkVertex = nullptr;
    kArrays.pkNormal = nullptr;
    kArrays.pkColor = nullptr;
    kArrays.pusTriList = nullptr;
    if (usSets) kArrays.kTextures[0] = nullptr;
    for (unsigned short s = 1; s < usSets; ++s) spShape->GetModelData()->AppendTextureSet(kArrays.kTextures[s]);
    // Welding runs first, since merging equal vertices can leave triangles with repeated indices,
    // which the next call drops.
    spShape->WeldVertices(nullptr);
    spShape->RemoveDegenerateTriangles();
    // Properties come from the first geometry only.
    if (iFlags & PROPERTIES_BIT) {
        const SgPropertyList& kList = kGeometries.front()->GetPropertyList();
        // GetNext moves kPos on; the loop ends when the position becomes null.
        for (SgPropertyList::Position kPos = kList.GetHeadPos(); kPos;) spShape->AttachProperty(kList.GetNext(kPos));
    }
    return spShape;
}

bool CVeskSortedGeometryArray::Insert(SgGeometry* pkGeometry) {
    // Compares an entry with the searched data pointer; std::less gives a total order even for
    // unrelated pointers.
    const auto kLess = [](const SgPointer<SgGeometry>& spEntry, const SgGeometryData* pkData) {
        return std::less<const SgGeometryData*>()(spEntry->GetModelData(), pkData);
    };
    const SgGeometryData* pkData = pkGeometry->GetModelData();
    auto kAt = std::lower_bound(m_kGeometries.begin(), m_kGeometries.end(), pkData, kLess);
    // Insert refuses a geometry whose data is already present when m_bUnique is set; otherwise the
    // new entry goes before the entries with equal data.
    if (m_bUnique && kAt != m_kGeometries.end() && (*kAt)->GetModelData() == pkData) return false;
    m_kGeometries.insert(kAt, pkGeometry);
    return true;
}

int CVeskSortedGeometryArray::AddChildren(SgNode* pkNode) {
    // A null node adds nothing.
    if (!pkNode) return 0;
    int iInserted = 0;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkNode->GetAt(i);
        // Geometries are inserted, child nodes are walked recursively, and other objects are
        // skipped; only successful inserts are counted.
        if (SgGeometry* pkGeometry = SgDynamicCast<SgGeometry>(pkChild)) {
            if (Insert(pkGeometry)) ++iInserted;
        } else if (SgNode* pkChildNode = SgDynamicCast<SgNode>(pkChild)) {
            iInserted += AddChildren(pkChildNode);
        }
    }
    return iInserted;
}
