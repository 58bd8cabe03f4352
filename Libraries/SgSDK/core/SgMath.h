#pragma once
// The maths module's constants and start-up work: pi, the fast square-root table behind
// SgPoint3::UnitizeVectors, and the point-transform routines chosen once by a processor probe.
#include <cstdint>

class SgPoint3;
class SgMatrix3;
class SgTransform;

// The float nearest to 4 atan(1): the value an extended-precision start-up computation rounds to.
inline constexpr float SgPi = static_cast<float>(3.14159265358979323846264338327950288L);
inline constexpr float SgHalfPi = SgPi * 0.5f;
inline constexpr float SgTwoPi = SgPi * 2.0f;

// -1, 0 or 1 by the sign of v; the sorted arrays fold comparison results with it.
inline int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// 256 mantissas: entry i is the square root of 1 + i/128, entry 128 + i that of 2 + i/64.
extern uint32_t SgFastSqrtTable[256];
// Fills SgFastSqrtTable when it is not filled yet and returns it.
const uint32_t* SgGetFastSqrtTable();

// out[i] = s * (R * in[i]) + T for the transform (R, T, s). Input and output may be the same
// array.
using SgTransformPointsRoutine = void (*)(unsigned short usCount, const SgPoint3* pkIn,
                                          SgPoint3* pkOut, const SgTransform& kTransform);
// out[i] = M * in[i]. Input and output may be the same array.
using SgTransformVectorsRoutine = void (*)(unsigned short usCount, const SgPoint3* pkIn,
                                           SgPoint3* pkOut, const SgMatrix3& kMatrix);

// The installed pair; the plain pair until SgSelectTransformRoutines has run.
extern SgTransformPointsRoutine SgTransformPoints;
extern SgTransformVectorsRoutine SgTransformVectors;

// The two pairs the probe chooses between. Both follow the same order of operations, so the
// choice never changes a result.
void SgTransformPointsPlain(unsigned short usCount, const SgPoint3* pkIn, SgPoint3* pkOut,
                            const SgTransform& kTransform);
void SgTransformVectorsPlain(unsigned short usCount, const SgPoint3* pkIn, SgPoint3* pkOut,
                             const SgMatrix3& kMatrix);
void SgTransformPointsUnrolled(unsigned short usCount, const SgPoint3* pkIn, SgPoint3* pkOut,
                               const SgTransform& kTransform);
void SgTransformVectorsUnrolled(unsigned short usCount, const SgPoint3* pkIn, SgPoint3* pkOut,
                                const SgMatrix3& kMatrix);

// True when the processor identification instruction can be executed.
bool SgDetectProcessor();
// Installs the unrolled pair when the probe succeeds, else the plain pair. The probe runs once;
// later calls reuse its recorded answer.
void SgSelectTransformRoutines();
// Number of times the probe has really run (tests only).
unsigned int SgGetProcessorProbeCount();

// Fills the table and selects the transform routines; repeated calls are harmless.
void SgMathStartup();
// Forgets the probe's answer and reinstalls the plain pair (tests only).
void SgMathResetForTests();
