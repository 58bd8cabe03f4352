/*
 * Sets up and drives one track chunk. The constructor fixes the scene root and pulls the road
 * nodes out of it. ParseRootName reads chunk numbers from root names. SetHidden only records the
 * wanted visibility; Commit pushes it into the scene graph and the chunk's objects. A cull can
 * therefore change the hidden state freely and apply it once per frame.
 */
#include "game/track/CVeskRaceChunk.h"

#include <climits>
#include <cstring>

#include "Libraries/vesksupport2/VeskString.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/objects/CVeskGameObject.h"

namespace {

// Every object of the subtree with the name, depth first.
void CollectChunkObjectsByName(SgAVObject* pkObject, const char* pcName, CVeskArray<SgAVObject*>& kFound) {
    if (!pkObject) return;
    if (pkObject->GetName() && StrCmpFlag(pkObject->GetName(), pcName, 1) == 0) kFound.Add(pkObject);
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) CollectChunkObjectsByName(pkNode->GetAt(i), pcName, kFound);
    }
}

}  // namespace

CVeskRaceChunk::CVeskRaceChunk(int iIndex, const SgPoint3& kStart, SgNode* pkRoot)
    : m_iIndex(iIndex), m_kStart(kStart), m_spRoot(pkRoot) {
    if (!m_spRoot) {
        m_spRoot = new SgNode;
        m_spRoot->SetName(VeskString::Format("%s[%d]", ROOT_NAME, iIndex).GetText());
    }
    CVeskArray<SgAVObject*> kRoadNodes;
    CollectChunkObjectsByName(m_spRoot, CRoadNode::NODE_NAME, kRoadNodes);
    for (int i = 0; i < kRoadNodes.GetCount(); ++i) {
        // The object is held across the detach below, which may drop the root's reference to it.
        const SgPointer<SgAVObject> spObject = kRoadNodes[i];
        m_kRoadNodes.Add(CVeskRCPtr<CRoadNode>(new CRoadNode(SgDynamicCast<SgNode>(spObject.Get()))));
        m_spRoot->DetachChild(spObject);
    }
}

CVeskRaceChunk::~CVeskRaceChunk() { delete m_pkDelimiter; }

int CVeskRaceChunk::ParseRootName(const char* pcName) {
    if (!pcName) return -1;
    // The name needs at least 12 characters, the 9-character prefix, and then '['. For example,
    // "ChunkRoot[12]" gives 12, "ChunkRoot[12" gives -1, and "ChunkRoot[x]" gives -1.
    if (strlen(pcName) < 12 || StrNCmpFlag(pcName, 9, ROOT_NAME, 9, 0) != 0 || pcName[9] != '[') return -1;
    const char* pc = pcName + 10;
    if (*pc < '0' || *pc > '9') return -1;
    long long llValue = 0;
    for (; *pc >= '0' && *pc <= '9'; ++pc) {
        llValue = llValue * 10 + (*pc - '0');
        // Clamping at every digit keeps the value at most INT_MAX times 10 plus 9, which fits in
        // long long.
        if (llValue > INT_MAX) llValue = INT_MAX;
    }
    return *pc == ']' ? static_cast<int>(llValue) : -1;
}

bool CVeskRaceChunk::IsOnRightSide(const SgPoint3& kPoint) const {
    // This is the z of the 2D cross product with the terms swapped. Heading +x from the origin,
    // the point (0,-1) gives 0*0 - (-1)*1 = 1, so it lies on the right; a point on the line gives
    // 0 and counts as not right.
    return (kPoint.x - m_kStart.x) * m_kDirection.y - (kPoint.y - m_kStart.y) * m_kDirection.x > 0.0f;
}

void CVeskRaceChunk::SetHidden(bool bHidden, float fTime) {
    if (bHidden != m_bHidden) {
        m_bHidden = bHidden;
        m_bChanged = true;
    }
    // The time is stored on every call that leaves the chunk shown, even when the state did not
    // change.
    if (!m_bHidden && fTime != -1.0f) m_fLastShownTime = fTime;
}

void CVeskRaceChunk::Commit() {
    if (m_bFirst) {
        m_bFirst = false;
        m_spRoot->Update(0.0f, true);
    }
    // Without a change the scene is not touched. The first-call update above still runs on that
    // call.
    if (!m_bChanged) return;
    m_spRoot->SetAppCulled(m_bHidden);
    for (int i = 0; i < m_kObjects.GetCount(); ++i) {
        auto* pkObject = static_cast<CVeskGameObject*>(m_kObjects[i].Get());
        if (!pkObject) continue;
        if (SgAVObject* pkNode = pkObject->GetNode()) pkNode->SetAppCulled(m_bHidden);
        if (!m_bHidden) CVeskGameObject::SetVisibleThisFrame(pkObject, true);
    }
    m_bChanged = false;
}
