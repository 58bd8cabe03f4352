/*
 * Runs each wheel's skid-mark state machine once per frame. UpdateWheels decides for every physics
 * wheel whether it skids and passes that to UpdateSkidRecord. It also mirrors the visible skidding
 * onto the graphical part and the collision handler's feedback, and counts the live marks. Each
 * record's timer counts skidding time before a mark starts and non-skidding time before it ends,
 * and is cleared whenever that state flips.
 */
#include "game/vehicles/graphics/CVehicleEffect.h"

#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CWheelInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/graphics/CVehicleTireSettings.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectSkidMark.h"

CVehicleEffect::CVehicleEffect() = default;

CVehicleEffect::~CVehicleEffect() {
    // The level owns the marks: letting go of a handle by assignment never destroys its object.
    for (CSkidRecord& kRecord : m_akRecords) kRecord.m_kMark = nullptr;
}

CVeskGameObjectSkidMark* CVehicleEffect::GetMark(int iWheel) {
    if (iWheel < 0 || iWheel >= kWheels) return nullptr;
    CSkidRecord& kRecord = m_akRecords[iWheel];
    auto* pkMark = static_cast<CVeskGameObjectSkidMark*>(kRecord.m_kMark.Get());
    // A mark that went back to the pool, or faded by itself, is no longer the wheel's.
    if (pkMark && (pkMark->IsFree() || pkMark->IsFading())) {
        kRecord.m_kMark = nullptr;
        pkMark = nullptr;
    }
    return pkMark;
}

int CVehicleEffect::UpdateWheels(const CVeskGameFrameInfo& kInfo, CVehicle* pkVehicle, int iMode,
                                 const CVehicleTireSettings& kTires) {
    CGOPhysicalVehicle* pkPhysics = pkVehicle ? pkVehicle->GetPhysicsPart() : nullptr;
    CPhysicalVehicle* pkCar = pkPhysics ? pkPhysics->GetPhysicalVehicle() : nullptr;
    CVehicleCollisionHandler* pkHandler = pkVehicle ? pkVehicle->GetCollisionHandler() : nullptr;
    // The frame's level takes precedence over the vehicle's own.
    CVeskGameLevel* pkLevel = kInfo.m_pkLevel ? kInfo.m_pkLevel : (pkVehicle ? pkVehicle->GetLevel() : nullptr);
    int iMarks = 0;
    for (int i = 0; i < kWheels; ++i) {
        CWheelInfo* pkWheel = pkCar ? pkCar->GetWheelInfo(i) : nullptr;
        if (!pkWheel) continue;
        bool bSkidding = false;
        // With wheel effects switched off, or in mode kMarksEnd, no wheel counts as skidding, so
        // existing marks run out through the end delay. Example: a skid amount of 0.4 exceeds
        // 0.37, which starts a mark in kMarksStart but only continues an existing one in
        // kMarksContinue.
        if (m_bWheelEffectsEnabled) {
            const bool bAbove = pkCar->GetSkidAmount(i) > kSkidThreshold;
            if (iMode == kMarksStart) bSkidding = bAbove;
            else if (iMode == kMarksContinue) bSkidding = bAbove && GetMark(i);
        }
        UpdateSkidRecord(i, bSkidding, pkWheel, kTires, kInfo, pkLevel);
        // pkVehicle is non-null here, since a wheel can only be found through its physics part.
        if (CVeskGameObjectGraphicalVehicle* pkGraphics = pkVehicle->GetGraphicalPart()) {
            const bool bShown = pkWheel->IsInContact() && bSkidding;
            pkGraphics->SetSkidding(i, bShown);
            if (pkHandler) pkHandler->GetGraphicsFeedback().SetSkidding(i, bShown);
        }
        // Counted after the record's update, so a mark ended this frame is not included.
        if (GetMark(i)) ++iMarks;
    }
    return iMarks;
}

void CVehicleEffect::UpdateSkidRecord(int iWheel, bool bSkidding, CWheelInfo* pkWheel, const CVehicleTireSettings& kTires,
                                      const CVeskGameFrameInfo& kInfo, CVeskGameLevel* pkLevel) {
    if (iWheel < 0 || iWheel >= kWheels || !pkWheel) return;
    CSkidRecord& kRecord = m_akRecords[iWheel];
    // The skid-mark type is looked up again only when the level changes; without a type the
    // wheel's record is left untouched.
    if (kRecord.m_pkLevel != pkLevel) {
        kRecord.m_pkLevel = pkLevel;
        kRecord.m_pkType = pkLevel ? dynamic_cast<CVeskGameObjectSkidMarkType*>(
                                         pkLevel->FindObjectType(VeskString("SkidMarkType")))
                                   : nullptr;
    }
    if (!kRecord.m_pkType) return;
    const bool bGrounded = pkWheel->IsInContact() || kRecord.m_bKeepWithoutContact;
    if (!bGrounded) bSkidding = false;

    CVeskGameObjectSkidMark* pkMark = GetMark(iWheel);
    if (pkMark && bSkidding) {
        // The skid goes on: a short pause is forgotten.
        kRecord.m_fTime = 0.0f;
        if (!pkMark->AddSegment(pkWheel, kInfo.m_fTime)) EndMark(kRecord);
    } else if (!pkMark && bSkidding) {
        // The start timer must reach 0.1 s of unbroken skidding, about six frames at 60 Hz. It is
        // cleared whether or not a mark was obtained, so a failed request waits another full
        // delay.
        kRecord.m_fTime += kInfo.m_fFrameStep;
        if (kRecord.m_fTime >= kStartDelay) {
            pkMark = kRecord.m_pkType->GetMarkForSurface(pkWheel->GetPosition(), pkLevel, kRecord.m_kSurface);
            if (pkMark) {
                kRecord.m_kMark = pkMark;
                pkMark->SetTireSize(kTires.m_fWidth, kTires.m_fRadius);
                pkMark->AddSegment(pkWheel, kInfo.m_fTime);
            }
            kRecord.m_fTime = 0.0f;
        }
    } else if (pkMark) {
        kRecord.m_fTime += kInfo.m_fFrameStep;
        // Leaving the ground ends the mark at once; otherwise it ends after 0.08 s without
        // skidding.
        if (kRecord.m_fTime >= kEndDelay || !bGrounded) EndMark(kRecord);
    } else {
        // No mark and no skid: clearing the timer means that a start delay broken by one calm
        // frame begins again.
        kRecord.m_fTime = 0.0f;
    }
}

void CVehicleEffect::EndMark(CSkidRecord& kRecord) {
    // The mark is handed the record's fade time before the handle is dropped.
    if (auto* pkMark = static_cast<CVeskGameObjectSkidMark*>(kRecord.m_kMark.Get())) pkMark->End(kRecord.m_fFadeTime);
    kRecord.m_kMark = nullptr;
    kRecord.m_fTime = 0.0f;
}
