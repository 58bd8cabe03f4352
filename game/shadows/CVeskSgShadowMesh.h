#pragma once
// The triangle mesh that the CPU-clipped shadow kinds (projected quad and shadow volume) fill
// every update: a dynamic tri-shape named "shadowquad" in which each triangle owns three
// consecutive vertices, drawn black with the shadow's alpha, unlit, blended, depth-tested without
// depth writes. It hangs under the caster node's parent with the inverse of that parent's world
// transform, so that its vertices are world coordinates. Writes never go past its capacity.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"

class CVeskGameLevelVizMgr;
class CVeskGameObjectVizInfo;
class CVeskRaceChunkSystem;
class SgAVObject;
class SgNode;
class SgTexture;

class CVeskSgShadowMesh {
public:
    // Vertices of the receivers closer to a clip plane than this count as lying on it.
    static constexpr float CLIP_TOLERANCE = 0.0001f;
    // The bound of a hidden mesh.
    static constexpr float HIDDEN_RADIUS = 50.0f;

    // A mesh of the vertex capacity (triangles: capacity / 3) with its properties; the texture
    // (may be null) is applied in modulate mode, bilinear, clamped when asked.
    CVeskSgShadowMesh(unsigned short usCapacity, SgTexture* pkTexture, bool bClampTexture);
    // Leaves the scene it hangs in: a shadow that is gone must not stay drawn.
    ~CVeskSgShadowMesh();
    CVeskSgShadowMesh(const CVeskSgShadowMesh&) = delete;
    CVeskSgShadowMesh& operator=(const CVeskSgShadowMesh&) = delete;

    SgTriShape* GetShape() const { return m_spMesh; }
    unsigned short GetCapacity() const { return m_usCapacity; }
    unsigned short GetVertexCount() const { return m_usVertexCount; }
    SgPoint3* GetVertices() const { return m_spMesh->GetVertices(); }
    SgPoint2* GetTextures() const { return m_spMesh->GetTextures(); }
    void Clear() { m_usVertexCount = 0; }

    // Hangs the mesh under the caster node's parent when it is not there yet (also the extra
    // object, when given) and gives it the inverse of the parent's world transform. Returns the
    // parent, null when the caster node has none.
    SgNode* PlaceUnder(SgAVObject* pkCasterNode, SgAVObject* pkExtra = nullptr);

    // Appends a triangle; false (nothing written) when the mesh has no room for it.
    bool AppendTriangle(const SgPoint3& a0, const SgPoint3& a1, const SgPoint3& a2);
    // Clips the triangle by the planes, keeping what lies on the negative side of every one (a
    // vertex within the tolerance of a plane counts as neither side), and appends the pieces.
    // A triangle with no vertex on the positive side of a plane passes it whole; one with no
    // vertex on its negative side is dropped; otherwise at most four points are kept and a
    // quadrilateral becomes (p0, p1, p2) and (p0, p2, p3).
    void ClipTriangle(const SgPoint3& a0, const SgPoint3& a1, const SgPoint3& a2, const SgPlane* pkPlanes,
                      unsigned int uiPlaneCount, unsigned int uiPlane = 0);

    // Moves every vertex by the sideways offset and lifts it by one unit.
    void ApplyOffsetAndLift(const SgPoint3& kOffset);

    // Colours every vertex (0, 0, 0, alpha), bounds the vertices, marks the data changed, sets the
    // active counts and shows the mesh.
    void Show(float fAlpha);
    // No active triangles, the bound of radius 50 at the point, the mesh app-culled.
    void HideAt(const SgPoint3& kCenter);
    // The shadow's on/off switch: on shows the mesh, off hides it and the shadow's alpha starts
    // from 0 again.
    void Switch(bool bOn, float& fAlpha);

    // Depth-tested without depth writes, unlit and coloured by its vertex colours: what the mesh
    // and the shadow volume's caster shape are drawn with.
    static void AttachUnlitProperties(SgAVObject* pkObject);

    // The smallest distance from the point to a vertex; 0 without vertices.
    float SmallestDistance(const SgPoint3& kPoint) const;

    // The sideways offset of a shadow: 0.2 units across the direction of the chunk that holds the
    // point, towards its left on the right side of the chunk's line and towards its right on the
    // left side. Zero without chunks.
    static SgPoint3 SideOffset(const CVeskRaceChunkSystem& kChunks, const SgPoint3& kPoint, int iHintChunk);
    // The offset for a caster placed by the manager, its chunk as the search's hint (zero unless
    // the manager is the race track's).
    static SgPoint3 SideOffset(CVeskGameLevelVizMgr* pkVizMgr, const CVeskGameObjectVizInfo* pkInfo,
                               const SgPoint3& kPoint);

private:
    SgPointer<SgTriShape> m_spMesh;
    unsigned short m_usCapacity;
    unsigned short m_usVertexCount = 0;
};
