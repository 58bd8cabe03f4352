#pragma once
// A scene object that acts on other parts of the scene: a light or a texture effect. It is
// attached to nodes and then reaches their whole subtrees; the effect lists its affected nodes and
// each node lists its effects, both without references. A dynamic effect adds no bound to its
// parent and is never drawn itself.
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgTList.h"

class SgDynamicEffectState;
class SgNode;

class SgDynamicEffect : public SgAVObject {
    SG_DECLARE_RTTI
public:
    enum EffectType : unsigned int {
        AMBIENT_LIGHT = 0,
        DIRECTIONAL_LIGHT = 1,
        POINT_LIGHT = 2,
        SPOT_LIGHT = 3,
        TEXTURE_EFFECT = 4,
    };

    // Detaches every affected node.
    ~SgDynamicEffect() override;

    // Record: the scene-object record; files older than 4.1.0.0 follow it with a list of
    // affected-node link ids, which is read and dropped (the nodes' records link both ways).
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // How a texture effect applies its texture (SgDynamicEffectState sorts texture effects by
    // it); -1 for lights.
    virtual int GetTextureMode() const;

    EffectType GetEffectType() const { return m_eEffectType; }
    bool IsLight() const { return m_eEffectType <= SPOT_LIGHT; }
    // Effects are numbered from 1 in creation order (SgSceneState keeps the counter); effect states
    // are sorted by the number.
    int GetIndex() const { return m_iIndex; }
    bool GetSwitch() const { return m_bOn; }
    void SetSwitch(bool bOn) { m_bOn = bOn; }
    unsigned int GetRevision() const { return m_uiRevision; }
    void IncRevision(unsigned int uiBy = 1) { m_uiRevision += uiBy; }
    unsigned int GetUserWord() const { return m_uiUserWord; }
    void SetUserWord(unsigned int uiWord) { m_uiUserWord = uiWord; }

    // Puts the node first in the affected list and the effect first in the node's list, each
    // only when not already there.
    void AttachAffectedNode(SgNode* pkNode);
    // Unlinks both sides; nothing when the node is not attached.
    void DetachAffectedNode(SgNode* pkNode);
    // Unlinks every node and removes the effect from the effect states cached below them.
    void DetachAllAffectedNodes();
    const SgTList<SgNode*>& GetAffectedNodeList() const { return m_kAffectedNodes; }

    // Removes the effect from the object's effect state, unless that is the state passed down
    // from its parent (already changed), and goes on through a node's children.
    static void RemoveFromEffectStates(SgAVObject* pkObject, SgDynamicEffect* pkEffect,
                                       SgDynamicEffectState* pkParentState);

protected:
    explicit SgDynamicEffect(EffectType eType);
    // Member copy for cloning: the scene-object members, the user word and the revision. The
    // clone keeps its own index, switch and affected nodes.
    void CopyMembers(SgDynamicEffect* pkClone);

private:
    friend class SgNode;

    bool m_bOn = true;
    int m_iIndex;
    unsigned int m_uiRevision = 1;
    SgTList<SgNode*> m_kAffectedNodes;
    EffectType m_eEffectType;
    // Free for the application; copied by clones, not stored in files.
    unsigned int m_uiUserWord = 0;
};
