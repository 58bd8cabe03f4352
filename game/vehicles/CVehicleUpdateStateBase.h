#pragma once
// The detail level of a car seen through a camera, and the named part groups of its model that
// are hidden below their level. The engine culls a car once per camera; the first culling of a
// camera in a frame chooses the level from the camera distance, and every culling runs the
// per-camera work of the derived state. The race cars' state and the cheap traffic cars' state
// derive from it.
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVehicleBase;
class SgAVObject;
class SgCamera;
struct CVeskGameFrameInfo;
struct CVeskGameObjectDescription;

class CVehicleUpdateStateBase : public CVeskRC {
public:
    // Detail levels.
    static constexpr int LEVEL_MIN = 1;
    static constexpr int LEVEL_LOW = 2;
    static constexpr int LEVEL_MEDIUM = 3;
    static constexpr int LEVEL_HIGH = 4;
    static constexpr int LEVEL_MAX = 5;

    // The nodes of one named part group, shown from a minimum level on.
    class CNodeCulling : public CVeskRC {
    public:
        CNodeCulling(const char* pcName, int iMinLevel) : m_iMinLevel(iMinLevel), m_kName(pcName) {}
        ~CNodeCulling() override;

        std::vector<SgPointer<SgNode>> m_kNodes;
        int m_iMinLevel;
        VeskString m_kName;
    };

    // The first state ever made reads the settings.
    CVehicleUpdateStateBase(CVehicleBase* pkOwner, const CVeskGameObjectDescription& kContext);
    ~CVehicleUpdateStateBase() override;

    // ---- Virtual operations
    // Every culling of the car against a camera, after the level choice.
    virtual void UpdatePerCamera(SgAVObject* pkObject, SgCamera* pkCamera);
    // Once a frame, after the frame's times are stored.
    virtual void UpdatePerFrame(const CVeskGameFrameInfo& kInfo);
    // The level became current.
    virtual void OnLevelChanged(int iLevel);
    // From the squared camera distance less the squared bound radius, scaled by the camera's
    // zoom while that lies in (0.05, 5); the maximum level without a camera or a node.
    virtual int ChooseDetailLevel(SgCamera* pkCamera);

    // A part group (the cheap traffic cars add theirs).
    void AddNodeCulling(const char* pcName, int iMinLevel);
    // The detail step of one culling: nothing before the first frame; the level chosen once per
    // camera and frame; then the per-camera update.
    void OnVisible(SgAVObject* pkObject, SgCamera* pkCamera);
    // The frame's game time and step, then the per-frame update.
    void SetFrameTimes(const CVeskGameFrameInfo& kInfo);
    // Hides every group node below its group's level and shows the others; the groups are
    // gathered from the root's subtree on first use.
    void ApplyNodeCulling(int iLevel, SgNode* pkRoot);

    int GetDetailLevel() const { return m_iDetailLevel; }
    float GetGameTime() const { return m_fGameTime; }
    float GetFrameTime() const { return m_fFrameTime; }
    CVehicleBase* GetOwner() const { return m_pkOwner; }
    int GetNodeCullingCount() const { return m_kGroups.GetCount(); }
    CNodeCulling* GetNodeCulling(int iIndex) const { return m_kGroups[iIndex].Get(); }
    int GetChoiceCount() const { return m_iChoices; }
    // The game time a camera last saw the car; -1 until one has.
    float GetVisibilityTime() const { return m_fChoiceTime; }

protected:
    // The car model the groups are found in: the graphical part's root, else the car's node.
    SgNode* GetCullingRoot() const;

    CVeskArray<CVeskRCPtr<CNodeCulling>> m_kGroups;
    int m_iAppliedLevel = 0;
    bool m_bGroupsCollected = false;
    SgPointer<SgNode> m_spCollectedRoot;
    int m_iDetailLevel = 0;
    // -1 until the first frame.
    float m_fGameTime = -1.0f;
    float m_fFrameTime = 0.0f;
    float m_fChoiceTime = -1.0f;
    // Only compared, never followed.
    SgCamera* m_pkChoiceCamera = nullptr;
    CVehicleBase* m_pkOwner;
    int m_iChoices = 0;

private:
    void CollectGroups(SgNode* pkNode);
};
