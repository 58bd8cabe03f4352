/*
 * Out-of-line vector operations: exact and table-based normalisation, a scaled array sum and the
 * three-float stream form.
 */
#include "Libraries/SgSDK/core/SgPoint3.h"

#include <cstdint>
#include <cstring>

#include "Libraries/SgSDK/core/SgMath.h"
#include "Libraries/SgSDK/core/SgStream.h"

float SgPoint3::Unitize() {
    const float fLength = Length();
    // Example: (3, 4, 0) has length 5, becomes (0.6, 0.8, 0), and 5 is returned.
    if (fLength > 1e-6f) {
        x /= fLength;
        y /= fLength;
        z /= fLength;
        return fLength;
    }
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
    return 0.0f;
}

SgPoint3 SgPoint3::UnitCross(const SgPoint3& p) const {
    SgPoint3 kCross = Cross(p);
    kCross.Unitize();
    return kCross;
}

void SgPoint3::UnitizeVectors(SgPoint3* pkPoints, unsigned int uiCount, unsigned int uiStride) {
    const uint32_t* puiTable = SgGetFastSqrtTable();
    unsigned char* pucPoint = reinterpret_cast<unsigned char*>(pkPoints);
    // The stride lets the loop step over vectors embedded in larger vertex records.
    for (unsigned int i = 0; i < uiCount; ++i, pucPoint += uiStride) {
        SgPoint3* pkPoint = reinterpret_cast<SgPoint3*>(pucPoint);
        const float fSqr = pkPoint->x * pkPoint->x + pkPoint->y * pkPoint->y + pkPoint->z * pkPoint->z;
        uint32_t uiBits;
        std::memcpy(&uiBits, &fSqr, sizeof(uiBits));

        float fFactor = 0.0f;
        if (uiBits != 0) {
            // The squared length is never negative, so bits 23 and up hold just the biased
            // exponent (bias 127).
            const int32_t iExponent = static_cast<int32_t>(uiBits >> 23) - 127;
            // An odd biased exponent means an even unbiased one: the mantissa's square root comes
            // from the [1, 2) half, otherwise from the [2, 4) half.
            const uint32_t uiIndex = ((~(uiBits >> 23) & 1u) << 7) | ((uiBits >> 16) & 0x7Fu);
            // The root's exponent is half the square's, rounded down, then rebiased; the table
            // entry gives the root's mantissa bits.
            const uint32_t uiRootBits =
                puiTable[uiIndex] | (static_cast<uint32_t>((iExponent >> 1) + 127) << 23);
            float fRoot;
            std::memcpy(&fRoot, &uiRootBits, sizeof(fRoot));
            // One division per vector; the components are then multiplied by the reciprocal.
            fFactor = 1.0f / fRoot;
        }
        pkPoint->x *= fFactor;
        pkPoint->y *= fFactor;
        pkPoint->z *= fFactor;
    }
}

void SgPoint3::AddScaledArray(SgPoint3* pkDst, float s, const SgPoint3* pkSrc, unsigned int uiCount) {
    for (unsigned int i = 0; i < uiCount; ++i) {
        pkDst[i].x += s * pkSrc[i].x;
        pkDst[i].y += s * pkSrc[i].y;
        pkDst[i].z += s * pkSrc[i].z;
    }
}

void SgPoint3::LoadBinary(SgStream& kStream) {
    // Read and written in x, y, z order.
    x = kStream.ReadF32();
    y = kStream.ReadF32();
    z = kStream.ReadF32();
}

void SgPoint3::SaveBinary(SgStream& kStream) const {
    kStream.WriteF32(x);
    kStream.WriteF32(y);
    kStream.WriteF32(z);
}
