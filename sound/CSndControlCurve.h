#pragma once
// A piecewise-linear curve through integer control points, in file order: x is a percentage of a
// gear's engine-speed range, y a volume or pitch change in percent.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"

struct CSndControlPoint {
    int32_t x;
    int32_t y;
};

class CSndControlCurve : public CVeskObjectNoCopy {
public:
    // False when no room could be had (the curve is then unchanged).
    bool AddPoint(int32_t iX, int32_t iY) { return m_kPoints.Add(CSndControlPoint{iX, iY}) != nullptr; }
    void Clear() { m_kPoints.Clear(true); }
    int GetPointCount() const { return m_kPoints.GetCount(); }
    const CSndControlPoint& GetPoint(int iIndex) const { return m_kPoints[iIndex]; }

    // The value at x: along the segment x falls in, and beyond both ends along the end segments;
    // truncated toward zero. Fewer than two points give 0.
    int GetValue(int iX) const;

private:
    CVeskArray<CSndControlPoint> m_kPoints;
};
