#pragma once
// One layer's curves in one gear: volume and pitch while the car accelerates ("Up") and otherwise
// ("Down").
#include "Libraries/vesksupport2/CVeskObject.h"
#include "sound/CSndControlCurve.h"

class CSndEngineGearSettings : public CVeskObjectNoCopy {
public:
    // The curves in the order the engine-sound file lists them, with the names it gives them.
    enum Curve { VOLUME_UP, VOLUME_DOWN, PITCH_UP, PITCH_DOWN, CURVE_COUNT };
    static const char* GetCurveName(int iCurve);

    CSndControlCurve& GetCurve(int iCurve) { return m_akCurves[iCurve]; }
    const CSndControlCurve& GetCurve(int iCurve) const { return m_akCurves[iCurve]; }
    const CSndControlCurve& GetVolumeCurve(bool bUp) const { return m_akCurves[bUp ? VOLUME_UP : VOLUME_DOWN]; }
    const CSndControlCurve& GetPitchCurve(bool bUp) const { return m_akCurves[bUp ? PITCH_UP : PITCH_DOWN]; }

private:
    CSndControlCurve m_akCurves[CURVE_COUNT];
};
