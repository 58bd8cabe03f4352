/*
 * Poses a driver figure and a steering wheel from clips of the model's animation. The constructor
 * reads three clips from the application INI as frame numbers and turns them into seconds. Update
 * binds the parts on its first call, then runs a forward / turning / backward state machine that
 * picks a clip time. ApplyPose runs the animation at that time only when the time has moved by
 * more than REPOSE_STEP. Render does nothing until Update has bound the parts; after that it
 * places the detached parts where the model had them and culls them against the camera.
 */
#include "game/vehicles/graphics/CGraphicalDriver.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/vehicles/CVehicle.h"

namespace {

// Clip frame numbers are counted at 30 per second, so frame 30 is 1.0 s.
constexpr float kClipFrameRate = 30.0f;

struct ClipDefault {
    const char* m_pcKey;
    int m_iStart;
    int m_iEnd;
    float m_fDuration;
};

// Forward is frames 0–30 (0 to 1 s), backward 31–60, and the turn 61–75; each plays in 0.5 s.
constexpr ClipDefault kClipDefaults[CGraphicalDriver::CLIP_COUNT] = {
    {"LOOK_FORWARD", 0, 30, 0.5f},
    {"LOOK_BACKWARD", 31, 60, 0.5f},
    {"TURN_BACKWARD", 61, 75, 0.5f},
};

// The first node of the name at or below the node.
SgNode* FindNode(SgNode* pkNode, const char* pcName) {
    // Searches depth first, testing a node before its children, and returns the first match in
    // child order.
    if (!pkNode || !pcName) return nullptr;
    if (pkNode->GetName() && std::strcmp(pkNode->GetName(), pcName) == 0) return pkNode;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        if (SgNode* pkFound = FindNode(SgDynamicCast<SgNode>(pkNode->GetAt(i)), pcName)) return pkFound;
    return nullptr;
}

void ClearAppCulled(SgAVObject* pkObject) {
    if (!pkObject) return;
    // The flag is cleared on the object and, through recursion, on every descendant.
    pkObject->SetAppCulled(false);
    if (auto* pkNode = SgDynamicCast<SgNode>(pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) ClearAppCulled(pkNode->GetAt(i));
}

// The holder stands where the part's former parent is in the world, so the part is drawn where
// the model had it.
void PlaceHolder(SgNode* pkHolder, const SgNode* pkParent) {
    if (!pkHolder) return;
    // Without a parent the holder keeps its own transform but is still updated.
    if (pkParent) {
        pkHolder->SetRotate(pkParent->GetWorldRotate());
        pkHolder->SetTranslate(pkParent->GetWorldTranslate());
        pkHolder->SetScale(pkParent->GetWorldScale());
    }
    pkHolder->Update(SgAVObject::NO_CONTROLLER_TIME, false);
}

}  // namespace

CGraphicalDriver::CGraphicalDriver(SgNode* pkRoot, const char* pcBodyBone, const char* pcSteerBone)
    : m_spRoot(pkRoot), m_kBodyBone(pcBodyBone), m_kSteerBone(pcSteerBone) {
    // Only the clips are read here; the parts are not taken until the first Update.
    ReadClips();
}

CGraphicalDriver::~CGraphicalDriver() {
    m_spDriverObject = nullptr;
    m_spBodyHolder = nullptr;
    m_spSteerHolder = nullptr;
    m_spBody = nullptr;
    m_spSteer = nullptr;
    m_spBodyParent = nullptr;
    m_spSteerParent = nullptr;
    m_spRoot = nullptr;
    m_kClips.clear();
}

void CGraphicalDriver::ReadClips() {
    CVeskIniFile* pkIni = CVeskGameObjectsState::GetApplicationIni();
    CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection("GlobalAnimatedDriver") : nullptr;
    for (const ClipDefault& kDefault : kClipDefaults) {
        int iStart = kDefault.m_iStart;
        int iEnd = kDefault.m_iEnd;
        float fDuration = kDefault.m_fDuration;
        if (pkSection) {
            // A missing key is written back with its default as text, for example "0, 30,
            // 0.500000".
            const VeskString kText = pkSection->GetStringOrAdd(
                kDefault.m_pcKey,
                VeskString::Format("%d, %d, %f", kDefault.m_iStart, kDefault.m_iEnd, static_cast<double>(kDefault.m_fDuration)));
            int iReadStart = 0;
            int iReadEnd = 0;
            float fReadDuration = 0.0f;
            // The spaces in the format accept both "0,30,0.5" and "0 , 30 , 0.5"; with fewer than
            // three fields the defaults stay.
            if (std::sscanf(kText.GetText(), "%d , %d , %f", &iReadStart, &iReadEnd, &fReadDuration) == 3) {
                iStart = iReadStart;
                iEnd = iReadEnd;
                fDuration = fReadDuration;
            }
        }
        CClip kClip;
        kClip.m_fStart = static_cast<float>(iStart) / kClipFrameRate;
        kClip.m_fEnd = static_cast<float>(iEnd) / kClipFrameRate;
        // A clip of no duration turns at once.
        kClip.m_fSpeed = fDuration > 0.0f ? static_cast<float>(iEnd - iStart) / (fDuration * kClipFrameRate) : 1e6f;
        m_kClips.push_back(kClip);
    }
}

void CGraphicalDriver::Bind() {
    if (m_bBound) return;
    // Set before the search, so a bone that is missing is not searched for again on later frames.
    m_bBound = true;
    // Takes the part out of its parent and puts it under a new holder. The parent is kept so
    // Render can place the holder, and the local transform is kept so each pose can restore it. A
    // missing bone leaves all four references unset.
    const auto Take = [this](const VeskString& kName, SgPointer<SgNode>& rspPart, SgPointer<SgNode>& rspParent, SgTransform& rkSaved,
                             SgPointer<SgNode>& rspHolder) {
        SgNode* pkPart = FindNode(m_spRoot, kName.GetText());
        if (!pkPart) return;
        rspPart = pkPart;
        rspParent = pkPart->GetParent();
        rkSaved = pkPart->GetLocalTransform();
        if (rspParent) rspParent->DetachChild(pkPart);
        rspHolder = new SgNode;
        rspHolder->AttachChild(pkPart);
    };
    Take(m_kBodyBone, m_spBody, m_spBodyParent, m_kBodyTransform, m_spBodyHolder);
    Take(m_kSteerBone, m_spSteer, m_spSteerParent, m_kSteerTransform, m_spSteerHolder);
    // The driver object is looked up by name inside the body part.
    if (m_spBody) m_spDriverObject = m_spBody->GetObjectByName("driver");
}

float CGraphicalDriver::PoseTime(int iClip, float fSteering) const {
    const CClip& kClip = m_kClips[static_cast<size_t>(iClip)];
    // A steering of 0 gives a weight of 0.5, so the forward clip (0 to 1 s) is held at 0.5 s.
    const float w = (1.0f - fSteering) * 0.5f;
    return kClip.m_fStart + w * (kClip.m_fEnd - kClip.m_fStart);
}

void CGraphicalDriver::Update(float fFrameTime, CVehicle* pkVehicle) {
    if (!pkVehicle) return;
    Bind();
    const CVehicleRawInputs& kInputs = pkVehicle->GetRawInputs();
    // In reverse the player's gear assist has swapped the pedals; the figure follows the pedals.
    const bool bReverse = pkVehicle->GetCurrentGear() == 0;
    const float fBrake = bReverse ? kInputs.m_fThrottle : kInputs.m_fBrake;
    const float fThrottle = bReverse ? kInputs.m_fBrake : kInputs.m_fThrottle;
    const float fSpeed = pkVehicle->GetSpeed();
    const float fSteering = kInputs.m_fSteering;

    // -1 marks a turn in progress with no new target yet; a state that is held keeps itself as the
    // target.
    int iTarget = m_iState == STATE_TURNING ? -1 : m_iState;
    // To head backward the car must be moving backward faster than 0.25 with the brake pedal down
    // and no throttle; to head forward the speed must be 0 or more with the brake not below 0. Any
    // other case keeps the target.
    if (fSpeed < -0.25f && fBrake > 0.0f && !(fThrottle > 0.0f)) {
        iTarget = STATE_BACKWARD;
    } else if (fSpeed >= 0.0f && !(fBrake < 0.0f)) {
        iTarget = STATE_FORWARD;
    }
    // While turning with no new target, the turn goes on toward where it was heading.
    if (iTarget == -1) iTarget = m_iTurnTarget;

    const CClip& kTurn = m_kClips[CLIP_TURN_BACKWARD];
    if (iTarget == m_iState) {
        // While a state is held, the pose follows the steering on every frame.
        m_fTime = PoseTime(m_iState == STATE_BACKWARD ? CLIP_LOOK_BACKWARD : CLIP_LOOK_FORWARD, fSteering);
    } else if (m_iState == STATE_FORWARD) {
        m_iState = STATE_TURNING;
        // A turn from forward starts at the start of the turn clip and runs toward its end; a turn
        // from backward starts at the end and runs back.
        m_fTime = kTurn.m_fStart;
    } else if (m_iState == STATE_BACKWARD) {
        m_iState = STATE_TURNING;
        m_fTime = kTurn.m_fEnd;
    } else {
        // At a speed of 0.933 and a frame of 0.02 s the time moves about 0.019 s per frame. On the
        // frame a turn begins, the time is only set, not advanced.
        m_fTime += fFrameTime * kTurn.m_fSpeed * (iTarget == STATE_BACKWARD ? 1.0f : -1.0f);
        // Running past either end of the turn settles into that end's state, posed from the
        // steering.
        if (m_fTime > kTurn.m_fEnd) {
            m_iState = STATE_BACKWARD;
            m_fTime = PoseTime(CLIP_LOOK_BACKWARD, fSteering);
        } else if (m_fTime < kTurn.m_fStart) {
            m_iState = STATE_FORWARD;
            m_fTime = PoseTime(CLIP_LOOK_FORWARD, fSteering);
        }
    }
    // Kept so that a turn given no new target goes on in the same direction.
    m_iTurnTarget = iTarget;
    // On the 1 s forward clip the steering must change by more than 0.04 to move the time past the
    // 0.02 step.
    if (!m_bApplied || std::fabs(m_fTime - m_fAppliedTime) > REPOSE_STEP) ApplyPose();
}

void CGraphicalDriver::ApplyPose() {
    m_bApplied = true;
    m_fAppliedTime = m_fTime;
    if (m_spBody) {
        // Each pose starts again from the local transform saved at bind time before the downward
        // update runs at the clip time.
        m_spBody->SetLocalTransform(m_kBodyTransform);
        m_spBody->UpdateDownwardPass(m_fTime, true);
    }
    if (m_spSteer) {
        m_spSteer->SetLocalTransform(m_kSteerTransform);
        m_spSteer->UpdateDownwardPass(m_fTime, true);
    }
}

void CGraphicalDriver::Render(float, CVehicle*, SgCamera* pkCamera, bool) {
    // Before the first Update there are no holders to place.
    if (!m_bBound) return;
    ClearAppCulled(m_spBody);
    PlaceHolder(m_spBodyHolder, m_spBodyParent);
    PlaceHolder(m_spSteerHolder, m_spSteerParent);
    // The holders are placed even without a camera; only the culling needs one.
    if (!pkCamera) return;
    if (m_spBodyHolder) m_spBodyHolder->Cull(pkCamera);
    if (m_spSteerHolder) m_spSteerHolder->Cull(pkCamera);
}
