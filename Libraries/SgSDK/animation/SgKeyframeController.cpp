#include "Libraries/SgSDK/animation/SgKeyframeController.h"

SG_IMPLEMENT_RTTI(SgKeyframeController, SgTimeController);

SgObject* SgKeyframeController::CreateClone() {
    auto* pkClone = new SgKeyframeController;
    CopyMembers(pkClone);
    return pkClone;
}

void SgKeyframeController::Update(float fTime) {
    if (!GetTarget() || !GetActive() || fTime == GetLastTime()) return;
    if (GetComputeScaledTime()) SetScaledTime(ComputeScaledTime(fTime));
}
