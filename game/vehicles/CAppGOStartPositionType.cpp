/*
 * Collects the start markers met while a track scene is built. Each CreateObject reads the
 * marker's settings, stores a record that keeps the node, hides the node and returns no object.
 * Player starts stay sorted by start order and police posts stay in creation order. HideMarkerNode
 * serves both types.
 */
#include "game/vehicles/CAppGOStartPositionType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/gamedata/AppDataType.h"
#include "shell/CVeskSgScene.h"

void HideMarkerNode(SgNode* pkNode) {
    if (!pkNode) return;
    pkNode->SetAppCulled(true);
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) pkNode->DetachChildAt(i);
    if (pkNode->GetParent()) DetachFromParent(pkNode);
    // This runs after the detach, so the world transform the record reads is computed without the
    // former parent.
    pkNode->UpdateDownwardPass(SgAVObject::NO_CONTROLLER_TIME, true);
}

CAppGOStartPositionType::CAppGOStartPositionType() : CVeskGameObjectType(TYPE_NAME) {}

CAppGOStartPositionType::~CAppGOStartPositionType() { m_kRecords.Clear(true); }

CVeskGameObject* CAppGOStartPositionType::CreateObject(CVeskGameObjectDescription kDescription) {
    if (!kDescription.m_spNode) return nullptr;
    CAppStartRecord kRecord;
    kRecord.m_spNode = kDescription.m_spNode;
    if (kDescription.m_pkIni) {
        CVeskIniSection* pkSection = kDescription.m_pkIni->GetOrAddSection("playerstart");
        kRecord.m_iStartOrder = pkSection->GetIntOrAdd("startorder", 1);
        kRecord.m_kCarName = pkSection->GetStringOrAdd("carname", kDefaultCarName);
    }
    // Covers a carname key that is present but empty, as well as a node with no text at all.
    if (kRecord.m_kCarName.IsEmpty()) kRecord.m_kCarName = VeskString(kDefaultCarName);
    int iAt = 0;
    while (iAt < m_kRecords.GetCount() && m_kRecords[iAt].m_iStartOrder <= kRecord.m_iStartOrder) ++iAt;
    // The scan stops at the first larger order, so with orders 1, 2, 2, 3 a new 2 goes to position
    // 3, after the equal ones.
    m_kRecords.InsertAt(iAt, 1, kRecord);
    HideMarkerNode(kDescription.m_spNode);
    return nullptr;
}

bool CAppGOStartPositionType::OnNode(SgAVObject* pkNode) {
    if (pkNode) pkNode->SetAppCulled(true);
    return true;
}

CAppGOStartPositionCopType::CAppGOStartPositionCopType() : CVeskGameObjectType(TYPE_NAME) {}

CAppGOStartPositionCopType::~CAppGOStartPositionCopType() { m_kRecords.Clear(true); }

CVeskGameObject* CAppGOStartPositionCopType::CreateObject(CVeskGameObjectDescription kDescription) {
    if (!kDescription.m_spNode) return nullptr;
    CAppCopStartRecord kRecord;
    kRecord.m_spNode = kDescription.m_spNode;
    CVeskIniSection* pkSection = kDescription.m_pkIni ? kDescription.m_pkIni->FindSection("Cop") : nullptr;
    // FindSection and GetString add nothing to the node's text, unlike the player start.
    const VeskString kKind = pkSection ? pkSection->GetString("Type", "State") : VeskString("State");
    const CVeskRCPtr<CVeskIntPairList> spKinds = AppDataType::CCopTypePairList();
    const int iIndex = spKinds->IndexOf(kKind.GetText());
    // An unknown kind gets the default rather than no kind at all.
    kRecord.m_iCopKind = iIndex >= 0 ? spKinds->GetAt(iIndex)->GetValue() : CAppCopStartRecord::COP_STATE;
    m_kRecords.Add(kRecord);
    HideMarkerNode(kDescription.m_spNode);
    return nullptr;
}

bool CAppGOStartPositionCopType::OnNode(SgAVObject* pkNode) {
    if (pkNode) pkNode->SetAppCulled(true);
    return true;
}
