#pragma once
// The model data that geometry draws: vertex positions, normals, colours, any number of texture
// coordinate sets (all in one block, set after set) and the model-space bound. One data object is
// shared by every geometry object that shows it (clones share it rather than copy it).
//
// The arrays are owned by the data object: they are blocks of the allocator table's header family
// (VeskMem::AllocObject) and are freed with VeskMem::FreeObject. Whoever changes an array sets the
// matching changed flag; renderers refresh their copies while the word is not zero and then clear
// it. Every data object has an identity that is never reused within a run.
#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/core/SgPoint3.h"

class SgGeometryData : public SgObject {
    SG_DECLARE_RTTI
public:
    enum ChangedFlags : unsigned short {
        CHANGED_VERTICES = 1,
        CHANGED_NORMALS = 2,
        CHANGED_COLORS = 4,
        CHANGED_TEXTURES = 8,
    };

    // Tells every renderer to forget its copy, then frees the arrays.
    ~SgGeometryData() override;

    // Model data is shared, never copied, by cloning: the object itself.
    SgObject* CreateClone() override;
    // Record: the vertex count, the vertices and normals each behind a presence field (a byte
    // from 4.1.0.0 on, a 32-bit word before), the stored bound, the colours behind a presence
    // field, the texture set count (older files follow it with an unused word) and every set.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Same class, vertex count, arrays present and equal, bound and texture sets.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // Dynamic data draws only a prefix of its vertices; here all of them.
    virtual void SetActiveVertexCount(unsigned short usCount);
    virtual unsigned short GetActiveVertexCount() const;
    virtual void CalculateNormals() = 0;

    // Frees each old array that differs from its replacement, takes the new ones and recomputes
    // the bound when vertices are given.
    void ReplaceData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                     SgPoint2* pkTexture);
    // Takes the arrays without freeing the old ones (the caller keeps what it replaced); the bound
    // is recomputed for a non-zero count.
    void SetData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                 SgPoint2* pkTexture);
    // The first coordinate of the set; null without coordinates or past the set count.
    SgPoint2* GetTextureSet(unsigned short usSet) const;
    // Appends a copy of vertex-count coordinates as a new set; false when no memory was had.
    bool AppendTextureSet(const SgPoint2* pkTexture);
    // Makes the normal array when absent, filled with zeros when asked.
    void EnsureNormals(bool bZero);

    unsigned short GetVertexCount() const { return m_usVertices; }
    unsigned short GetTextureSets() const { return m_usTextureSets; }
    const SgBound& GetBound() const { return m_kBound; }
    void SetBound(const SgBound& kBound) { m_kBound = kBound; }
    SgPoint3* GetVertices() const { return m_pkVertex; }
    SgPoint3* GetNormals() const { return m_pkNormal; }
    SgColorA* GetColors() const { return m_pkColor; }
    SgPoint2* GetTextures() const { return m_pkTexture; }

    // The identity renderers and strip building recognise the object by.
    unsigned long long GetID() const { return m_ullID; }
    unsigned short GetChangedFlags() const { return m_usChangedFlags; }
    void MarkAsChanged(unsigned short usFlags) { m_usChangedFlags = static_cast<unsigned short>(m_usChangedFlags | usFlags); }
    void ClearChangedFlags() { m_usChangedFlags = 0; }

protected:
    // Takes ownership of the arrays (any may be null); one texture set when coordinates are given.
    SgGeometryData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                   SgPoint2* pkTexture);
    // Empty data, as the create functions of the data kinds make it.
    SgGeometryData();

private:
    void FreeArrays();
    void StoreArrays(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                     SgPoint2* pkTexture);

    unsigned short m_usVertices = 0;
    unsigned short m_usTextureSets = 0;
    SgBound m_kBound;
    SgPoint3* m_pkVertex = nullptr;
    SgPoint3* m_pkNormal = nullptr;
    SgColorA* m_pkColor = nullptr;
    SgPoint2* m_pkTexture = nullptr;
    unsigned long long m_ullID;
    unsigned short m_usChangedFlags = 0;
};
