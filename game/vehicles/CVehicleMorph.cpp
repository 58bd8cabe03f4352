/*
 * UpdateNext counts each call and clears only the first dirty target, reporting whether one
 * existed; the time is ignored.
 */
#include "game/vehicles/CVehicleMorph.h"

CVehicleMorph::CVehicleMorph() = default;

CVehicleMorph::~CVehicleMorph() = default;

bool CVehicleMorph::UpdateNext(float) {
    ++m_iUpdates;
    for (CMorphTarget& kTarget : m_kTargets) {
        if (kTarget.m_bDirty) {
            kTarget.m_bDirty = false;
            return true;
        }
    }
    return false;
}
