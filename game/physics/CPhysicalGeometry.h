#pragma once
// A named collision geometry of a physics world and its kit surface: a box, the convex hull of
// points, a compiled triangle soup, or a compiled surface taken from a scene file. Input points are
// in game units and reach the kit scaled to physics units.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "platform/physkit/PkVec3.h"

class CPhysicalWorldManager;
class PkSurface;
class SgPoint3;

class CPhysicalGeometry : public CVeskObjectVirtualNoCopy {
public:
    // Kinds of primitive geometries: 1 a box between two corners, 4 no surface yet, every other
    // number a box of full extents centred on the origin.
    enum Kind { KIND_BOX = 0, KIND_CORNER_BOX = 1, KIND_NO_SURFACE = 4, KIND_MESH = -1 };

    CPhysicalGeometry(const VeskString& kName, int iKind);
    ~CPhysicalGeometry() override;

    void InitPrimitive(CPhysicalWorldManager* pkWorld, const VeskString& kName, int iKind, const SgPoint3& kA,
                       const SgPoint3& kB);
    void InitMesh(CPhysicalWorldManager* pkWorld, const VeskString& kName, int iPointCount, const SgPoint3* pkPoints);
    // Takes the compiled surface; null leaves the geometry without one.
    void InitFromCompactSurface(std::unique_ptr<PkSurface> pkSurface);

    void BeginTriangles();
    void AddTriangle(const SgPoint3& kA, const SgPoint3& kB, const SgPoint3& kC);
    // Compiles the triangles added since BeginTriangles; false when none were begun.
    bool EndTriangles(bool bWithParameters);
    bool AreTrianglesOpen() const { return m_bTrianglesOpen; }

    const VeskString& GetName() const { return m_kName; }
    int GetKind() const { return m_iKind; }
    CPhysicalWorldManager* GetWorld() const { return m_pkWorld; }
    const PkSurface* GetSurface() const { return m_pkSurface.get(); }

private:
    void BuildPointSurface(const PkVec3* pkPoints, size_t uiCount);

    VeskString m_kName;
    int m_iKind;
    CPhysicalWorldManager* m_pkWorld = nullptr;
    std::vector<PkVec3> m_kOpenTriangles;
    std::unique_ptr<PkSurface> m_pkSurface;
    bool m_bTrianglesOpen = false;
};
