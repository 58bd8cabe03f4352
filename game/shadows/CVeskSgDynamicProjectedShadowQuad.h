#pragma once
// The cheapest shadow kind: a rectangle of the caster's width and length laid under the caster
// along its heading, to which every receiver triangle near the caster is clipped on the CPU. The
// pieces form one mesh drawn black with an alpha that rises while receivers are found and,
// when the lighting property names one, textured.
#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgTexture.h"
#include "game/shadows/CVeskSgDynamicShadow.h"
#include "game/shadows/CVeskSgShadowMesh.h"

class SgNode;

class CVeskSgDynamicProjectedShadowQuad : public CVeskSgDynamicShadow {
public:
    static constexpr unsigned short MESH_CAPACITY = 512;
    // Room kept free before each receiver triangle: the rest of its list is skipped without it.
    static constexpr unsigned short TRIANGLE_RESERVE = 24;
    static constexpr float ALPHA_RATE = 5.0f;
    // How far below the caster receivers are looked for.
    static constexpr float QUERY_DEPTH = 1000.0f;
    static constexpr int RECEIVER_CAPACITY = 16;

    CVeskSgDynamicProjectedShadowQuad(SgTexture* pkTexture, CVeskGameObject* pkCaster);
    ~CVeskSgDynamicProjectedShadowQuad() override;

    void Update(float fDt) override;
    // On shows the mesh; off hides it and starts the alpha from 0 again.
    void SetEnabled(bool bOn) override;
    void Hide() override;

    // Measured along the caster's right axis and heading.
    float m_fWidth = 50.0f;
    float m_fLength = 80.0f;
    float m_fAlpha = 0.0f;
    SgPoint3 m_kRightAxis{1.0f, 0.0f, 0.0f};
    SgPoint3 m_kForwardAxis{0.0f, 1.0f, 0.0f};
    // The box centre in the space of the node the shadow hangs under.
    SgPoint3 m_kCenterOffset{0.0f, 0.0f, 7.5f};
    SgPlane m_akBoxPlanes[4];

    CVeskSgShadowMesh& GetMesh() { return m_kMesh; }

private:
    // Clips every triangle of the road node's geometry, as stored, and of the nodes below it.
    void ClipRoadNode(SgNode* pkNode);
    // The guard before each receiver triangle: false skips the rest of its list or geometry.
    bool HasRoom() const { return m_kMesh.GetVertexCount() + TRIANGLE_RESERVE < MESH_CAPACITY; }
    void ApplyTextureAndOffset(const SgPoint3& K, const SgPoint3& T);

    CVeskSgShadowMesh m_kMesh;
    SgPointer<SgTexture> m_spTexture;
};
