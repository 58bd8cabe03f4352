/*
 * Turns the typed nodes of the level's scene into game objects in phases that Update picks by the
 * state's number. The collect step parses every node's INI text, records one Item per node whose
 * type the level knows and reorders the items; the create step feeds OBJECTS_PER_FRAME items per
 * call to their types; the finish step links owners and hands over to the level. The Item records
 * belong to this state until the next collect or destruction, while each created object is given
 * to the level.
 */
#include "game/objects/CVeskGameLevelStateCreateObjects.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectType.h"
#include "shell/CVeskSgNodeIni.h"

CVeskGameLevelStateCreateObjects::CVeskGameLevelStateCreateObjects(CVeskGameLevel* pkLevel)
    : CVeskGameState(PHASE_COLLECT, nullptr), m_spLevel(pkLevel) {}

CVeskGameLevelStateCreateObjects::~CVeskGameLevelStateCreateObjects() { DeleteItems(); }

void CVeskGameLevelStateCreateObjects::SetCreationOrder(const CVeskArray<VeskString>& kOrder) {
    m_kCreationOrder.CopyFrom(kOrder);
}

void CVeskGameLevelStateCreateObjects::DeleteItems() {
    // Deletes only the Item records, then empties the array so no deleted pointer stays in it.
    for (int i = 0; i < m_kItems.GetCount(); ++i) delete m_kItems[i];
    m_kItems.Clear(true);
}

void CVeskGameLevelStateCreateObjects::Update(const CVeskGameFrameInfo& kInfo) {
    // PHASE_COLLECT and any number not listed fall to default, which collects.
    switch (GetNumber()) {
        case PHASE_CREATE:
            // With 25 items the first two calls create items 0-9 and 10-19; the third creates
            // 20-24, finds the index at 25 and moves to PHASE_FINISH in the same call. With 20
            // items the third call creates nothing and only moves on.
            for (int i = 0; i < OBJECTS_PER_FRAME; ++i) {
                if (m_iNextIndex >= m_kItems.GetCount()) {
                    SetParent(PHASE_FINISH, nullptr);
                    return;
                }
                // The index advances even when the type creates no object, so GetNextIndex against
                // GetTotalCount reports progress.
                CreateItem(*m_kItems[m_iNextIndex++], kInfo);
            }
            return;
        case PHASE_FINISH:
            Finish(kInfo);
            return;
        case PHASE_DONE:
            SetFinished(true);
            return;
        default:
            Collect();
            m_iTotalCount = m_kItems.GetCount();
            SetParent(PHASE_CREATE, nullptr);
            m_iNextIndex = 0;
            return;
    }
}

// Unlike the phased path it deletes the items at the end, so no item is left for GetItem, and it
// leaves FinishObjectCreation to the caller.
void CVeskGameLevelStateCreateObjects::CreateAllNow(const CVeskGameFrameInfo& kInfo) {
    Collect();
    m_iTotalCount = m_kItems.GetCount();
    for (int i = 0; i < m_kItems.GetCount(); ++i) CreateItem(*m_kItems[i], kInfo);
    LinkOwners();
    DeleteItems();
}

void CVeskGameLevelStateCreateObjects::Collect() {
    m_spLevel->BuildPhysicsRoot();
    DeleteItems();
    CVeskSgScene* pkScene = m_spLevel->GetScene();
    // Without a scene or root the list stays empty and the create phase finishes on its first
    // call.
    if (pkScene && pkScene->GetRoot()) CollectNodes(pkScene->GetRoot(), nullptr);
    OrderItems();
}

// A node whose type is found becomes an item; its subtree is searched only when [General]
// ProcessChildren is true, and then with that item as parent. A node without a type, or with an
// unknown one (which adds a message), is passed through and its children keep the caller's parent
// item.
void CVeskGameLevelStateCreateObjects::CollectNodes(SgNode* pkNode, Item* pkParentItem) {
    const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkNode);
    VeskString kTypeName;
    spIni->GetString(kTypeName, "General", "Type", "");
    if (!kTypeName.IsEmpty()) {
        if (CVeskGameObjectType* pkType = m_spLevel->FindObjectType(kTypeName)) {
            Item* pkItem = new Item;
            pkItem->m_spNode = pkNode;
            pkItem->m_pkType = pkType;
            pkItem->m_pkParent = pkParentItem;
            m_kItems.Add(pkItem);
            if (!spIni->GetBool("General", "ProcessChildren", false)) return;
            pkParentItem = pkItem;
        } else {
            m_kMessages.Add(VeskString::Format("Node '%s' references unknown gameobjecttype '%s'",
                                               GetObjectNameForMessage(pkNode).GetText(), kTypeName.GetText()));
        }
    }
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        if (SgNode* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i))) CollectNodes(pkChild, pkParentItem);
    }
}

// For each listed name, takes every not yet moved top-level item of that type together with the
// parented items right behind it; the rest follow in collected order. Items A(Car), a1 under A,
// B(Light), C(Car) with the order [Car] become A, a1, C, B.
void CVeskGameLevelStateCreateObjects::OrderItems() {
    CVeskArray<Item*> kOrdered;
    CVeskArray<bool> kMoved;
    kMoved.InsertAt(0, m_kItems.GetCount(), false);
    for (int n = 0; n < m_kCreationOrder.GetCount(); ++n) {
        const char* pcName = m_kCreationOrder[n].GetText();
        for (int i = 0; i < m_kItems.GetCount();) {
            Item* pkItem = m_kItems[i];
            // Parented items never match by themselves; they move only with their top-level item,
            // and a name listed twice finds nothing new.
            if (kMoved[i] || pkItem->m_pkParent ||
                StrCmpFlag(pkItem->m_pkType->GetName().GetText(), pcName, 0) != 0) {
                ++i;
                continue;
            }
            // Depth-first collection put the item's descendants right behind it.
            do {
                kOrdered.Add(m_kItems[i]);
                kMoved[i] = true;
                ++i;
            } while (i < m_kItems.GetCount() && m_kItems[i]->m_pkParent);
        }
    }
    for (int i = 0; i < m_kItems.GetCount(); ++i) {
        if (!kMoved[i]) kOrdered.Add(m_kItems[i]);
    }
    m_kItems.CopyFrom(kOrdered);
}

void CVeskGameLevelStateCreateObjects::CreateItem(Item& kItem, const CVeskGameFrameInfo& kInfo) {
    // The text lives only for the call: types copy what they keep.
    const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(kItem.m_spNode);
    CVeskGameObjectDescription kDescription;
    kDescription.m_spNode = kItem.m_spNode;
    kDescription.m_pkIni = spIni.Get();
    kDescription.m_pkLevel = m_spLevel.Get();
    kDescription.m_pkApplication = kInfo.m_pkApplication;
    CVeskGameObject* pkObject = kItem.m_pkType->CreateFromDescription(kDescription);
    if (!pkObject) return;
    m_spLevel->AddObject(pkObject);
    kItem.m_kObject = pkObject;
}

// Each object gets as owner the object of its nearest ancestor item that has one: with A created,
// its child B failing and C under B, C is owned by A.
void CVeskGameLevelStateCreateObjects::LinkOwners() {
    for (int i = 0; i < m_kItems.GetCount(); ++i) {
        auto* pkObject = static_cast<CVeskGameObject*>(m_kItems[i]->m_kObject.Get());
        if (!pkObject) continue;
        for (Item* pkAbove = m_kItems[i]->m_pkParent; pkAbove; pkAbove = pkAbove->m_pkParent) {
            if (auto* pkOwner = static_cast<CVeskGameObject*>(pkAbove->m_kObject.Get())) {
                pkOwner->AddListener(pkObject);
                pkObject->SetOwner(pkOwner);
                break;
            }
        }
    }
}

void CVeskGameLevelStateCreateObjects::Finish(const CVeskGameFrameInfo& kInfo) {
    // The items are kept after finishing, so GetItem stays valid until the next collect or
    // destruction.
    LinkOwners();
    // The types learn through the information which creation state has finished.
    CVeskGameFrameInfo kCreationInfo = kInfo;
    kCreationInfo.m_pkLevel = m_spLevel.Get();
    kCreationInfo.m_pvReserved = this;
    m_spLevel->FinishObjectCreation(kCreationInfo);
    SetFinished(true);
}
