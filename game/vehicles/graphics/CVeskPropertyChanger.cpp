/*
 * Pairs the texture-change nodes of a car's normal and damaged trees and switches the normal
 * geometry between the two looks as damage builds up. Build gathers flagged nodes from both trees
 * depth first, matches them by name through SameNameNoCase and makes one item per match. Each item
 * snapshots the normal geometry's properties and builds a changed set from the damaged geometry,
 * cloning its texturing and appending the coordinate sets it needs to the normal mesh. ApplyDamage
 * sends each hit to the items in range, and an item rebuilds its geometry's property list and
 * effects only when its state flips.
 */
#include "game/vehicles/graphics/CVeskPropertyChanger.h"

#include <algorithm>
#include <vector>

#include "Libraries/SgSDK/geometry/SgGeometryData.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/effects/VehicleEffectKind.h"
#include "shell/CVeskSgNodeIni.h"

namespace {

// Wraps the node's string data as an in-memory INI named after the node, with a null name read as
// empty; each call constructs a new file object.
CVeskRCPtr<CVeskIniFile> NodeIni(SgNode* pkNode) {
    const char* pcName = pkNode->GetName();
    return CVeskRCPtr<CVeskIniFile>(new CVeskIniFakeFile(VeskString(pcName ? pcName : ""), GetNodeStringData(pkNode)));
}

// Nodes without string text are rejected before any INI is built; otherwise a missing [general]
// "texturechange" reads as false.
bool IsTextureChangeNode(SgNode* pkNode) {
    const char* pcText = GetNodeStringDataText(pkNode);
    if (!pcText || !*pcText) return false;
    return NodeIni(pkNode)->GetBool("general", "texturechange", false);
}

// The node and its subtree, depth first; a collected node is searched too.
void CollectTextureChangeNodes(SgNode* pkNode, std::vector<SgNode*>& kOut) {
    // A null child ends that branch, so the recursion needs no check of its own before each call.
    if (!pkNode) return;
    if (IsTextureChangeNode(pkNode)) kOut.push_back(pkNode);
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        CollectTextureChangeNodes(SgDynamicCast<SgNode>(pkNode->GetAt(i)), kOut);
}

// Only direct children are examined, and the first geometry in array order wins; a geometry deeper
// in the subtree is never found.
SgGeometry* FirstGeometryChild(SgNode* pkNode) {
    if (!pkNode) return nullptr;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        if (SgGeometry* pkGeometry = SgDynamicCast<SgGeometry>(pkNode->GetAt(i))) return pkGeometry;
    return nullptr;
}

// A null name is passed on as an empty one, so the comparison never receives null.
bool SameNameNoCase(const char* pcA, const char* pcB) { return StrCmpFlag(pcA ? pcA : "", pcB ? pcB : "", 0) == 0; }

}  // namespace

// ucFlag is only stored. Without a normal node the item keeps all its member defaults and has no
// geometry to switch.
CVeskPropertyChangeItem::CVeskPropertyChangeItem(SgNode* pkNormal, SgNode* pkChanged, uint8_t ucFlag)
    : m_spNormalNode(pkNormal), m_ucFlag(ucFlag) {
    if (!pkNormal) return;
    // The default here is 0 rather than the member's 0.2, so a node without the key switches on
    // the first damage that leaves its value above 0.
    m_fThreshold = NodeIni(pkNormal)->GetFloat("TextureChange", "changeValue", 0.0f);
    m_kPosition = pkNormal->GetTranslate();
    m_iEffectKind = GetVehicleEffectKind(pkNormal->GetName());
    m_spGeometry = FirstGeometryChild(pkNormal);
    if (m_spGeometry) {
        const SgPropertyList& kList = m_spGeometry->GetPropertyList();
        // The normal set records the geometry's current properties in list order, so Apply can
        // restore them exactly.
        for (SgPropertyList::Position pos = kList.GetHeadPos(); pos;) m_kNormalSet.Add(kList.GetNext(pos));
    }
    // This must come after m_spGeometry is set, because the changed set's coordinate sets are
    // appended to that geometry's data.
    BuildChangedSet(FirstGeometryChild(pkChanged));
    const unsigned int uiNormalEffects = pkNormal->GetEffectList().GetSize();
    // Effects are saved only when the damaged node has strictly fewer; the damaged state then
    // strips the normal node's effects instead of using the damaged node's. With equal or more
    // effects, or no damaged node, Apply leaves effects untouched.
    if (pkChanged && pkChanged->GetEffectList().GetSize() < uiNormalEffects) {
        m_ucEffectsDiffer = 1;
        const SgTList<SgDynamicEffect*>& kEffects = pkNormal->GetEffectList();
        for (SgTList<SgDynamicEffect*>::Position pos = kEffects.GetHeadPos(); pos;)
            m_kNormalEffects.Add(SgPointer<SgDynamicEffect>(kEffects.GetNext(pos)));
    }
}

CVeskPropertyChangeItem::~CVeskPropertyChangeItem() = default;

// Non-texturing properties are shared as they are; texturing properties are cloned so their maps
// can be retargeted without touching the damaged tree's property.
void CVeskPropertyChangeItem::BuildChangedSet(SgGeometry* pkChangedGeometry) {
    if (!pkChangedGeometry) return;
    SgGeometryData* pkTarget = m_spGeometry ? m_spGeometry->GetModelData() : nullptr;
    const SgGeometryData* pkSource = pkChangedGeometry->GetModelData();
    const SgPropertyList& kList = pkChangedGeometry->GetPropertyList();
    for (SgPropertyList::Position pos = kList.GetHeadPos(); pos;) {
        SgPointer<SgProperty> spProperty = kList.GetNext(pos);
        auto* pkTexturing = SgDynamicCast<SgTexturingProperty>(spProperty.Get());
        if (!pkTexturing) {
            m_kChangedSet.Add(spProperty);
            continue;
        }
        SgPointer<SgObject> spCopyObject = pkTexturing->Clone();
        auto* pkCopy = SgDynamicCast<SgTexturingProperty>(spCopyObject.Get());
        if (!pkCopy) continue;
        // Each surviving base or detail map points at a new set appended to the normal mesh: a
        // mesh with 2 sets gets a third, and the map's index becomes 3 - 1 = 2.
        for (unsigned int uiSlot : {static_cast<unsigned int>(SgTexturingProperty::BASE_INDEX),
                                    static_cast<unsigned int>(SgTexturingProperty::DETAIL_INDEX)}) {
            SgTexturingProperty::Map* pkMap = uiSlot < pkCopy->GetMapCount() ? pkCopy->GetMap(uiSlot) : nullptr;
            if (!pkMap) continue;
            // The sets are copied vertex for vertex, so both meshes must have as many vertices; a
            // map whose set cannot be carried over is dropped rather than read past its data.
            const SgPoint2* pkSet =
                pkSource ? pkSource->GetTextureSet(static_cast<unsigned short>(pkMap->GetTextureIndex())) : nullptr;
            const bool bFits = pkSet && pkTarget && pkTarget->GetVertexCount() == pkSource->GetVertexCount() &&
                               pkMap->GetTextureIndex() <= 0xFFFF;
            if (bFits && pkTarget->AppendTextureSet(pkSet)) {
                pkMap->SetTextureIndex(pkTarget->GetTextureSets() - 1u);
            } else {
                // The slot is cleared before the map is deleted, so the copy never holds a freed
                // map.
                pkCopy->SetMap(uiSlot, nullptr);
                delete pkMap;
            }
        }
        // Every map from DECAL_BASE on is removed, so the damaged look carries no decals.
        for (unsigned int uiSlot = SgTexturingProperty::DECAL_BASE; uiSlot < pkCopy->GetMapCount(); ++uiSlot) {
            SgTexturingProperty::Map* pkDecal = pkCopy->GetMap(uiSlot);
            if (!pkDecal) continue;
            pkCopy->SetMap(uiSlot, nullptr);
            delete pkDecal;
        }
        m_kChangedSet.Add(SgPointer<SgProperty>(pkCopy));
    }
}

bool CVeskPropertyChangeItem::AddDamage(float fAmount) {
    // Negative amounts heal but the value stops at 0. With threshold 0.5: 0.4 + 0.2 = 0.6 switches
    // and returns true; a further 0.1 keeps it changed and returns false; -1 clamps to 0 and
    // switches back.
    m_fValue = std::max(0.0f, m_fValue + fAmount);
    const uint8_t ucChanged = m_fValue > m_fThreshold ? 1 : 0;
    if (ucChanged == m_ucChanged) return false;
    m_ucChanged = ucChanged;
    Apply();
    return true;
}

void CVeskPropertyChangeItem::Apply() {
    if (m_spGeometry) {
        const SgPropertyList& kList = m_spGeometry->GetPropertyList();
        // The head is re-read after each detach because detaching changes the list; the loop ends
        // when the list is empty.
        for (SgPropertyList::Position pos = kList.GetHeadPos(); pos; pos = kList.GetHeadPos()) {
            const SgPointer<SgProperty> spHead = kList.GetNext(pos);
            m_spGeometry->DetachProperty(spHead);
        }
        const CVeskArray<SgPointer<SgProperty>>& kSet = m_ucChanged ? m_kChangedSet : m_kNormalSet;
        // Properties are attached in stored order, and UpdateProperties runs once after all of
        // them.
        for (int i = 0; i < kSet.GetCount(); ++i) m_spGeometry->AttachProperty(kSet[i]);
        m_spGeometry->UpdateProperties();
    }
    // Effects are handled only when the constructor saved any.
    if (!m_ucEffectsDiffer || !m_spNormalNode) return;
    if (m_ucChanged) {
        m_spNormalNode->DetachAllEffects();
    } else {
        for (int i = 0; i < m_kNormalEffects.GetCount(); ++i) m_spNormalNode->AttachEffect(m_kNormalEffects[i]);
    }
    m_spNormalNode->UpdateEffects();
}

CVeskPropertyChanger::CVeskPropertyChanger() = default;

CVeskPropertyChanger::~CVeskPropertyChanger() = default;

// Each normal node takes the first same-named changed node in depth-first order; a normal node
// without a match gets no item, and one changed node can serve several normal nodes.
void CVeskPropertyChanger::Build(SgNode* pkNormalRoot, SgNode* pkChangedRoot) {
    std::vector<SgNode*> kNormal, kChanged;
    CollectTextureChangeNodes(pkNormalRoot, kNormal);
    CollectTextureChangeNodes(pkChangedRoot, kChanged);
    for (SgNode* pkNormal : kNormal) {
        const auto it = std::find_if(kChanged.begin(), kChanged.end(), [pkNormal](SgNode* pkChangedNode) {
            return SameNameNoCase(pkNormal->GetName(), pkChangedNode->GetName());
        });
        if (it != kChanged.end()) m_kItems.Add(CVeskRCPtr<CVeskPropertyChangeItem>(new CVeskPropertyChangeItem(pkNormal, *it, 0)));
    }
}

// Every point is tested against every item, so an item inside several points in one call takes
// each amount in turn and may flip more than once.
void CVeskPropertyChanger::ApplyDamage(const CDamagePoint* pkPoints, int iCount) {
    for (int i = 0; i < m_kItems.GetCount(); ++i) {
        CVeskPropertyChangeItem* pkItem = m_kItems[i].Get();
        for (int p = 0; p < iCount; ++p) {
            const CDamagePoint& kPoint = pkPoints[p];
            const SgPoint3 kOffset = pkItem->GetPosition() - kPoint.m_kPosition;
            // Squared distances are compared: an offset of (3,4,0) gives 25, so a squared radius
            // of 25 misses and 26 hits.
            if (kOffset.Dot(kOffset) >= kPoint.m_fRadiusSquared) continue;
            // The flag is raised on a flip in either direction and is never cleared here; only
            // SetChanged lowers it.
            if (pkItem->AddDamage(kPoint.m_fAmount)) m_ucChanged = 1;
        }
    }
}
