#pragma once
// The framework's view of a loaded scene: the root node that levels create their objects from and
// attach their objects' nodes to. Loading and the scene's cameras come with the scene's own work;
// for now the owner loads the file and sets the root.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskSgScene : public CVeskRC {
public:
    CVeskSgScene() = default;
    ~CVeskSgScene() override;

    SgNode* GetRoot() const { return m_spRoot; }
    // The node becomes the root (null clears it); no update.
    void SetRoot(SgNode* pkRoot) { m_spRoot = pkRoot; }

private:
    SgPointer<SgNode> m_spRoot;
};

// Detaches the object from its parent without updating the parent; false when it has none.
bool DetachFromParent(SgAVObject* pkObject);
