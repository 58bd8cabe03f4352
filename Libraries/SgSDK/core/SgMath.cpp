/*
 * Builds the fast square-root table when it is first asked for, and installs one of two equivalent
 * point-transform pairs behind the global routine pointers. All start-up state lives in one
 * function-local SgMathState. As a result the table is filled at most once, and the processor
 * probe runs once until SgMathResetForTests clears its answer. SgMathStartup runs both steps; code
 * that calls SgTransformPoints before it gets the plain pair.
 */
#include "Libraries/SgSDK/core/SgMath.h"

#include <cmath>
#include <cstring>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgTransform.h"

// Only SgGetFastSqrtTable writes this array, and its entries stay zero until that call, so read it
// only after calling it.
uint32_t SgFastSqrtTable[256];

SgTransformPointsRoutine SgTransformPoints = SgTransformPointsPlain;
SgTransformVectorsRoutine SgTransformVectors = SgTransformVectorsPlain;

namespace {

// Everything the maths module changes after start-up.
struct SgMathState {
    bool bTableFilled = false;
    bool bProbed = false;
    bool bProcessorFound = false;
    unsigned int uiProbeCount = 0;
};

// The state is a function-local static, so it exists from its first use, whichever translation
// unit calls in first during start-up.
SgMathState& State() {
    static SgMathState s_kState;
    return s_kState;
}

// Reinterprets the bits as a float, takes its root and keeps only the 23 mantissa bits of the
// result; memcpy copies the bits without breaking aliasing rules.
uint32_t SqrtMantissa(uint32_t uiBits) {
    float fValue;
    std::memcpy(&fValue, &uiBits, sizeof(fValue));
    const float fRoot = std::sqrt(fValue);
    uint32_t uiRoot;
    std::memcpy(&uiRoot, &fRoot, sizeof(uiRoot));
    return uiRoot & 0x7FFFFFu;
}

}  // namespace

const uint32_t* SgGetFastSqrtTable() {
    SgMathState& s = State();
    if (!s.bTableFilled) {
        for (uint32_t i = 0; i < 128; ++i) {
            // Each pattern is the float that the header names for entry i, held as its top 16 bits
            // with the low 16 bits zero; only the mantissa of its root is stored.
            SgFastSqrtTable[i] = SqrtMantissa((0x3F80u | i) << 16);
            SgFastSqrtTable[128 + i] = SqrtMantissa((0x4000u | i) << 16);
        }
        s.bTableFilled = true;
    }
    return SgFastSqrtTable;
}

// Both pairs compute every component as (row j of R . v) * s + T[j], in that order, so that a
// vertex lands on the same bits whichever pair the probe installed.

void SgTransformPointsPlain(unsigned short usCount, const SgPoint3* pkIn, SgPoint3* pkOut,
                            const SgTransform& kTransform) {
    const float(&m)[3][3] = kTransform.m_Rotate.m_aafEntry;
    const float afT[3] = {kTransform.m_Translate.x, kTransform.m_Translate.y, kTransform.m_Translate.z};
    const float s = kTransform.m_fScale;
    // The count is 16 bits wide, so one call handles at most 65535 points; a count of zero writes
    // nothing.
    for (unsigned int i = 0; i < usCount; ++i) {
        // The point is copied before any output is written, which is what lets pkIn and pkOut be
        // the same array.
        const SgPoint3 p = pkIn[i];
        float afOut[3];
        for (int j = 0; j < 3; ++j) afOut[j] = (m[j][0] * p.x + m[j][1] * p.y + m[j][2] * p.z) * s + afT[j];
        pkOut[i] = SgPoint3(afOut[0], afOut[1], afOut[2]);
    }
}

void SgTransformVectorsPlain(unsigned short usCount, const SgPoint3* pkIn, SgPoint3* pkOut,
                             const SgMatrix3& kMatrix) {
    const float(&m)[3][3] = kMatrix.m_aafEntry;
    for (unsigned int i = 0; i < usCount; ++i) {
        const SgPoint3 p = pkIn[i];
        float afOut[3];
        for (int j = 0; j < 3; ++j) afOut[j] = m[j][0] * p.x + m[j][1] * p.y + m[j][2] * p.z;
        pkOut[i] = SgPoint3(afOut[0], afOut[1], afOut[2]);
    }
}

void SgTransformPointsUnrolled(unsigned short usCount, const SgPoint3* pkIn, SgPoint3* pkOut,
                               const SgTransform& kTransform) {
    const float(&m)[3][3] = kTransform.m_Rotate.m_aafEntry;
    const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
    const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
    const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2];
    const float tx = kTransform.m_Translate.x;
    const float ty = kTransform.m_Translate.y;
    const float tz = kTransform.m_Translate.z;
    const float s = kTransform.m_fScale;
    for (unsigned int i = 0; i < usCount; ++i) {
        // All three inputs are read before the first store, so in-place calls work here too.
        const float x = pkIn[i].x;
        const float y = pkIn[i].y;
        const float z = pkIn[i].z;
        pkOut[i].x = (m00 * x + m01 * y + m02 * z) * s + tx;
        pkOut[i].y = (m10 * x + m11 * y + m12 * z) * s + ty;
        pkOut[i].z = (m20 * x + m21 * y + m22 * z) * s + tz;
    }
}

void SgTransformVectorsUnrolled(unsigned short usCount, const SgPoint3* pkIn, SgPoint3* pkOut,
                                const SgMatrix3& kMatrix) {
    const float(&m)[3][3] = kMatrix.m_aafEntry;
    const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
    const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
    const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2];
    for (unsigned int i = 0; i < usCount; ++i) {
        const float x = pkIn[i].x;
        const float y = pkIn[i].y;
        const float z = pkIn[i].z;
        pkOut[i].x = m00 * x + m01 * y + m02 * z;
        pkOut[i].y = m10 * x + m11 * y + m12 * z;
        pkOut[i].z = m20 * x + m21 * y + m22 * z;
    }
}

bool SgDetectProcessor() {
#if defined(__x86_64__)
    // The identification instruction is part of every 64-bit x86 processor, so executing it
    // cannot fault there.
    return true;
#else
    // Any other build reports no processor, so the plain pair stays installed.
    return false;
#endif
}

void SgSelectTransformRoutines() {
    SgMathState& s = State();
    // Only the first call after start-up or a reset probes and counts; later calls just reinstall
    // the pair that bProcessorFound picks.
    if (!s.bProbed) {
        s.bProcessorFound = SgDetectProcessor();
        s.bProbed = true;
        ++s.uiProbeCount;
    }
    if (s.bProcessorFound) {
        SgTransformPoints = SgTransformPointsUnrolled;
        SgTransformVectors = SgTransformVectorsUnrolled;
    } else {
        SgTransformPoints = SgTransformPointsPlain;
        SgTransformVectors = SgTransformVectorsPlain;
    }
}

unsigned int SgGetProcessorProbeCount() { return State().uiProbeCount; }

void SgMathStartup() {
    SgGetFastSqrtTable();
    SgSelectTransformRoutines();
}

// bTableFilled stays set, so the table is not refilled after a reset.
void SgMathResetForTests() {
    SgMathState& s = State();
    s.bProbed = false;
    s.bProcessorFound = false;
    s.uiProbeCount = 0;
    SgTransformPoints = SgTransformPointsPlain;
    SgTransformVectors = SgTransformVectorsPlain;
}
