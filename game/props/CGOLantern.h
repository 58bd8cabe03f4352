#pragma once
// A lamp post prop's lamps. Track designers place corona-only props where the lamps glow; once the
// level's objects exist, the lantern takes the coronas of those standing within its post's bounds,
// hangs them on the post at its own offsets and takes over their switching: a hit post puts its
// lamps out for the rest of the race. The lantern is no game object; its prop keeps it.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskGameObject;
class CVeskGameObjectCorona;

class CGOLantern : public CVeskRC {
public:
    CGOLantern(SgNode* pkNode, float fViewingDistance);
    ~CGOLantern() override;

    // Takes the coronas of the holders standing within the post's bounds, in list order, up to the
    // lamp count; each holder taken leaves the list and the level, its coronas now the post's.
    void GatherCoronas(CVeskArray<CVeskObjectRef>& kHolders);
    // The lamps go out; nothing lights them again.
    void OnCollision();

    void AddOffset(const SgPoint3& kOffset) { m_kOffsets.Add(kOffset); }
    int GetOffsetCount() const { return m_kOffsets.GetCount(); }
    const SgPoint3& GetOffset(int iIndex) const { return m_kOffsets[iIndex]; }
    int GetCollectedCount() const { return m_iCollected; }
    // The collected corona object of that index, or null once it is gone.
    CVeskGameObjectCorona* GetCorona(int iIndex) const;
    float GetViewingDistance() const { return m_fViewingDistance; }
    SgNode* GetNode() const { return m_spNode; }

    // The corona object a corona-only prop carries, or null.
    static CVeskGameObjectCorona* HolderCorona(CVeskGameObject* pkHolder);

private:
    CVeskArray<SgPoint3> m_kOffsets;
    CVeskArray<CVeskObjectRef> m_kCoronas;
    float m_fViewingDistance;
    int m_iCollected = 0;
    SgPointer<SgNode> m_spNode;
};
