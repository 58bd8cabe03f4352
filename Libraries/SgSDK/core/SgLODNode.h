#pragma once
// A switch node that shows the child whose distance range holds the camera's distance from the
// level-of-detail centre. Range i belongs to child slot i; ranges are given in model space and
// compared as squares in world space, scaled by the camera's level-of-detail factor. Where ranges
// overlap the higher slot wins; where none holds the distance nothing is drawn.
#include "Libraries/SgSDK/core/SgSwitchNode.h"

class SgLODNode : public SgSwitchNode {
    SG_DECLARE_RTTI
public:
    struct Range {
        float m_fNear = 0.0f;
        float m_fFar = 0.0f;
        float m_fWorldNearSqr = 0.0f;
        float m_fWorldFarSqr = 0.0f;
    };

    // One range {0, 0}, index 0.
    SgLODNode();
    ~SgLODNode() override;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the switch record, then "m_kCenter", the range count and each range's near and far.
    void LoadBinary(SgStream& kStream) override;
    // The node record moves the children down over empty slots; the ranges move with them, and
    // the ranges of empty slots are dropped.
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // The scene-object update, then the world centre and the squared world ranges.
    void UpdateWorldData() override;
    // The switch passes; while nothing is shown the node's own world data (and its bound, moved
    // along) still follow the parent, so that the next draw measures from where the node is.
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override;
    void UpdateSelectedDownwardPass(float fTime) override;
    void UpdateRigidDownwardPass(float fTime) override;
    // Chooses the child for the camera's distance, then draws it as the switch does.
    void OnVisible(SgCamera* pkCamera) override;
    bool TestCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) override;
    int FindCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) override;

    const SgPoint3& GetCenter() const { return m_kCenter; }
    void SetCenter(const SgPoint3& kCenter) { m_kCenter = kCenter; }
    const SgPoint3& GetWorldCenter() const { return m_kWorldCenter; }

    unsigned int GetRangeCount() const { return m_uiRangeCount; }
    // Keeps the first ranges; new ones are {0, 0}. False, and nothing changed, when the storage
    // cannot be had.
    bool SetRangeCount(unsigned int uiCount);
    // Ignored at or beyond the count.
    void SetRange(unsigned int uiIndex, float fNear, float fFar);
    // The range of a slot below the count.
    const Range& GetRange(unsigned int uiIndex) const { return m_pkRanges[uiIndex]; }

private:
    // The slot whose world range holds the squared distance, from the last slot down; -1 when
    // none does.
    int ChooseIndex(float fDistanceSqr) const;
    void ReplaceRanges(Range* pkRanges, unsigned int uiCount);
    void CompactRanges();
    void FollowWhileHidden();

    SgPoint3 m_kCenter;
    SgPoint3 m_kWorldCenter;
    Range* m_pkRanges = nullptr;
    unsigned int m_uiRangeCount = 0;
};
