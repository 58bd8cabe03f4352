#pragma once
// "PlayerStart" and "Cop": the marker nodes of a track's grid and of its police posts. Neither
// type makes a game object; each keeps one record per marker, holding the node whose world
// transform is the place, and hides the node. The race set-up puts the racers on the start
// positions in list order and one police car on each post.
#include <cstdint>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObjectType.h"

class SgAVObject;

struct CAppStartRecord {
    int32_t m_iStartOrder = 1;
    VeskString m_kCarName;
    // Its world rotation and translation are the start transform; the record keeps it alive.
    SgPointer<SgNode> m_spNode;
    int32_t m_aiReserved[3] = {0, 0, 0};
};

struct CAppCopStartRecord {
    enum CopKind { COP_STATE = 1, COP_FBI = 2 };

    SgPointer<SgNode> m_spNode;
    int32_t m_iCopKind = COP_STATE;
};

// Sets the node's hidden flag and detaches its children, then takes the node out of its parent
// and brings its world transform up to date; the caller's reference keeps it alive.
void HideMarkerNode(SgNode* pkNode);

class CAppGOStartPositionType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "PlayerStart";
    static constexpr const char* kDefaultCarName = "default_racer";

    CAppGOStartPositionType();
    ~CAppGOStartPositionType() override;

    // Records the marker ("playerstart": "startorder" 1 and "carname" "default_racer" are added
    // to the node's text when missing) in startorder, equal ones in creation order; no object.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    // Hides the node; always true.
    virtual bool OnNode(SgAVObject* pkNode);

    int GetStartPositionCount() const { return m_kRecords.GetCount(); }
    // The caller keeps the index below the count.
    const CAppStartRecord& GetStartPosition(int iIndex) const { return m_kRecords[iIndex]; }

private:
    CVeskArray<CAppStartRecord> m_kRecords;
};

class CAppGOStartPositionCopType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "Cop";

    CAppGOStartPositionCopType();
    ~CAppGOStartPositionCopType() override;

    // Records the post with the kind "Cop"/"Type" names (read only, default "State"); a name the
    // "Cop Type" list lacks gives the default kind. No object.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    // Hides the node; always true.
    virtual bool OnNode(SgAVObject* pkNode);

    int GetCopStartCount() const { return m_kRecords.GetCount(); }
    const CAppCopStartRecord& GetCopStart(int iIndex) const { return m_kRecords[iIndex]; }

private:
    CVeskArray<CAppCopStartRecord> m_kRecords;
};
