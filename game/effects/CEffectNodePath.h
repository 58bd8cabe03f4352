#pragma once
// How effects find the nodes their settings name (targets, sources, materials, launch pads): by the
// "EffectName" in the [Effect] section of a node's own text, searched depth first below a start
// node. A reference may climb first: "..\Name" searches below the parent of the effect's node,
// "...\Name" below the grandparent. Also the children action every effect applies to the nodes it
// takes over.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/VeskString.h"

class SgAVObject;
class SgObject;

class CEffectNodePath {
public:
    // Parses the reference as written in a setting; the climb starts at the effect's own node.
    CEffectNodePath(SgAVObject* pkStartNode, const VeskString& kReference);

    // The node itself when its effect name is the path's name (any letter case), else the first
    // such node among its node children, depth first in child order; null when none.
    SgAVObject* FindNode(SgAVObject* pkNode) const;
    // FindNode from the start node.
    SgAVObject* Find() const { return FindNode(m_spStartNode); }
    // Find, with an "Error.log" line naming the effect's node and the reference when a name finds
    // nothing: the effect then goes on without that node.
    SgAVObject* FindOrLog(const SgObject* pkEffectNode) const;

    const VeskString& GetName() const { return m_kName; }
    SgAVObject* GetStartNode() const { return m_spStartNode; }

private:
    VeskString m_kName;
    SgPointer<SgAVObject> m_spStartNode;
};

// The node's [Effect] "EffectName", empty when it has none.
VeskString GetNodeEffectName(const SgObject* pkNode);
bool NodeHasEffectName(const SgObject* pkNode, const CEffectNodePath& kPath);

// The node's [Effect] "EffectChildrenAction": "Hide" culls every child, "Remove" detaches them all,
// "Leave" (and any other word) keeps them. With bRecursive every node child then does the same by
// its own setting.
void ApplyEffectChildrenAction(SgAVObject* pkNode, bool bRecursive);
