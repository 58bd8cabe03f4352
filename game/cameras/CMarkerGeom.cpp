/*
 * Builds a marker geometry from a scene and keeps the state that colours it. Load puts the pivot
 * node under a new root that carries its own depth and stencil properties. It then walks the pivot
 * for the sign node and the segment nodes, both tagged by sections in their node INI text, and
 * ties each to its material and vertex-colour properties through FindMarkerProperty, gathering
 * every problem into one logged message. Afterwards the show and colour calls only change stored
 * state, and ApplyElements writes the segments' state into their nodes and materials.
 */
#include "game/cameras/CMarkerGeom.h"

#include <algorithm>
#include <cstdlib>

#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniStringReader.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "shell/CVeskSgNodeIni.h"
#include "shell/CVeskSgScene.h"

namespace {

void AddMessage(VeskString& rkMessages, const VeskString& kMessage) {
    // The separator goes only between messages, so the first one is added alone.
    if (!rkMessages.IsEmpty()) rkMessages += ", ";
    rkMessages += kMessage;
}

// The walk is depth first, a node before its children, so the front of the list is the topmost
// property, with the earlier child winning a tie.
void CollectProperties(SgAVObject* pkObject, int iType, std::vector<SgProperty*>& rkFound) {
    if (!pkObject) return;
    if (SgProperty* pkProperty = pkObject->GetProperty(iType)) rkFound.push_back(pkProperty);
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) CollectProperties(pkNode->GetAt(i), iType, rkFound);
    }
}

// The references the subtree itself holds on the property: its attachments and the draw states
// made from them.
unsigned int CountHolders(SgAVObject* pkObject, int iType, const SgProperty* pkProperty) {
    if (!pkObject) return 0;
    // Example: a material attached to one node and held by that node's draw state counts 2. A
    // reference count of 3 then means a holder outside the subtree, which FindMarkerProperty
    // reports as shared.
    unsigned int uiCount = pkObject->GetProperty(iType) == pkProperty ? 1 : 0;
    if (const SgPropertyState* pkState = pkObject->GetPropertyState())
        if (pkState->GetProperty(iType) == pkProperty) ++uiCount;
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) uiCount += CountHolders(pkNode->GetAt(i), iType, pkProperty);
    }
    return uiCount;
}

// Whether the node's INI text has the section, keys or not.
bool HasIniSection(const SgAVObject* pkNode, const char* pcSection) {
    const char* pcText = GetNodeStringDataText(pkNode);
    // A node without text has no sections, and nothing is parsed.
    if (!*pcText) return false;
    CVeskRCPtr<CVeskIniFile> spText = new CVeskIniFile(VeskString("node text"));
    CVeskIniStringReader kReader{VeskString(pcText)};
    spText->Parse(kReader);
    return spText->FindSection(pcSection) != nullptr;
}

struct SceneParts {
    SgNode* m_pkPosition = nullptr;
    std::vector<std::pair<SgAVObject*, int16_t>> m_kElements;
};

void FindParts(SgAVObject* pkObject, SceneParts& rkParts) {
    if (!pkObject) return;
    // Only the first sign node found in walk order is kept.
    if (!rkParts.m_pkPosition && HasIniSection(pkObject, CMarkerGeom::POSITION_SECTION))
        rkParts.m_pkPosition = SgDynamicCast<SgNode>(pkObject);
    if (HasIniSection(pkObject, CMarkerGeom::ELEMENT_SECTION)) {
        // A missing Index key gives -1 (kNoIndex), which the segment calls skip. Text that is not
        // a number reads as 0 through atoi.
        const VeskString kIndex = GetNodeIniValue(pkObject, CMarkerGeom::ELEMENT_SECTION, "Index", "-1");
        rkParts.m_kElements.emplace_back(pkObject, static_cast<int16_t>(std::atoi(kIndex.GetText())));
    }
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) FindParts(pkNode->GetAt(i), rkParts);
    }
}

}  // namespace

SgProperty* FindMarkerProperty(SgAVObject* pkNode, int iType, const char* pcKind, VeskString& rkMessages) {
    std::vector<SgProperty*> kFound;
    CollectProperties(pkNode, iType, kFound);
    const VeskString kName = GetObjectNameForMessage(pkNode);
    // When nothing is found, only this message is added.
    if (kFound.empty()) {
        AddMessage(rkMessages, VeskString::Format("No %s property found below element '%s'", pcKind, kName.GetText()));
        return nullptr;
    }
    SgProperty* pkFirst = kFound.front();
    // The first property is still the one used.
    if (kFound.size() > 1) {
        AddMessage(rkMessages, VeskString::Format("Found more than one %s property below element '%s'", pcKind, kName.GetText()));
    }
    // Comparing against CountHolders leaves out references the subtree itself holds, so only a
    // holder elsewhere counts as sharing.
    if (pkFirst->GetRefCount() > CountHolders(pkNode, iType, pkFirst)) {
        AddMessage(rkMessages,
                   VeskString::Format("Found shared %s property below element '%s' (should be unique)", pcKind, kName.GetText()));
    }
    return pkFirst;
}

CMarkerElement::CMarkerElement(SgAVObject* pkNode, int16_t sIndex, VeskString& rkMessages)
    : m_spNode(pkNode), m_sIndex(sIndex) {
    m_spMaterial = static_cast<SgMaterialProperty*>(FindMarkerProperty(pkNode, SgProperty::MATERIAL, "material", rkMessages));
    m_spVertexColor =
        static_cast<SgVertexColorProperty*>(FindMarkerProperty(pkNode, SgProperty::VERTEX_COLOR, "vertex color", rkMessages));
    // Without both properties the colour stays white, and Apply only shows or hides the node.
    if (!IsColorable()) return;
    const SgColor& kAmbient = m_spMaterial->GetAmbientColor();
    const SgColor& kDiffuse = m_spMaterial->GetDiffuseColor();
    const SgColor& kEmissive = m_spMaterial->GetEmittance();
    // With emissive lighting the emittance alone is the colour. Otherwise the three colours are
    // averaged, so red values of 0.2, 0.4 and 0.6 give 0.4.
    if (m_spVertexColor->GetLightingMode() == SgVertexColorProperty::LIGHTING_E) {
        m_kColor = SgColorA(kEmissive.r, kEmissive.g, kEmissive.b, m_spMaterial->GetAlpha());
    } else {
        m_kColor = SgColorA((kAmbient.r + kDiffuse.r + kEmissive.r) / 3.0f, (kAmbient.g + kDiffuse.g + kEmissive.g) / 3.0f,
                            (kAmbient.b + kDiffuse.b + kEmissive.b) / 3.0f, m_spMaterial->GetAlpha());
    }
}

void CMarkerElement::Apply() {
    m_spNode->SetAppCulled(!m_bVisible);
    if (!IsColorable()) return;
    // The same RGB goes into all three colours, so the constructor's average, or its emittance,
    // would read back exactly this colour.
    const SgColor kColor(m_kColor.r, m_kColor.g, m_kColor.b);
    m_spMaterial->SetAmbientColor(kColor);
    m_spMaterial->SetDiffuseColor(kColor);
    m_spMaterial->SetEmittance(kColor);
    m_spMaterial->SetAlpha(m_kColor.a);
}

CMarkerGeom* CMarkerGeom::Load(const char* pcPath, const char* pcFileName, const SgColorA& kColor) {
    SgPointer<SgNode> spPivot;
    if (!LoadNamedNode(pcPath, nullptr, PIVOT_NAME, spPivot)) return nullptr;

    auto* pkGeom = new CMarkerGeom;
    pkGeom->m_kFileName = pcFileName;
    pkGeom->m_spRoot = new SgNode;
    // Place sets rotation, translation and scale on this root, leaving the pivot's own transform
    // as loaded.
    pkGeom->m_spRoot->AttachChild(spPivot);
    auto* pkDepth = new SgZBufferProperty;
    pkDepth->SetZBufferTest(true);
    pkDepth->SetZBufferWrite(true);
    pkDepth->SetTestFunction(SgZBufferProperty::TEST_LESSEQUAL);
    pkGeom->m_spRoot->AttachProperty(pkDepth);
    auto* pkStencil = new SgStencilProperty;
    pkStencil->SetStencilOn(false);
    pkStencil->SetStencilFunction(SgStencilProperty::TEST_GREATER);
    pkStencil->SetStencilReference(0);
    pkStencil->SetStencilMask(0xFFFFFFFFu);
    pkStencil->SetDrawMode(SgStencilProperty::DRAW_BOTH);
    pkGeom->m_spRoot->AttachProperty(pkStencil);

    SceneParts kParts;
    FindParts(spPivot, kParts);
    // Without a sign node the sign material stays null, and the sign calls do nothing.
    pkGeom->m_spPositionNode = kParts.m_pkPosition;
    if (kParts.m_pkPosition) {
        pkGeom->m_spSignMaterial = static_cast<SgMaterialProperty*>(
            FindMarkerProperty(kParts.m_pkPosition, SgProperty::MATERIAL, "material", pkGeom->m_kMessages));
    }
    pkGeom->m_kElements.reserve(kParts.m_kElements.size());
    for (const auto& kElement : kParts.m_kElements) pkGeom->m_kElements.emplace_back(kElement.first, kElement.second, pkGeom->m_kMessages);
    if (!pkGeom->m_kMessages.IsEmpty())
        VeskErrorLog(VeskString::Format("Marker %s: %s", pcFileName, pkGeom->m_kMessages.GetText()).GetText());

    // The sign colour starts as -1s, so this first call always writes the materials.
    pkGeom->SetSignColor(kColor);
    pkGeom->m_spRoot->UpdateProperties();
    pkGeom->m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    return pkGeom;
}

CMarkerGeom::~CMarkerGeom() {
    m_kElements.clear();
    m_spSignMaterial = nullptr;
    m_spPositionNode = nullptr;
    m_spRoot = nullptr;
}

void CMarkerGeom::SetSignColor(const SgColorA& kColor) {
    if (kColor == m_kSignColor) return;
    m_kSignColor = kColor;
    // The colour is remembered even with no sign material. Alpha is never written to the sign.
    if (!m_spSignMaterial) return;
    const SgColor kRGB(kColor.r, kColor.g, kColor.b);
    m_spSignMaterial->SetAmbientColor(kRGB);
    m_spSignMaterial->SetDiffuseColor(kRGB);
    m_spSignMaterial->SetEmittance(kRGB);
}

void CMarkerGeom::ShowSign(bool bShow) {
    if (m_spPositionNode) m_spPositionNode->SetAppCulled(!bShow);
}

void CMarkerGeom::HideSegments() {
    // Elements with an Index outside 0 to 9, such as -1, are left as they are.
    for (CMarkerElement& kElement : m_kElements)
        if (kElement.GetIndex() >= 0 && kElement.GetIndex() < kSegments) kElement.SetVisible(false);
}

void CMarkerGeom::ShowSegments(int iLast, const SgColorA& kColor) {
    for (CMarkerElement& kElement : m_kElements) {
        // Example: iLast 3 shows Index 0 to 3, -1 shows none, and 12 stops at 9. Segments above
        // iLast keep their visibility, so call HideSegments first when the bar shrinks.
        if (kElement.GetIndex() < 0 || kElement.GetIndex() > iLast || kElement.GetIndex() >= kSegments) continue;
        kElement.SetVisible(true);
        kElement.SetColor(kColor);
    }
}

void CMarkerGeom::ApplyElements() {
    // Each element writes its visibility, and also its colour when it can be coloured. Place calls
    // this on each draw.
    for (CMarkerElement& kElement : m_kElements) kElement.Apply();
}
