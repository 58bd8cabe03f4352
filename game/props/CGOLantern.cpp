/*
 * Lamp posts that take over the coronas of nearby corona-only props. The type calls GatherCoronas
 * once all level objects exist. Each taken corona is re-hung on the post's node at the next unused
 * offset, and the holder prop is marked for removal. OnCollision later switches every collected
 * corona off.
 */
#include "game/props/CGOLantern.h"

#include "game/shadows/CVeskSgCorona.h"
#include "game/world/CVeskGameObjectCoronaType.h"

CGOLantern::CGOLantern(SgNode* pkNode, float fViewingDistance) : m_fViewingDistance(fViewingDistance), m_spNode(pkNode) {}

CGOLantern::~CGOLantern() = default;

CVeskGameObjectCorona* CGOLantern::HolderCorona(CVeskGameObject* pkHolder) {
    if (!pkHolder) return nullptr;
    // Returns the first corona among the objects the holder owns, so a holder with several coronas
    // gives up only one.
    const CVeskArray<CVeskGameObject*>& kOwned = pkHolder->GetRelationArray(CVeskGameObject::RELATION_OWNER);
    for (int i = 0; i < kOwned.GetCount(); ++i) {
        if (auto* pkCorona = dynamic_cast<CVeskGameObjectCorona*>(kOwned[i])) return pkCorona;
    }
    return nullptr;
}

CVeskGameObjectCorona* CGOLantern::GetCorona(int iIndex) const {
    return static_cast<CVeskGameObjectCorona*>(m_kCoronas[iIndex].Get());
}

void CGOLantern::GatherCoronas(CVeskArray<CVeskObjectRef>& kHolders) {
    // Nothing to do without a node or once every offset already has its corona.
    if (!m_spNode || m_iCollected >= m_kOffsets.GetCount()) return;
    const SgBound& kPostBound = m_spNode->GetWorldBound();
    int i = 0;
    // The index advances only when a holder is skipped, because RemoveAt shifts the next holder
    // into slot i.
    while (i < kHolders.GetCount()) {
        auto* pkHolder = static_cast<CVeskGameObject*>(kHolders[i].Get());
        CVeskGameObjectCorona* pkCoronaObject = HolderCorona(pkHolder);
        auto* pkHolderNode = pkHolder ? SgDynamicCast<SgNode>(pkHolder->GetNode()) : nullptr;
        CVeskSgCorona* pkCorona = pkCoronaObject ? pkCoronaObject->GetCorona() : nullptr;
        // A holder is taken only if its centre lies within the post's bound radius; with radius 5,
        // a holder 3 away is taken and one 6 away is skipped.
        if (!pkCorona || !pkHolderNode ||
            (pkHolderNode->GetWorldBound().m_kCenter - kPostBound.m_kCenter).Length() > kPostBound.m_fRadius) {
            ++i;
            continue;
        }
        m_kCoronas.Add(CVeskObjectRef(pkCoronaObject));
        pkCorona->m_fMaxViewDistance = m_fViewingDistance;
        // Holds a reference to the corona for the rest of this step while it moves from the
        // holder's node to the post.
        const SgPointer<SgAVObject> spKeep = pkCorona;
        m_spNode->AttachChild(pkCorona);
        if (m_iCollected < m_kOffsets.GetCount()) pkCorona->SetTranslate(m_kOffsets[m_iCollected]);
        // The first update poses the corona at time 0; the second refreshes it without running
        // controllers.
        pkCorona->Update(0.0f, true);
        pkCorona->Update(SgAVObject::NO_CONTROLLER_TIME, true);
        for (unsigned int uiChild = pkHolderNode->GetArrayCount(); uiChild > 0; --uiChild)
            pkHolderNode->DetachChildAt(uiChild - 1);
        // The lamp now belongs to the post: removing the holder must not take it along.
        pkCoronaObject->SetOwner(nullptr);
        pkHolder->MarkForRemoval();
        kHolders.RemoveAt(i);
        // Once the last offset is filled, the post is refreshed and the remaining holders stay in
        // the list for other lanterns.
        if (++m_iCollected == m_kOffsets.GetCount()) {
            m_spNode->Update(SgAVObject::NO_CONTROLLER_TIME, true);
            return;
        }
    }
    if (m_iCollected > 0) m_spNode->Update(SgAVObject::NO_CONTROLLER_TIME, true);
}

void CGOLantern::OnCollision() {
    // Coronas whose object is gone, or has no corona, are skipped.
    for (int i = 0; i < m_kCoronas.GetCount(); ++i) {
        CVeskGameObjectCorona* pkCoronaObject = GetCorona(i);
        if (pkCoronaObject && pkCoronaObject->GetCorona()) pkCoronaObject->GetCorona()->m_bEnabled = false;
    }
}
