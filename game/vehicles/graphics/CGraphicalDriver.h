#pragma once
// The driver figure in a car: the body skeleton looks forward while driving and turns round to
// look backward while reversing, and the steering wheel turns with the steering. Both are taken
// out of the car model on the first update and drawn on their own, posed from three clips of the
// skeleton's animation ([GlobalAnimatedDriver] of the application INI).
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVehicle;
class SgCamera;

class CGraphicalDriver : public CVeskRC {
public:
    enum State : int { STATE_FORWARD = 0, STATE_BACKWARD = 1, STATE_TURNING = 2 };
    enum ClipIndex : int { CLIP_LOOK_FORWARD = 0, CLIP_LOOK_BACKWARD = 1, CLIP_TURN_BACKWARD = 2, CLIP_COUNT = 3 };
    struct CClip {
        // Seconds.
        float m_fStart = 0.0f;
        float m_fEnd = 0.0f;
        // Clip seconds per second.
        float m_fSpeed = 0.0f;
    };
    // A pose is applied again only after the time moved this far.
    static constexpr float REPOSE_STEP = 0.02f;

    // Reads the clips.
    CGraphicalDriver(SgNode* pkRoot, const char* pcBodyBone, const char* pcSteerBone);
    ~CGraphicalDriver() override;

    // Takes the body and the steering wheel out of the car model, each under a holder node of
    // its own; once.
    void Bind();
    // The state machine: forward, turning, backward, from the car's speed, pedals and steering.
    void Update(float fFrameTime, CVehicle* pkVehicle);
    // Places the holders where the model had the parts and draws them through the camera.
    void Render(float fFrameTime, CVehicle* pkVehicle, SgCamera* pkCamera, bool bFull);

    const VeskString& GetBodyBone() const { return m_kBodyBone; }
    const VeskString& GetSteerBone() const { return m_kSteerBone; }
    const CClip& GetClip(int iIndex) const { return m_kClips[static_cast<size_t>(iIndex)]; }
    int GetState() const { return m_iState; }
    float GetTime() const { return m_fTime; }
    float GetAppliedTime() const { return m_fAppliedTime; }
    bool IsBound() const { return m_bBound; }
    SgNode* GetBody() const { return m_spBody; }
    SgNode* GetBodyHolder() const { return m_spBodyHolder; }
    SgNode* GetSteer() const { return m_spSteer; }
    SgNode* GetSteerHolder() const { return m_spSteerHolder; }
    SgAVObject* GetDriverObject() const { return m_spDriverObject; }

private:
    void ReadClips();
    // The clip time of a held pose: full left shows the clip's last frame, full right its first.
    float PoseTime(int iClip, float fSteering) const;
    void ApplyPose();

    SgPointer<SgNode> m_spRoot;
    std::vector<CClip> m_kClips;
    int m_iState = STATE_FORWARD;
    // Where a turn is heading: forward or backward.
    int m_iTurnTarget = STATE_FORWARD;
    float m_fTime = 0.0f;
    SgPointer<SgNode> m_spBody;
    SgPointer<SgNode> m_spBodyParent;
    SgTransform m_kBodyTransform;
    SgPointer<SgNode> m_spBodyHolder;
    // -1 before the first pose.
    float m_fAppliedTime = -1.0f;
    bool m_bApplied = false;
    SgPointer<SgNode> m_spSteer;
    SgPointer<SgNode> m_spSteerParent;
    SgTransform m_kSteerTransform;
    SgPointer<SgNode> m_spSteerHolder;
    SgPointer<SgAVObject> m_spDriverObject;
    bool m_bBound = false;
    VeskString m_kBodyBone;
    VeskString m_kSteerBone;
};
