#pragma once
// Any number of indexed triangle strips over shared vertices. A strip of length k holds k - 2
// triangles; the entries of all strips lie in one list, strip after strip.
//
// Triangles are numbered through the strips in order. Finding a triangle walks the strips; one
// process-wide walk state remembers where the last answer was found (recognising the data by
// its identity), so that asking the triangles in ascending order costs constant time each.
#include "Libraries/SgSDK/geometry/SgTriBasedGeomData.h"

class SgTriStripsData : public SgTriBasedGeomData {
    SG_DECLARE_RTTI
public:
    // Takes ownership of the arrays, the strip lengths and the strip lists.
    SgTriStripsData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                    SgPoint2* pkTexture, unsigned short usTriangles, unsigned short usStrips,
                    unsigned short* pusStripLengths, unsigned short* pusStripLists);
    ~SgTriStripsData() override;

    static SgObject* CreateObject();

    // Record: the data record, the triangle count, the strip count, the lengths and the list of
    // triangle count + 2 x strip count entries. Lengths below 2, lengths whose triangles do not
    // add up to the triangle count, and indices at or past the vertex count are refused.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Also equal strip counts, lengths and list entries.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // All triangles are always drawn.
    void SetActiveTriangleCount(unsigned short usCount) override;
    unsigned short GetActiveTriangleCount() const override;
    // The strip walk; a triangle past the strips gives three zeros.
    void GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                            unsigned short& i2) const override;
    void GetIndexData(unsigned short& usPrimitives, const unsigned short*& pusStripLengths,
                      const unsigned short*& pusIndices, unsigned short& usIndices) const override;
    // The entries of all strips.
    unsigned int GetIndexCount() const override;
    // Smooth normals over every triangle of every strip; all normals normalised.
    void CalculateNormals() override;

    // Frees the old lengths and lists where they differ from the new ones and takes the new
    // ones; the triangle count stays as it was (the caller keeps it consistent).
    void ReplaceStripData(unsigned short usStrips, unsigned short* pusStripLengths, unsigned short* pusStripLists);

    unsigned short GetStripCount() const { return m_usStrips; }
    unsigned short* GetStripLengths() const { return m_pusStripLengths; }
    unsigned short* GetStripLists() const { return m_pusStripLists; }
    // The entries the lengths add up to.
    unsigned int GetStripListLength() const { return m_uiStripListLength; }

    // Forgets the remembered walk (tests).
    static void ResetStripWalk();

protected:
    SgTriStripsData() = default;

private:
    void StoreStripData(unsigned short usStrips, unsigned short* pusStripLengths, unsigned short* pusStripLists);

    unsigned short m_usStrips = 0;
    unsigned short* m_pusStripLengths = nullptr;
    unsigned short* m_pusStripLists = nullptr;
    unsigned int m_uiStripListLength = 0;
};
