#pragma once
// The animated parts of a car model (antennas, flaps, spinning parts): nodes whose INI text makes
// them an "AnimVehiclePart" play a clip of their own keyframe controllers, once forward, once
// backward or in a loop, as the car's time advances.
#include <memory>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CAnimatedVehiclePart {
public:
    enum Mode : int { MODE_FORWARD = 0, MODE_BACKWARD = 1, MODE_LOOP = 2, MODE_STOPPED = 3 };

    CAnimatedVehiclePart(SgNode* pkNode, float fStart, float fEnd, float fSpeed, int iMode, int iGroup, bool bWholeFrames);

    // Moves the clip time by the car's time step and poses the node at the time shown.
    void Advance(float fDelta);

    SgNode* GetNode() const { return m_spNode; }
    // The exact clip time; the node is posed at GetShownTime().
    float GetTime() const { return m_fTime; }
    float GetShownTime() const;
    float GetStart() const { return m_fStart; }
    float GetEnd() const { return m_fEnd; }
    float GetSpeed() const { return m_fSpeed; }
    int GetMode() const { return m_iMode; }
    int GetGroup() const { return m_iGroup; }
    bool IsWholeFrames() const { return m_bWholeFrames; }

private:
    SgPointer<SgNode> m_spNode;
    float m_fTime;
    float m_fEnd;
    float m_fStart;
    float m_fSpeed;
    int m_iMode;
    int m_iGroup;
    bool m_bWholeFrames;
};

class CAnimatableVehiclePartManager : public CVeskRC {
public:
    // Clip frames per second.
    static constexpr float FRAME_RATE = 30.0f;

    // SetRoot then FindParts over the root.
    explicit CAnimatableVehiclePartManager(SgNode* pkRoot);
    ~CAnimatableVehiclePartManager() override;

    void SetRoot(SgNode* pkRoot) { m_spRoot = pkRoot; }
    // Depth first: a node whose [General] "Type" is "AnimVehiclePart" becomes a part (its
    // children are not searched), read from its [AnimVehiclePart] keys.
    void FindParts(SgNode* pkNode);
    // Start and duration in frames; false when no node of the name is under the root.
    bool AddPart(const char* pcName, float fSpeed, float fStart, float fDuration, const char* pcAnimType,
                 const char* pcGroup, bool bWholeFrames);
    // Every part advances by the time since the last call (nothing on the first).
    void AdvanceTo(float fTime);

    SgNode* GetRoot() const { return m_spRoot; }
    int GetPartCount() const { return static_cast<int>(m_kParts.size()); }
    CAnimatedVehiclePart* GetPart(int iIndex) const { return m_kParts[static_cast<size_t>(iIndex)].get(); }
    int GetGroupCount() const { return static_cast<int>(m_kGroups.size()); }
    const VeskString& GetGroupName(int iIndex) const { return m_kGroups[static_cast<size_t>(iIndex)]; }
    float GetLastTime() const { return m_fLastTime; }

private:
    SgPointer<SgNode> m_spRoot;
    std::vector<std::unique_ptr<CAnimatedVehiclePart>> m_kParts;
    std::vector<VeskString> m_kGroups;
    // -1 until the first advance.
    float m_fLastTime = -1.0f;
};
