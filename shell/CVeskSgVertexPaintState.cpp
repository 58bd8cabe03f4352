/*
 * Recolours a model's vertex colours or material diffuse colours using a colour slot that each
 * object's node ini names. An iterator visits each object, picks the slot and applies one step.
 * The step either averages to grey, multiplies by the slot's colour, or repaints: it divides out
 * the previously applied colour to recover the grey, then multiplies. The free functions each run
 * one traversal and return how many objects changed. The paint state remembers the last node and
 * colours, so the first call on a node desaturates then multiplies, and later calls repaint.
 */
#include "shell/CVeskSgVertexPaintState.h"

#include <cstdlib>

#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgGeometryData.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "shell/CVeskSgNodeIni.h"

namespace {

constexpr int MATERIAL_PROPERTY_TYPE = 3;

// The grey level of a painted colour: its first component divided by the matching component of
// the colour it was painted with.
float GreyLevel(float r, float g, float b, const SgPoint3& kOld) {
    // Recovers the grey from one channel. Grey 0.6 painted with old colour (0.5, 0.2, 0.1) gave r
    // 0.3, and 0.3 / 0.5 gives 0.6 back. A channel that is zero in either colour falls through to
    // the next one.
    if (r > 0.0f && kOld.x > 0.0f) return r / kOld.x;
    if (g > 0.0f && kOld.y > 0.0f) return g / kOld.y;
    if (b > 0.0f && kOld.z > 0.0f) return b / kOld.z;
    return 0.0f;
}

}  // namespace

int CVeskSgVertexPaintIterator::GetColorIndex(const SgObject* pkObject, const CVeskSgColorList* pkColors) {
    // The ini value is one-based, and empty, zero or non-numeric text means the object has no
    // slot.
    const VeskString kValue = GetNodeIniValue(pkObject, "CarLook", "ColorIndex", "");
    if (kValue.IsEmpty()) return -1;
    const int iValue = std::atoi(kValue.GetText());
    if (iValue == 0) return -1;
    const int iIndex = iValue - 1;
    // Without a list (the desaturate step) any non-negative index is accepted, since no colour is
    // read.
    if (!pkColors) return iIndex;
    const int iCount = static_cast<int>(pkColors->size());
    if (iIndex >= 0 && iIndex < iCount) return iIndex;
    // An out-of-range slot falls back to the first colour. With 2 colours, the value "3" gives
    // index 2, which becomes 0.
    return iCount > 0 ? 0 : -1;
}

void CVeskSgVertexPaintIterator::VisitObject(SgAVObject* pkObject, bool&) {
    // Kind 2 paints vertex colours and kind 1 paints materials. Any other kind changes nothing.
    if (m_iKind == 2) {
        PaintGeometry(pkObject);
    } else if (m_iKind == 1) {
        PaintMaterial(pkObject);
    }
}

void CVeskSgVertexPaintIterator::PaintGeometry(SgAVObject* pkObject) {
    SgGeometry* pkGeometry = SgDynamicCast<SgGeometry>(pkObject);
    if (!pkGeometry) return;
    SgGeometryData* pkData = pkGeometry->GetModelData();
    SgColorA* pkColors = pkData ? pkData->GetColors() : nullptr;
    if (!pkColors) return;
    // Geometry takes its slot from its parent node.
    const int iIndex = GetColorIndex(pkGeometry->GetParent(), m_eStep == DESATURATE ? nullptr : m_pkNew);
    if (iIndex < 0) return;
    const unsigned short usVertices = pkData->GetVertexCount();
    for (unsigned short i = 0; i < usVertices; ++i) {
        SgColorA& kColor = pkColors[i];
        if (m_eStep == DESATURATE) {
            // Averages the three channels and leaves alpha untouched.
            const float fGrey = (kColor.r + kColor.g + kColor.b) * 0.33333334f;
            kColor.r = kColor.g = kColor.b = fGrey;
            continue;
        }
        if (m_eStep == REPAINT && !m_pkOld->empty()) {
            // When the old list is shorter than the slot, its first colour is used as the one to
            // divide out.
            const SgPoint3& kOld = (*m_pkOld)[iIndex < static_cast<int>(m_pkOld->size()) ? iIndex : 0];
            const float fGrey = GreyLevel(kColor.r, kColor.g, kColor.b, kOld);
            kColor.r = kColor.g = kColor.b = fGrey;
        }
        // GetColorIndex was given this list, so the index is within it.
        const SgPoint3& kNew = (*m_pkNew)[iIndex];
        kColor.r *= kNew.x;
        kColor.g *= kNew.y;
        kColor.b *= kNew.z;
    }
    // Flagged once after every vertex is edited, and the object is counted once however many
    // vertices it has.
    pkData->MarkAsChanged(SgGeometryData::CHANGED_COLORS);
    ++m_iCount;
}

void CVeskSgVertexPaintIterator::PaintMaterial(SgAVObject* pkObject) {
    SgMaterialProperty* pkMaterial = SgDynamicCast<SgMaterialProperty>(pkObject->GetProperty(MATERIAL_PROPERTY_TYPE));
    if (!pkMaterial) return;
    // A node reads its own slot, and any other object reads its parent's.
    const SgObject* pkIndexSource = SgDynamicCast<SgNode>(pkObject) ? static_cast<const SgObject*>(pkObject) : pkObject->GetParent();
    const int iIndex = GetColorIndex(pkIndexSource, m_eStep == DESATURATE ? nullptr : m_pkNew);
    if (iIndex < 0) return;
    // The list holds one reference; any other means another object shares the material.
    if (pkMaterial->GetRefCount() > 1) {
        SgPointer<SgObject> spClone = pkMaterial->Clone();
        SgMaterialProperty* pkOwn = SgDynamicCast<SgMaterialProperty>(spClone.Get());
        if (!pkOwn) return;
        // Only this object swaps to the clone, so the objects still sharing the old material keep
        // their colour.
        pkObject->DetachProperty(pkMaterial);
        pkObject->AttachProperty(pkOwn);
        pkObject->UpdateProperties();
        pkMaterial = pkOwn;
    }
    SgColor kDiffuse = pkMaterial->GetDiffuseColor();
    // Every step but desaturate multiplies the current diffuse by the new colour.
    if (m_eStep == DESATURATE) {
        const float fAverage = (kDiffuse.r + kDiffuse.g + kDiffuse.b) / 3.0f;
        kDiffuse = SgColor(fAverage, fAverage, fAverage);
    } else {
        const SgPoint3& kNew = (*m_pkNew)[iIndex];
        kDiffuse = SgColor(kDiffuse.r * kNew.x, kDiffuse.g * kNew.y, kDiffuse.b * kNew.z);
    }
    pkMaterial->SetDiffuseColor(kDiffuse);
    ++m_iCount;
}

int DesaturateColors(SgAVObject* pkNode, int iKind) {
    CVeskSgVertexPaintIterator kIterator(iKind, CVeskSgVertexPaintIterator::DESATURATE, nullptr, nullptr);
    kIterator.Traverse(pkNode);
    return kIterator.GetCount();
}

int MultiplyColors(SgAVObject* pkNode, const CVeskSgColorList& kColors, int iKind) {
    CVeskSgVertexPaintIterator kIterator(iKind, CVeskSgVertexPaintIterator::MULTIPLY, nullptr, &kColors);
    kIterator.Traverse(pkNode);
    return kIterator.GetCount();
}

int RepaintColors(SgAVObject* pkNode, const CVeskSgColorList& kOld, const CVeskSgColorList& kNew, int iKind) {
    CVeskSgVertexPaintIterator kIterator(iKind, CVeskSgVertexPaintIterator::REPAINT, &kOld, &kNew);
    kIterator.Traverse(pkNode);
    return kIterator.GetCount();
}

int CVeskSgVertexPaintState::Apply(SgAVObject* pkNode, const CVeskSgColorList& kColors) {
    // A different node starts from its own colours, so it must be desaturated before painting.
    if (pkNode != m_spNode.Get()) {
        m_spNode = pkNode;
        m_bDirty = true;
    }
    int iCount = 0;
    // The first paint takes the grey and then multiplies. Only the multiply count is returned.
    if (m_bDirty) {
        DesaturateColors(pkNode, m_iKind);
        iCount = MultiplyColors(pkNode, kColors, m_iKind);
        m_bDirty = false;
    } else {
        // Later calls divide out the colours stored by the previous call, then apply the new ones.
        iCount = RepaintColors(pkNode, m_kColors, kColors, m_iKind);
    }
    // Skips self-assignment when the caller passes the stored list back. The stored colours are
    // what the next repaint divides out.
    if (&kColors != &m_kColors) m_kColors = kColors;
    return iCount;
}
