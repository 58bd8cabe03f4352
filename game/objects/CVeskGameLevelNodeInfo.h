#pragma once
// What a level knows about one scene node from its INI text: its type, the object bound to it,
// its visibility flags and whether it receives shadows. Used by the visibility manager, the
// shadow skin and the effects.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CVeskGameLevel;
class CVeskGameObject;
class CVeskGameObjectType;
class CVeskIniFile;
class SgAVObject;

class CVeskGameLevelNodeInfo : public CVeskObjectNoCopy {
public:
    CVeskGameLevelNodeInfo(SgAVObject* pkNode, CVeskGameLevel* pkLevel);
    ~CVeskGameLevelNodeInfo();

    // The node's parsed INI text (null when it has none); with bRelease the caller's reference is
    // the one that keeps it.
    CVeskRCPtr<CVeskIniFile> TakeIni(bool bRelease);
    CVeskIniFile* GetIni() const { return m_spIni.Get(); }

    CVeskGameObjectType* GetType() const { return m_pkType; }
    CVeskGameObject* GetObject() const { return m_pkObject; }
    // Invisible, Occluder or Ignore.
    bool HasVisibilityFlag() const { return m_bVisibilityFlag; }
    bool IsInvisible() const { return m_bInvisible; }
    bool IsOccluder() const { return m_bOccluder; }
    bool IsIgnored() const { return m_bIgnore; }
    bool IsPureGeometry() const { return m_bPureGeometryGroup; }
    bool IsRoad() const { return m_bIsRoad; }
    bool IsShadowReceiver() const { return m_bShadowReceiver; }

private:
    bool m_bOwnsIni = false;
    CVeskRCPtr<CVeskIniFile> m_spIni;
    CVeskGameObjectType* m_pkType = nullptr;
    CVeskGameObject* m_pkObject = nullptr;
    bool m_bVisibilityFlag = false;
    bool m_bInvisible = false;
    bool m_bOccluder = false;
    bool m_bIgnore = false;
    bool m_bPureGeometryGroup = false;
    bool m_bIsRoad = false;
    bool m_bShadowReceiver = false;
};

// True when the node has at least one child and every child is geometry: static geometry that
// the chunk system treats as one piece.
bool IsPureGeometryGroup(SgAVObject* pkNode);
// Takes the nodes of the subtree whose [Physics] "RemoveGraphics" is true (missing: the default
// given) out of the scene, without looking below them. True when the root itself went. For the
// root, an entry of its parsed text (pkRootIni) comes first: types force the entry there, and the
// node's own text does not see it.
bool RemoveGraphics(SgAVObject* pkRoot, bool bRemoveByDefault, const CVeskIniFile* pkRootIni = nullptr);
