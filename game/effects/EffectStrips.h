#pragma once
// The drawn geometry the bolt and the trail build at run time: indexed strips over zeroed arrays,
// and the look they draw with, either copied from a material node's children or their own vertex
// colours.
#include "Libraries/SgSDK/geometry/SgTriStrips.h"

class SgAVObject;

// Strips of usVertices zeroed positions, colours and texture coordinates (no normals), usStrips
// strip lengths and room for uiListCapacity indices, all zero; the caller fills them.
SgTriStrips* NewEffectStrips(unsigned short usVertices, unsigned short usTriangles, unsigned short usStrips,
                             unsigned int uiListCapacity);

struct EffectStripsLook {
    // The node whose children carry the properties to copy; null for the vertex-colour look.
    SgAVObject* m_pkMaterial = nullptr;
    // The vertex-colour look blends by the vertices' alpha.
    bool m_bBlend = false;
    bool m_bZTest = true;
};
// Attaches the look's properties and a depth property that never writes (tested as the look says).
void AttachEffectStripsLook(SgAVObject* pkStrips, const EffectStripsLook& kLook);
