#pragma once
// One marker geometry loaded from a marker scene: the numbered sign (or the fugitive's arrow) and
// the ten segments of the damage or health bar, under a root of its own that is drawn alone.
//
// Marker scenes are outside input: a sign or segment without its material or vertex-colour
// property is reported and left uncoloured.
#include <cstdint>
#include <vector>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

// One bar segment.
class CMarkerElement {
public:
    static constexpr int kNoIndex = -1;

    // Finds the node's material and vertex-colour properties and takes its colour from them;
    // what is wrong with the node is added to the messages.
    CMarkerElement(SgAVObject* pkNode, int16_t sIndex, VeskString& rkMessages);

    // Shows or hides the node and writes the colour into its material.
    void Apply();

    SgAVObject* GetNode() const { return m_spNode; }
    int16_t GetIndex() const { return m_sIndex; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    const SgColorA& GetColor() const { return m_kColor; }
    void SetColor(const SgColorA& kColor) { m_kColor = kColor; }
    SgMaterialProperty* GetMaterial() const { return m_spMaterial; }
    // False without a material or a vertex-colour property: the colour is then never written.
    bool IsColorable() const { return m_spMaterial && m_spVertexColor; }

private:
    SgPointer<SgAVObject> m_spNode;
    int16_t m_sIndex;
    bool m_bVisible = true;
    SgColorA m_kColor{1.0f, 1.0f, 1.0f, 1.0f};
    SgPointer<SgMaterialProperty> m_spMaterial;
    SgPointer<SgVertexColorProperty> m_spVertexColor;
};

// The first property of the kind below the node (the node included); the messages get
// "No %s property found below element '%s'", "Found more than one %s property below element
// '%s'" or "Found shared %s property below element '%s' (should be unique)", joined with ", ".
SgProperty* FindMarkerProperty(SgAVObject* pkNode, int iType, const char* pcKind, VeskString& rkMessages);

class CMarkerGeom : public CVeskRC {
public:
    static constexpr const char* PIVOT_NAME = "MarkerPivot";
    static constexpr const char* POSITION_SECTION = "MarkerPosition";
    static constexpr const char* ELEMENT_SECTION = "MarkerElement";
    static constexpr int kSegments = 10;

    // The marker of the scene file (a path); null when the file does not load or has no pivot.
    // The sign starts in the colour.
    static CMarkerGeom* Load(const char* pcPath, const char* pcFileName, const SgColorA& kColor);
    ~CMarkerGeom() override;

    // Writes the colour into the sign's material only when it differs from the one written last.
    void SetSignColor(const SgColorA& kColor);
    void ShowSign(bool bShow);
    // Hides every segment of the bar (Index 0 to 9).
    void HideSegments();
    // Shows the segments with Index 0 to the last one in the colour.
    void ShowSegments(int iLast, const SgColorA& kColor);
    void ApplyElements();

    SgNode* GetRoot() const { return m_spRoot; }
    SgNode* GetPositionNode() const { return m_spPositionNode; }
    SgMaterialProperty* GetSignMaterial() const { return m_spSignMaterial; }
    const SgColorA& GetSignColor() const { return m_kSignColor; }
    std::vector<CMarkerElement>& GetElements() { return m_kElements; }
    const VeskString& GetFileName() const { return m_kFileName; }
    // What was wrong with the scene's sign and segments; empty when nothing was.
    const VeskString& GetMessages() const { return m_kMessages; }

private:
    CMarkerGeom() = default;

    SgPointer<SgNode> m_spPositionNode;
    std::vector<CMarkerElement> m_kElements;
    SgPointer<SgNode> m_spRoot;
    SgPointer<SgMaterialProperty> m_spSignMaterial;
    // Never a colour a scene asks for, so that the first request is written.
    SgColorA m_kSignColor{-1.0f, -1.0f, -1.0f, -1.0f};
    VeskString m_kFileName;
    VeskString m_kMessages;
};
