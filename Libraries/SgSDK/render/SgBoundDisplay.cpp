// SgBound::Display draws with the renderer, the camera and a tri-strips object, so it lives with
// the drawing code rather than with the bound's arithmetic in core.
#include <cmath>

#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/vesksupport2/VeskMem.h"

namespace {

// Points per ring: 32 steps of RING_STEP cover the full circle, and point 32 repeats point 0 so
// the strip closes.
constexpr unsigned int RING_POINTS = 33;
// Each point yields two vertices, one either side of the ring's plane, so one ring is a strip of
// 66 vertices.
constexpr unsigned int RING_VERTICES = 2 * RING_POINTS;
constexpr unsigned int RING_COUNT = 3;
// 2 pi / 32: the 33rd point closes the ring.
constexpr float RING_STEP = 0.19634955f;
// Half the rings' width, across each ring's plane.
constexpr float RING_HALF_WIDTH = 0.02f;

// The three rings as strips of a unit sphere; null when memory ran out.
SgTriStrips* MakeRings() {
    // 3 rings x 66 = 198 vertices, small enough for the unsigned short counts and indices the
    // strips use.
    constexpr unsigned int uiVertices = RING_COUNT * RING_VERTICES;
    auto* pkVertex = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * uiVertices));
    auto* pkColor = static_cast<SgColorA*>(VeskMem::AllocObject(sizeof(SgColorA) * uiVertices));
    auto* pusLengths = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * RING_COUNT));
    auto* pusLists = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * uiVertices));
    // If any of the four allocations failed, all four are released and no strips are built.
    if (!pkVertex || !pkColor || !pusLengths || !pusLists) {
        VeskMem::FreeObject(pkVertex);
        VeskMem::FreeObject(pkColor);
        VeskMem::FreeObject(pusLengths);
        VeskMem::FreeObject(pusLists);
        return nullptr;
    }

    const SgColorA akColors[RING_COUNT] = {{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}};
    for (unsigned int k = 0; k < RING_COUNT; ++k) {
        for (unsigned int i = 0; i < RING_POINTS; ++i) {
            const float fAngle = static_cast<float>(i) * RING_STEP;
            const float c = std::cos(fAngle);
            const float s = std::sin(fAngle);
            for (unsigned int j = 0; j < 2; ++j) {
                // j = 0 puts the vertex at +half width and j = 1 at -half width, so consecutive
                // vertices zigzag across the ring and form its triangles.
                const float w = j == 0 ? RING_HALF_WIDTH : -RING_HALF_WIDTH;
                const unsigned int v = k * RING_VERTICES + 2 * i + j;
                // Ring 0 lies in the xy plane with w along z, ring 1 in the xz plane with w along
                // y, ring 2 in the yz plane with w along x.
                if (k == 0) {
                    pkVertex[v] = SgPoint3(c, s, w);
                } else if (k == 1) {
                    pkVertex[v] = SgPoint3(c, w, s);
                } else {
                    pkVertex[v] = SgPoint3(w, c, s);
                }
                pkColor[v] = akColors[k];
                // Indices are the vertex numbers themselves, so strip k uses vertices k x 66
                // through k x 66 + 65.
                pusLists[v] = static_cast<unsigned short>(v);
            }
        }
        pusLengths[k] = static_cast<unsigned short>(RING_VERTICES);
    }
    // A strip of n vertices makes n - 2 triangles, so 3 x 64 = 192.
    constexpr unsigned short usTriangles = RING_COUNT * (RING_VERTICES - 2);
    return new SgTriStrips(static_cast<unsigned short>(uiVertices), pkVertex, nullptr, pkColor, nullptr, usTriangles,
                           static_cast<unsigned short>(RING_COUNT), pusLengths, pusLists);
}

// Unlit, coloured by the vertices, both sides drawn.
SgPropertyState* MakeDisplayState() {
    SgPropertyState* pkState = new SgPropertyState;
    SgVertexColorProperty* pkVertexColor = new SgVertexColorProperty;
    // Colour is taken from the vertices as emissive light only, which keeps the rings in their own
    // colours whatever the lights.
    pkVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    pkState->SetProperty(pkVertexColor);
    SgMaterialProperty* pkMaterial = new SgMaterialProperty;
    pkMaterial->SetDiffuseColor(SgColor(1.0f, 1.0f, 1.0f));
    pkMaterial->SetAlpha(1.0f);
    pkState->SetProperty(pkMaterial);
    SgStencilProperty* pkStencil = new SgStencilProperty;
    pkStencil->SetStencilOn(false);
    // Both faces are drawn, so each ring stays visible from inside and outside the sphere.
    pkStencil->SetDrawMode(SgStencilProperty::DRAW_BOTH);
    pkState->SetProperty(pkStencil);
    return pkState;
}

}  // namespace

void SgBound::Display(const SgBound& kBound, SgCamera* pkCamera, SgPropertyState* pkState) {
    // Nothing is drawn without a camera that has a renderer.
    SgRenderer* pkRenderer = pkCamera ? pkCamera->GetRenderer() : nullptr;
    if (!pkRenderer) return;
    // The rings are built anew on each call and released when spRings leaves scope.
    const SgPointer<SgTriStrips> spRings = MakeRings();
    if (!spRings) return;
    SgPointer<SgPropertyState> spBuilt;
    if (!pkState) {
        // A state built here is held by spBuilt for the whole draw; a caller's state is used as
        // given.
        spBuilt = MakeDisplayState();
        pkState = spBuilt;
    }

    // Identity rotation, translation to the centre and uniform scale by the radius map the unit
    // rings onto the bound's sphere.
    const SgTransform kTransform(SgMatrix3::IDENTITY, kBound.m_kCenter, kBound.m_fRadius);
    // Bits set in the camera's first plane-state word are cleared, leaving the remaining frustum
    // planes as the cull mask.
    const unsigned int uiMask = ~pkCamera->GetPlaneState()[0] & static_cast<unsigned int>(SgCamera::ALL_PLANE_BITS);
    pkRenderer->SetCullPlaneMask(0, 0, 0, uiMask);
    pkRenderer->SetCurrentPropertyState(pkState);
    // No effects apply to the rings.
    pkRenderer->SetCurrentEffectState(nullptr);
    pkRenderer->RenderTriStrips(spRings->GetTriStripsData(), nullptr, kTransform, kBound);
}
