#pragma once
// Polylines and closed loops over the vertices: a non-zero connection flag at vertex i joins it
// to vertex i+1, and at the last vertex joins it back to vertex 0; a zero flag ends the line there.
#include "Libraries/SgSDK/geometry/SgGeometryData.h"

class SgLinesData : public SgGeometryData {
    SG_DECLARE_RTTI
public:
    // Takes ownership of the arrays and of the flags (one per vertex; may be null: no segments).
    SgLinesData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                SgPoint2* pkTexture, unsigned char* pucFlags);
    ~SgLinesData() override;

    // Empty data without flags.
    static SgObject* CreateObject();

    // Record: the data record, then one flag byte per vertex.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Equal data, both or neither with flags, equal flags.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // Lines have no faces.
    void CalculateNormals() override {}

    unsigned char* GetFlags() const { return m_pucFlags; }
    // Frees the old flags when they differ and takes the new ones (one per vertex).
    void ReplaceFlags(unsigned char* pucFlags);

    // The segments the flags make, for renderers that draw line lists: the count, and the pairs
    // of vertex indices written into a buffer of 2 x count entries, in vertex order.
    unsigned int GetSegmentCount() const;
    void GetSegments(unsigned short* pusIndices) const;

protected:
    SgLinesData() = default;

private:
    // Flags of the vertices there were when the flags were given: data replaced later may hold
    // more vertices than the flags cover.
    unsigned short FlagCount() const;

    unsigned char* m_pucFlags = nullptr;
    unsigned short m_usFlags = 0;
};
