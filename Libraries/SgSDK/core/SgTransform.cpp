/*
 * Composition and inversion of rotate-translate-scale transforms.
 */
#include "Libraries/SgSDK/core/SgTransform.h"

SgTransform SgTransform::operator*(const SgTransform& b) const {
    SgTransform kResult;
    kResult.m_Rotate = m_Rotate * b.m_Rotate;
    kResult.m_Translate = m_Rotate * (m_fScale * b.m_Translate) + m_Translate;
    kResult.m_fScale = m_fScale * b.m_fScale;
    return kResult;
}

// All parts are computed into locals before kDest is written, which is what lets kDest be this.
void SgTransform::Invert(SgTransform& kDest) const {
    const float fInvScale = 1.0f / m_fScale;
    const SgMatrix3 kRotate = m_Rotate.Transpose();
    const SgPoint3 kTranslate = fInvScale * (kRotate * -m_Translate);
    kDest.m_Rotate = kRotate;
    kDest.m_Translate = kTranslate;
    kDest.m_fScale = fInvScale;
}
