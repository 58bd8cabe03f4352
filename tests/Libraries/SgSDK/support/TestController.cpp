/*
 * Implements a test time controller that the stream loader creates through its RTTI name, and that
 * logs each scaled time it applies in m_kApplied.
 */
#include "tests/Libraries/SgSDK/support/TestController.h"

#include "Libraries/SgSDK/core/SgStream.h"

SG_IMPLEMENT_RTTI(TestController, SgTimeController);

void TestController::RegisterLoader() { SgStream::RegisterLoader(ms_RTTI.GetName(), &CreateObject); }

SgObject* TestController::CreateClone() {
    TestController* pkClone = new TestController;
    CopyMembers(pkClone);
    return pkClone;
}

// Skips when there is no target, when inactive, or when the time repeats the last one. When scaled
// time is computed, an unchanged result adds nothing; otherwise the current scaled time is
// appended.
void TestController::Update(float fTime) {
    if (!GetTarget() || !GetActive() || fTime == GetLastTime()) return;
    if (GetComputeScaledTime()) {
        const float fScaled = ComputeScaledTime(fTime);
        if (fScaled == GetScaledTime()) return;
        SetScaledTime(fScaled);
    }
    m_kApplied.push_back(GetScaledTime());
}
