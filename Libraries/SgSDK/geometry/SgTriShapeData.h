#pragma once
// Vertices shared by an indexed triangle list: triangle t uses the vertices at list entries 3t,
// 3t+1 and 3t+2. Optional shared-normal groups, one per vertex, name the vertices whose normals
// also receive every face normal that vertex receives when normals are recomputed (the copies of
// a vertex along a texture seam list each other, so the seam stays smooth).
#include "Libraries/SgSDK/geometry/SgTriBasedGeomData.h"

struct SgSharedNormalGroup {
    unsigned short m_usCount;
    // Count indices in the data's group storage; null for an empty group.
    unsigned short* m_pusIndices;
};

class SgTriShapeData : public SgTriBasedGeomData {
    SG_DECLARE_RTTI
public:
    // Takes ownership of the arrays; the list holds 3 x triangle count entries; no groups.
    SgTriShapeData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                   SgPoint2* pkTexture, unsigned short usTriangles, unsigned short* pusTriList);
    ~SgTriShapeData() override;

    static SgObject* CreateObject();

    // Record: the data record, the triangle count, the list length and entries, the groups. A
    // list shorter than the triangles need, or an index at or past the vertex count, is refused.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Equal data, counts and list entries; the groups are not compared.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // All triangles are always drawn.
    void SetActiveTriangleCount(unsigned short usCount) override;
    unsigned short GetActiveTriangleCount() const override;
    void GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                            unsigned short& i2) const override;
    void GetIndexData(unsigned short& usPrimitives, const unsigned short*& pusStripLengths,
                      const unsigned short*& pusIndices, unsigned short& usIndices) const override;
    // Three entries for every active triangle.
    unsigned int GetIndexCount() const override;
    // Smooth normals: the face normals of the active triangles summed at their corners (and into
    // the group members of each corner when there is one group per vertex), then normalised.
    void CalculateNormals() override;

    // Frees the old list when it differs from the new one and takes the new one.
    void ReplaceTriangles(unsigned short usTriangles, unsigned short* pusTriList);
    // Takes the list without freeing the old one (the caller keeps what it replaced).
    void SetTriangles(unsigned short usTriangles, unsigned short* pusTriList);

    unsigned int GetTriListLength() const { return m_uiTriListLength; }
    unsigned short* GetTriList() const { return m_pusTriList; }

    // Copies groups in: group g has pusCounts[g] entries, taken in turn from pusIndices. Every
    // index must be below the vertex count; false (groups unchanged) otherwise or without memory.
    bool SetSharedNormals(unsigned short usGroups, const unsigned short* pusCounts, const unsigned short* pusIndices);
    unsigned short GetSharedNormalsCount() const { return m_usSharedNormalsCount; }
    const SgSharedNormalGroup* GetSharedNormals() const { return m_pkSharedNormals; }

protected:
    SgTriShapeData();

    // The active triangles that the list really holds.
    unsigned short GetListedActiveTriangles() const;

private:
    // A block of group storage; the entries follow the header.
    struct GroupBlock {
        GroupBlock* m_pkNext;
        unsigned int m_uiCapacity;
        unsigned int m_uiUsed;
        unsigned short* Entries() { return reinterpret_cast<unsigned short*>(this + 1); }
    };

    void FreeSharedNormals();
    // Starts the storage with a first block of the given capacity.
    bool BeginGroupStorage(unsigned int uiCapacity);
    // Count consecutive free entries of the newest block that has them, else of a new block of
    // twice the newest block's capacity (at least count) put at the head; null without memory.
    unsigned short* TakeGroupEntries(unsigned int uiCount);

    unsigned int m_uiTriListLength = 0;
    unsigned short* m_pusTriList = nullptr;
    SgSharedNormalGroup* m_pkSharedNormals = nullptr;
    unsigned short m_usSharedNormalsCount = 0;
    GroupBlock* m_pkGroupStorage = nullptr;
};
