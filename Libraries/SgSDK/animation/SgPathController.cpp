#include "Libraries/SgSDK/animation/SgPathController.h"

SG_IMPLEMENT_RTTI(SgPathController, SgTimeController);

SgObject* SgPathController::CreateClone() {
    auto* pkClone = new SgPathController;
    CopyMembers(pkClone);
    return pkClone;
}

void SgPathController::Update(float fTime) {
    if (!GetTarget() || !GetActive() || fTime == GetLastTime()) return;
    if (GetComputeScaledTime()) SetScaledTime(ComputeScaledTime(fTime));
}
