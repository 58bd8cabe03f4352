#pragma once
// The shadow volume kind: the caster's shape as seen from the sun gives silhouette loops, each
// loop a polygon with side planes through the sun, and the track's shadow-skin triangles near the
// caster are cut by those planes and by a cap plane above the caster. The pieces form one mesh
// drawn black with an alpha that fades with the caster's height above them. Everything runs on
// the CPU every update.
//
// The caster shape is read from a scene file ("vrf" data) at construction: every triangle shape
// under the named node becomes its convex hull and all are merged into one closed shape; without
// the file or node a box of the caster's width and length stands in.
#include <memory>
#include <vector>

#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgTexture.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/shadows/CVeskSgDynamicShadow.h"
#include "game/shadows/CVeskSgShadowMesh.h"
#include "game/shadows/CVeskSgSilhouette.h"

class CShadowSkinTriangles;
class CVeskSgPolygon;
struct CVeskSgShadowPolygon;

class CVeskSgDynamicShadowVolume : public CVeskSgDynamicShadow {
public:
    static constexpr unsigned short MESH_CAPACITY = 4096;
    // The side planes of one shadow polygon and the cap plane.
    static constexpr unsigned int MAX_PLANES = 36;
    // Receivers whose nearest point is farther from the volume's axis than this (squared) are not
    // clipped.
    static constexpr float RECEIVER_RANGE_SQUARED = 2500.0f;
    // How fast the alpha follows its target, per second.
    static constexpr float ALPHA_RATE = 5.0f;
    // Receiver lists asked for per update.
    static constexpr int RECEIVER_CAPACITY = 16;

    CVeskSgDynamicShadowVolume(const VeskString& kSceneFile, const VeskString& kNodeName, float fMinHeight,
                               float fMaxHeight, SgTexture* pkTexture, CVeskGameObject* pkCaster);
    ~CVeskSgDynamicShadowVolume() override;

    void Update(float fDt) override;
    // On shows the mesh; off hides it and starts the alpha from 0 again.
    void SetEnabled(bool bOn) override;
    void Hide() override;

    // Cuts the caster's silhouette loops seen from the light into shadow polygons that do not
    // overlap the first one; they are the state holder's current shadow polygons until the next
    // build of any shadow volume.
    void BuildShadowPolygons();

    // The parameters (s, t) of the point of the triangle {d + s e0 + t e1 : s, t >= 0,
    // s + t <= 1} nearest to the origin.
    static void ClosestPointOnTriangle(const SgPoint3& d, const SgPoint3& e0, const SgPoint3& e1, float& s, float& t);
    // The convex hull of the shape's vertices as a new shape (positions and triangles only);
    // null when the points span no volume.
    static SgPointer<SgTriShape> MakeConvexHullShape(SgTriShape* pkShape);
    // The box of half extents e about centre c, its twelve triangles facing outwards.
    static SgPointer<SgTriShape> MakeBoxShape(const SgPoint3& e, const SgPoint3& c);

    float m_fWidth = 50.0f;
    float m_fLength = 80.0f;
    float m_fAlpha = 0.0f;
    float m_fMinHeight;
    float m_fMaxHeight;
    // The sun's position used for this shadow (the base's light position is not used by this kind).
    SgPoint3 m_kSunPosition{50000.0f, 0.0f, 50000.0f};
    // Away from the sun; stored at each update with receivers, as the next query's direction.
    SgPoint3 m_kVolumeDir{0.0f, 0.0f, -1.0f};
    float m_fReceiverRange = 100.0f;
    SgPoint3 m_kVolumeOrigin;

    CVeskSgShadowMesh& GetMesh() { return m_kMesh; }
    SgTriShape* GetCasterShape() const { return m_spCasterShape; }
    CVeskSgSilhouette* GetSilhouette() const { return m_pkSilhouette.get(); }

private:
    // The pieces of the polygon outside the other's volume become new shadow polygons; the part
    // inside is dropped.
    void CutAgainstVolume(CVeskSgShadowPolygon* pkNew, const CVeskSgShadowPolygon* pkFirst);
    // A shadow polygon of the pools for the polygon, with its side planes through the light; null
    // when the pools are full or the polygon has more sides than can be clipped with.
    CVeskSgShadowPolygon* MakeShadowPolygon(CVeskSgPolygon* pkPolygon);
    void ClipReceivers(const SgPoint3& T, float fCapDistance, CShadowSkinTriangles** ppkLists, int iLists);
    void ApplyTextureAndOffset(const SgPoint3& T);

    CVeskSgShadowMesh m_kMesh;
    SgPointer<SgTexture> m_spTexture;
    SgPointer<SgTriShape> m_spCasterShape;
    std::unique_ptr<CVeskSgSilhouette> m_pkSilhouette;
    unsigned int m_uiPlaneCount = 0;
    SgPlane m_akPlanes[MAX_PLANES];
};
