/*
 * Resolves an effect's target reference to a scene node, and applies a node's EffectChildrenAction
 * to its children. The constructor splits the reference into a name and a start node, climbing
 * parents for a dotted prefix. FindNode searches depth-first from a start for the first node whose
 * EffectName matches, and FindOrLog reports a miss.
 */
#include "game/effects/CEffectNodePath.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "shell/CVeskSgNodeIni.h"

CEffectNodePath::CEffectNodePath(SgAVObject* pkStartNode, const VeskString& kReference) : m_spStartNode(pkStartNode) {
    const char* pcText = kReference.GetText();
    const char* pcSlash = std::strchr(pcText, '\\');
    if (!pcSlash) {
        m_kName = kReference;
        return;
    }
    // Everything after the first backslash is the name, whatever the prefix turns out to be.
    m_kName = VeskString(pcSlash + 1);
    // Only a run of dots before the one backslash climbs; anything else searches from the node.
    if (std::strchr(pcSlash + 1, '\\')) return;
    int iDots = 0;
    for (const char* pc = pcText; pc < pcSlash; ++pc) {
        if (*pc != '.') return;
        ++iDots;
    }
    // The dots climb one parent fewer than their count and stop at the root. Example: ..\Lamp
    // climbs one level, while .\Lamp and \Lamp stay on the node.
    for (int i = 1; i < iDots && m_spStartNode && m_spStartNode->GetParent(); ++i)
        m_spStartNode = m_spStartNode->GetParent();
}

SgAVObject* CEffectNodePath::FindNode(SgAVObject* pkNode) const {
    if (!pkNode) return nullptr;
    // Pre-order: the node is checked before its children, and the first match in child order wins.
    if (NodeHasEffectName(pkNode, *this)) return pkNode;
    const SgNode* pkParent = SgDynamicCast<SgNode>(pkNode);
    for (unsigned int i = 0; pkParent && i < pkParent->GetArrayCount(); ++i) {
        // Only node children are searched, so a geometry leaf matches only when it is passed in as
        // the start.
        if (SgNode* pkChild = SgDynamicCast<SgNode>(pkParent->GetAt(i)))
            if (SgAVObject* pkFound = FindNode(pkChild)) return pkFound;
    }
    return nullptr;
}

SgAVObject* CEffectNodePath::FindOrLog(const SgObject* pkEffectNode) const {
    SgAVObject* pkFound = Find();
    // An empty name is not reported as a miss.
    if (!pkFound && !m_kName.IsEmpty()) {
        VeskErrorLog(VeskString::Format("Effect node '%s': no node with EffectName '%s' found",
                                        GetObjectNameForMessage(pkEffectNode).GetText(), m_kName.GetText())
                         .GetText());
    }
    return pkFound;
}

VeskString GetNodeEffectName(const SgObject* pkNode) { return GetNodeIniValue(pkNode, "Effect", "EffectName", ""); }

bool NodeHasEffectName(const SgObject* pkNode, const CEffectNodePath& kPath) {
    return StrCmpFlag(GetNodeEffectName(pkNode).GetText(), kPath.GetName().GetText(), 0) == 0;
}

void ApplyEffectChildrenAction(SgAVObject* pkNode, bool bRecursive) {
    SgNode* pkParent = SgDynamicCast<SgNode>(pkNode);
    if (!pkParent) return;
    const VeskString kAction = GetNodeIniValue(pkNode, "Effect", "EffectChildrenAction", "Leave");
    if (StrCmpFlag(kAction.GetText(), "Hide", 0) == 0) {
        for (unsigned int i = 0; i < pkParent->GetArrayCount(); ++i)
            if (SgAVObject* pkChild = pkParent->GetAt(i)) pkChild->SetAppCulled(true);
    } else if (StrCmpFlag(kAction.GetText(), "Remove", 0) == 0) {
        // Each slot is detached in turn, and the array is compacted once after the loop.
        for (unsigned int i = 0; i < pkParent->GetArrayCount(); ++i) pkParent->DetachChildAt(i);
        pkParent->CompactChildren();
    } else if (StrCmpFlag(kAction.GetText(), "Leave", 0) != 0) {
        // Kept as "Leave", but a misspelt word in a data file should not pass unseen.
        VeskErrorLog(VeskString::Format("Effect node '%s': unknown EffectChildrenAction '%s', children left as they are",
                                        GetObjectNameForMessage(pkNode).GetText(), kAction.GetText())
                         .GetText());
    }
    // Recursion runs after this node's own action, so hidden children still apply their own
    // actions.
    if (!bRecursive) return;
    for (unsigned int i = 0; i < pkParent->GetArrayCount(); ++i)
        if (SgNode* pkChild = SgDynamicCast<SgNode>(pkParent->GetAt(i))) ApplyEffectChildrenAction(pkChild, true);
}
