#pragma once
// Creates a level's game objects from its scene: collects the typed nodes depth first, orders them
// (listed type names first, each with the items created below it), creates at most ten objects per
// frame, links every object to the nearest created object above it as its owner, and finishes the
// level's creation. Stepped once per frame as a game state while a loading screen shows, or run
// all at once with CreateAllNow.
#include <cstdint>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameState.h"

class CVeskGameObjectType;

class CVeskGameLevelStateCreateObjects : public CVeskGameState {
public:
    // Phases (the state's number).
    enum Phase { PHASE_COLLECT = 1, PHASE_CREATE = 2, PHASE_FINISH = 3, PHASE_DONE = 4 };
    static constexpr int OBJECTS_PER_FRAME = 10;

    // One typed node waiting to become an object.
    struct Item {
        SgPointer<SgNode> m_spNode;
        CVeskGameObjectType* m_pkType = nullptr;
        CVeskObjectRef m_kObject;
        // The item of the nearest typed ancestor, or null.
        Item* m_pkParent = nullptr;
    };

    explicit CVeskGameLevelStateCreateObjects(CVeskGameLevel* pkLevel);
    ~CVeskGameLevelStateCreateObjects() override;

    // Type names whose top-level items are created first, in list order.
    void SetCreationOrder(const CVeskArray<VeskString>& kOrder);
    // One step of the phase; the finished flag tells the end.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Collects, orders, creates and links everything now; the owner then calls the level's
    // FinishObjectCreation.
    void CreateAllNow(const CVeskGameFrameInfo& kInfo);

    int GetItemCount() const { return m_kItems.GetCount(); }
    const Item& GetItem(int iIndex) const { return *m_kItems[iIndex]; }
    int GetTotalCount() const { return m_iTotalCount; }
    int GetNextIndex() const { return m_iNextIndex; }
    int GetMessageCount() const { return m_kMessages.GetCount(); }
    const VeskString& GetMessage(int iIndex) const { return m_kMessages[iIndex]; }

private:
    void Collect();
    void CollectNodes(SgNode* pkNode, Item* pkParentItem);
    void OrderItems();
    void CreateItem(Item& kItem, const CVeskGameFrameInfo& kInfo);
    void LinkOwners();
    void Finish(const CVeskGameFrameInfo& kInfo);
    void DeleteItems();

    CVeskRCPtr<CVeskGameLevel> m_spLevel;
    CVeskArray<Item*> m_kItems;
    int32_t m_iTotalCount = 0;
    int32_t m_iNextIndex = -1;
    CVeskArray<VeskString> m_kMessages;
    CVeskArray<VeskString> m_kCreationOrder;
};
