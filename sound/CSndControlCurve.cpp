#include "sound/CSndControlCurve.h"

#include <climits>
#include <cmath>

namespace {

// The segment's value at x. Differences are taken in 64 bits so that no point of a data file can
// overflow them, and the result is kept inside int; a segment of no width (two points at one x)
// gives the y of its point at the end being extended instead of a division by zero.
int SegmentValue(const CSndControlPoint& rkFrom, const CSndControlPoint& rkTo, int iX, const CSndControlPoint& rkFlat) {
    const int64_t lWidth = int64_t(rkTo.x) - rkFrom.x;
    if (lWidth == 0) return rkFlat.y;
    const float fStep = static_cast<float>(int64_t(iX) - rkFrom.x) / static_cast<float>(lWidth);
    const double dValue = static_cast<double>(rkFrom.y) + static_cast<double>(fStep * static_cast<float>(int64_t(rkTo.y) - rkFrom.y));
    const double dTruncated = std::trunc(dValue);
    if (dTruncated >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (dTruncated <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(dTruncated);
}

}  // namespace

int CSndControlCurve::GetValue(int iX) const {
    const int iCount = m_kPoints.GetCount();
    if (iCount < 2) return 0;
    for (int k = 1; k < iCount; ++k) {
        if (iX < m_kPoints[k].x) return SegmentValue(m_kPoints[k - 1], m_kPoints[k], iX, m_kPoints[k - 1]);
    }
    return SegmentValue(m_kPoints[iCount - 2], m_kPoints[iCount - 1], iX, m_kPoints[iCount - 1]);
}
