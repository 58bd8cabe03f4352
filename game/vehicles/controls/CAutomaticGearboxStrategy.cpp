/*
 * Each frame this limits the throttle near the top speed of the gear's direction. In a forward
 * gear it also shifts on the engine's revolutions, and a countdown spaces the shifts. Neutral or a
 * missing vehicle changes nothing. The chosen gear is written back at the end.
 */
#include "game/vehicles/controls/CAutomaticGearboxStrategy.h"

#include <algorithm>
#include <cmath>

#include "game/objects/CVeskGameFrameInfo.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/vehicles/controls/CVehicleControlTarget.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"

void CAutomaticGearboxStrategy::Update(const CVeskGameFrameInfo& kInfo) {
    const CVehicleControlTarget* pkVehicle = m_pkOwner->GetVehicle();
    if (!pkVehicle) return;
    int iGear = m_pkOwner->GetGear();
    if (iGear == 1) return;
    // Only full throttle counts here: anything less is cut to nothing by the limiter.
    const float fT = std::trunc(m_pkOwner->GetThrottle());
    const float fSpeed = pkVehicle->GetSpeed();
    if (iGear == 0) {
        const float fR = KmhToPhysicsSpeed(pkVehicle->GetMaxReverseSpeedKmh());
        // The reverse limit is negative. At full throttle, 1.5 short of it gives 1 × 1.5 / 3 =
        // 0.5. At or past the limit it gives 0.
        if (fSpeed < fR + kSpeedMargin) m_pkOwner->SetThrottle(std::max(0.0f, fT * (fSpeed - fR) / kSpeedMargin));
    } else if (iGear >= 2) {
        const float fM = KmhToPhysicsSpeed(pkVehicle->GetMaxSpeedKmh());
        if (fSpeed > fM - kSpeedMargin) m_pkOwner->SetThrottle(std::max(0.0f, fT * (fM - fSpeed) / kSpeedMargin));
        const float fRpm = pkVehicle->GetEngineRpm();
        if (fRpm > pkVehicle->GetMaxRpm() - kRpmMargin) {
            // In top gear at the revolution limit the throttle is cut instead of shifting.
            if (iGear >= pkVehicle->GetGearCount() - 1) {
                m_pkOwner->SetThrottle(0.0f);
            } else if (!m_kShiftCountdown.Update(kInfo.m_fTime)) {
                ++iGear;
                m_kShiftCountdown.Reset(kShiftTime);
            }
        } else if (fRpm < pkVehicle->GetMinRpm()) {
            // A down-shift never goes below gear 2, the first forward gear.
            if (!m_kShiftCountdown.Update(kInfo.m_fTime) && iGear > 2) {
                --iGear;
                m_kShiftCountdown.Reset(kShiftTime);
            }
        }
    }
    m_pkOwner->SetGear(iGear);
}
