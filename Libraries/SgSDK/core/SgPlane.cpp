/*
 * Derives a plane's unit normal and constant from three points.
 */
#include "Libraries/SgSDK/core/SgPlane.h"

SgPlane::SgPlane(const SgPoint3& kP0, const SgPoint3& kP1, const SgPoint3& kP2) {
    m_kNormal = (kP1 - kP0).Cross(kP2 - kP1);
    m_fConstant = m_kNormal.Unitize() > 0.0f ? m_kNormal.Dot(kP0) : 0.0f;
}
