/*
 * Moves a physical body between a start pose and an end pose with a motion controller of the
 * physics kit. CreateObject clears the physics type, builds the body and reads [SPOStartEnd] into
 * the offsets, mode, reset time, respawn flag and motion settings. It then calls SetUpMotion,
 * which records both poses, adds the controller and a constraint, and sends the body to its start.
 * HandleEvent only sets the wanted end. Update moves the body whenever the wanted end differs from
 * the current one, and after a plain event sends it back to the start once the reset time has
 * passed.
 */
#include "game/props/CVeskGameObjectSPOStartEnd.h"

#include <cstring>
#include <memory>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniSectionSet.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/GameObjectCast.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "platform/physkit/PkBody.h"

namespace {

// Converts degrees to radians, so 90 degrees gives about 1.5708.
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

CVeskGameObjectSPOStartEnd::CVeskGameObjectSPOStartEnd(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObjectWithPhysics(kName, pkType) {}

CVeskGameObjectSPOStartEnd::~CVeskGameObjectSPOStartEnd() = default;

void CVeskGameObjectSPOStartEnd::SetUpMotion() {
    CPhysicalObject* pkObject = GetPhysics().GetPhysicalObject();
    PkBody* pkBody = pkObject ? pkObject->GetKitObject() : nullptr;
    if (!pkBody) return;
    m_kStart = pkBody->GetPose();
    // Only translate mode uses this position; rotate mode turns the body about the start position
    // instead.
    m_kEnd.position = m_kStart.position + GameToPhysicsUnits(SgPoint3(m_afOffset[0], m_afOffset[1], m_afOffset[2]));
    // The three axis turns are combined into one rotation that left-multiplies the start rotation;
    // an offset of (0,0,90) in rotate mode gives a quarter turn about Z.
    const PkMat3 kTurn = PkMat3::FromAxisAngle(PkVec3(0, 0, 1), m_afOffset[2] * kRadiansPerDegree) *
                         PkMat3::FromAxisAngle(PkVec3(1, 0, 0), m_afOffset[0] * kRadiansPerDegree) *
                         PkMat3::FromAxisAngle(PkVec3(0, 1, 0), m_afOffset[1] * kRadiansPerDegree);
    m_kEnd.rotation = kTurn * m_kStart.rotation;
    // The body takes ownership of the controller built from m_kMotion, so the motion settings must
    // be filled in before this call; m_pkController only points at the controller.
    m_pkController = static_cast<PkMotionController*>(pkBody->AddActuator(std::make_unique<PkMotionController>(m_kMotion)));
    // m_iCurrentEnd starts as END_END, so this first move also brings it in line with the wanted
    // END_START, and Update will not repeat it.
    MoveTo(END_START);
    CPhysicalConstraintTemplate kConstraint;
    for (int i = 0; i < 3; ++i) {
        // Rotate mode locks every translation axis and frees rotation, while translate mode does
        // the reverse.
        kConstraint.translation[i].mode = m_iMode == MODE_ROTATE ? PkAxisMode::Fixed : PkAxisMode::Free;
        kConstraint.rotation[i].mode = m_iMode == MODE_ROTATE ? PkAxisMode::Free : PkAxisMode::Fixed;
    }
    pkObject->AddConstraint(&kConstraint);
}

void CVeskGameObjectSPOStartEnd::MoveTo(int iEnd) {
    // A missing controller means SetUpMotion found no body, so nothing moves.
    if (!m_pkController) return;
    PkBody* pkBody = GetPhysics().GetPhysicalObject()->GetKitObject();
    const PkPose& kTarget = iEnd == END_START ? m_kStart : m_kEnd;
    // With respawn on, going to the start beams the body there at once instead of leaving the
    // controller to drive it back.
    if (iEnd == END_START && m_bRespawn) pkBody->Beam(m_kStart);
    if (m_iMode == MODE_ROTATE) {
        m_pkController->SetTargetOrientation(*pkBody, kTarget.rotation, m_kStart.position);
    } else {
        m_pkController->SetTargetPosition(*pkBody, kTarget.position);
    }
    // The end is recorded when the move is commanded, not when the body arrives.
    m_iCurrentEnd = iEnd;
    if (CVeskGameLevelVizMgr* pkVizMgr = GetVizMgr()) pkVizMgr->UpdateDynamicObject(this);
}

void CVeskGameObjectSPOStartEnd::HandleEvent(intptr_t, const VeskString& kEvent) {
    if (std::strcmp(kEvent.GetText(), "MOVETOSTART") == 0) {
        m_iWantedEnd = END_START;
        m_bAutomaticReturn = false;
    } else if (std::strcmp(kEvent.GetText(), "MOVETOEND") == 0) {
        m_iWantedEnd = END_END;
        m_bAutomaticReturn = false;
    } else {
        // Each further plain event refreshes the event time, so repeated triggers keep the body at
        // its end for longer.
        m_iWantedEnd = END_END;
        m_fLastEventTime = GetLevel() ? GetLevel()->GetLastUpdateTime() : 0.0f;
        m_bAutomaticReturn = true;
    }
}

void CVeskGameObjectSPOStartEnd::Update(const CVeskGameFrameInfo& kInfo) {
    // For example, with a reset time of 5 and an event at 12, the return is wanted from any frame
    // time above 17. A reset time of 0 turns the return off.
    if (m_bAutomaticReturn && m_iCurrentEnd == END_END && m_fResetTime > 0.0f &&
        kInfo.m_fTime - m_fLastEventTime > m_fResetTime) {
        m_iWantedEnd = END_START;
    }
    if (m_iWantedEnd != m_iCurrentEnd) MoveTo(m_iWantedEnd);
    CVeskGameObjectWithPhysics::Update(kInfo);
}

CVeskGameObjectSPOStartEndType::CVeskGameObjectSPOStartEndType() : CVeskGameObjectWithPhysicsType("SPOStartEnd") {}

CVeskGameObjectSPOStartEndType::~CVeskGameObjectSPOStartEndType() = default;

CVeskGameObject* CVeskGameObjectSPOStartEndType::NewInstance(const VeskString& kName) {
    return new CVeskGameObjectSPOStartEnd(kName, this);
}

CVeskGameObject* CVeskGameObjectSPOStartEndType::CreateObject(CVeskGameObjectDescription kDescription) {
    CVeskIniFile* pkIni = kDescription.m_pkIni;
    if (!pkIni) return nullptr;
    // Neither fixed nor frozen: the controller must be able to move it at once.
    VeskIniSectionSetString(pkIni->GetOrAddSection("Physics"), "type", "");
    // The [Physics] type is cleared above, before this creation, so the body is built with the
    // cleared type.
    auto* pkMover = CastOrDelete<CVeskGameObjectSPOStartEnd>(CVeskGameObjectWithPhysicsType::CreateObject(kDescription));
    if (!pkMover) return nullptr;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection("SPOStartEnd");
    const char* apcOffsets[3] = {"xval", "yval", "zval"};
    for (int i = 0; i < 3; ++i) pkMover->m_afOffset[i] = pkSection->GetStringOrAdd(apcOffsets[i], "0.0").ToFloat();
    const VeskString kMode = pkSection->GetStringOrAdd("type", "translate");
    // Any value other than "rotate" gives translate mode.
    pkMover->m_iMode = kMode == "rotate" ? CVeskGameObjectSPOStartEnd::MODE_ROTATE : CVeskGameObjectSPOStartEnd::MODE_TRANSLATE;
    pkMover->m_fResetTime = pkSection->GetStringOrAdd("resettime", "0.0").ToFloat();
    pkMover->m_bRespawn = pkSection->GetStringOrAdd("respawn", "0").ToInt() != 0;
    pkMover->m_kMotion.force = pkSection->GetStringOrAdd("force", "0.5").ToFloat();
    pkMover->m_kMotion.damping = pkSection->GetStringOrAdd("damp", "1.5").ToFloat();
    pkMover->m_kMotion.torque = pkSection->GetStringOrAdd("torque", "0.0").ToFloat();
    pkMover->m_kMotion.angularDamping = pkSection->GetStringOrAdd("angulardamp", "1.5").ToFloat();
    // This comes last because it copies the motion settings and reads the mode and offsets set
    // above.
    pkMover->SetUpMotion();
    pkMover->SetVizMode(CVeskGameObject::VIZ_DYNAMIC);
    return pkMover;
}
