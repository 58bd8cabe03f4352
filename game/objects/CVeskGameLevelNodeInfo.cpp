/*
 * Gathers what a scene node's INI text says about it: its object type, its visibility flags,
 * whether it receives shadows, and whether it is a group of geometry only. The type comes from the
 * level's registry; a game object already built on the node replaces it with its own type.
 * RemoveGraphics detaches nodes marked for removal, recursing through groups.
 */
#include "game/objects/CVeskGameLevelNodeInfo.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObject.h"
#include "shell/CVeskSgNodeIni.h"
#include "shell/CVeskSgScene.h"

CVeskGameLevelNodeInfo::CVeskGameLevelNodeInfo(SgAVObject* pkNode, CVeskGameLevel* pkLevel) {
    if (pkLevel)
        m_pkType = pkLevel->FindTypeForNode(pkNode, &m_spIni);
    else
        m_spIni = CVeskGameLevel::ParseNodeIni(pkNode);
    m_bOwnsIni = true;
    if (CVeskGameObject* pkObject = CVeskGameObject::FromNode(pkNode)) {
        m_pkObject = pkObject;
        m_pkType = pkObject->GetType();
    }
    // A node without text has no INI.
    if (m_spIni.Get() && GetNodeStringData(pkNode).IsEmpty()) m_spIni = nullptr;
    if (m_spIni.Get()) {
        m_bInvisible = m_spIni->GetBool("Viz", "Invisible", false);
        m_bOccluder = m_spIni->GetBool("Viz", "Occluder", false);
        m_bIgnore = m_spIni->GetBool("Viz", "Ignore", false);
        m_bIsRoad = m_spIni->GetBool("Viz", "IsRoad", false);
        // Set when any of Invisible, Occluder or Ignore is set.
        m_bVisibilityFlag = m_bInvisible || m_bOccluder || m_bIgnore;

        const bool bActive = m_spIni->GetBool("PHYSICS", "Active", false);
        const bool bRemoveGraphics = m_spIni->GetBool("PHYSICS", "RemoveGraphics", false);
        VeskString kFeed;
        m_spIni->GetString(kFeed, "PHYSICS", "feed", "none");
        const bool bDrivable = m_spIni->GetBool("PHYSICS", "IsDrivable", true);
        VeskString kKind;
        m_spIni->GetString(kKind, "PHYSICS", "type", "none");
        // By default a receiver is an active, drivable floor fed as triangles with its graphics
        // removed; any other feed or type makes it no receiver.
        m_bShadowReceiver = bActive && bRemoveGraphics && StrCmpFlag(kFeed.GetText(), "triangles", 0) == 0 &&
                            StrCmpFlag(kKind.GetText(), "floor", 0) == 0 && bDrivable;
        if (m_spIni->FindSection("PHYSICS")) {
            // Only with a PHYSICS section does IsShadowReceiver override: 0 or 1 decide, while any
            // other value, the -1 default included, keeps the computed result.
            const int iOverride = m_spIni->GetInt("Viz", "IsShadowReceiver", -1);
            if (iOverride == 0 || iOverride == 1) m_bShadowReceiver = iOverride == 1;
        }
    }
    m_bPureGeometryGroup = IsPureGeometryGroup(pkNode);
}

CVeskGameLevelNodeInfo::~CVeskGameLevelNodeInfo() = default;

// Without release the caller shares the INI and the info keeps it; with release the info drops
// both its reference and its ownership flag.
CVeskRCPtr<CVeskIniFile> CVeskGameLevelNodeInfo::TakeIni(bool bRelease) {
    CVeskRCPtr<CVeskIniFile> spIni = m_spIni;
    if (bRelease) {
        m_bOwnsIni = false;
        m_spIni = nullptr;
    }
    return spIni;
}

bool IsPureGeometryGroup(SgAVObject* pkNode) {
    const SgNode* pkGroup = SgDynamicCast<SgNode>(pkNode);
    // True only for a node with children whose every non-null slot holds geometry; empty slots are
    // ignored.
    if (!pkGroup || pkGroup->GetChildCount() == 0) return false;
    for (unsigned int i = 0; i < pkGroup->GetArrayCount(); ++i) {
        const SgAVObject* pkChild = pkGroup->GetAt(i);
        if (pkChild && !SgDynamicCast<SgGeometry>(pkChild)) return false;
    }
    return true;
}

bool RemoveGraphics(SgAVObject* pkRoot, bool bRemoveByDefault, const CVeskIniFile* pkRootIni) {
    SgNode* pkNode = SgDynamicCast<SgNode>(pkRoot);
    if (!pkNode) return false;
    VeskString kRemove;
    if (pkRootIni) pkRootIni->GetString(kRemove, "Physics", "RemoveGraphics", "");
    // A non-empty value in the root's INI wins; otherwise the node's own text decides, with the
    // flag as its default.
    if (kRemove.IsEmpty()) kRemove = GetNodeIniValue(pkNode, "Physics", "RemoveGraphics", bRemoveByDefault ? "1" : "0");
    if (kRemove.ToBool()) {
        // The former parent is updated after the detach; a node without a parent is still reported
        // as removed.
        if (SgNode* pkParent = pkNode->GetParent()) {
            DetachFromParent(pkNode);
            pkParent->Update(SgAVObject::NO_CONTROLLER_TIME);
        }
        return true;
    }
    // A removed child leaves its slot empty; the count is read again on every turn.
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        // Children are judged by their own text only: no root INI is passed down.
        if (SgAVObject* pkChild = pkNode->GetAt(i)) RemoveGraphics(pkChild, bRemoveByDefault);
    }
    return false;
}
