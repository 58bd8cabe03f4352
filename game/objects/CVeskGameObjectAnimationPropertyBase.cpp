/*
 * Plays back shared animation data for one object. Reset takes time, direction and activity from
 * the data and picks the starting keys through Advance(0). Advance moves the time, WrapTime folds
 * it back into 0..duration by the cycle type, and PickKeys turns that time into a current key, a
 * next key and a blend factor. IsFinished reads the same time and direction.
 * LoopKeyframeControllers is a separate helper over a scene subtree.
 */
#include "game/objects/CVeskGameObjectAnimationPropertyBase.h"

#include <cstring>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskRandom.h"

namespace {

// Application time, looping, active: what a looping scenery animation needs.
constexpr unsigned short kKeepFlagsMask = 0xFFF8;
constexpr unsigned short kLoopingFlags = SgTimeController::ACTIVE_MASK;
// A randomized start lands on one of this many steps of the duration.
constexpr int kStartTimeSteps = 10000;
constexpr float kStartTimeStep = 0.0001f;

}  // namespace

CVeskGameObjectAnimationPropertyBase::CVeskGameObjectAnimationPropertyBase(
    CVeskGameObjectAnimationPropertyDataBase* pkData)
    : m_spData(pkData) {}

CVeskGameObjectAnimationPropertyBase::~CVeskGameObjectAnimationPropertyBase() = default;

// Only the playback state is copied; this property keeps its own data pointer.
void CVeskGameObjectAnimationPropertyBase::CopyState(const CVeskGameObjectAnimationPropertyBase& kOther) {
    m_sCurrentKey = kOther.m_sCurrentKey;
    m_sNextKey = kOther.m_sNextKey;
    m_fBlend = kOther.m_fBlend;
    m_fTime = kOther.m_fTime;
    m_bForward = kOther.m_bForward;
    m_bActive = kOther.m_bActive;
}

void CVeskGameObjectAnimationPropertyBase::Reset() {
    const CVeskGameObjectAnimationPropertyDataBase* pkData = m_spData.Get();
    // Without data nothing changes, so the keys keep their earlier values (-1 and -1 on a new
    // property).
    if (!pkData) return;
    m_bActive = pkData->m_bActive;
    m_bForward = pkData->m_bForward;
    m_fTime = pkData->m_fStartTime;
    if (pkData->m_bRandomizeStartTime) {
        // A private generator: the data's seed always gives the same start, and the shared
        // sequence that coronas and movers draw from is left alone.
        CVeskRandom kRandom(static_cast<uint32_t>(pkData->m_iRandomSeed));
        // The offset is (draw mod 10000) x duration x 0.0001: a draw giving 2500 with duration 4
        // adds 1.0, so a start time of 3.5 becomes 4.5 and the loop below brings it to 0.5.
        m_fTime += static_cast<float>(kRandom.Next() % kStartTimeSteps) * pkData->m_fDuration * kStartTimeStep;
        // With a duration of 0 the subtraction would never bring the time down, so the loop runs
        // only for a positive duration.
        if (pkData->m_fDuration > 0.0f) {
            while (m_fTime > pkData->m_fDuration) m_fTime -= pkData->m_fDuration;
        }
    }
    // A zero step leaves an in-range time as it is and only picks the keys; for an inactive
    // property or keyless data nothing is picked.
    Advance(0.0f);
}

void CVeskGameObjectAnimationPropertyBase::Load(CVeskIniSection* pkSection, const SgObject* pkNode) {
    // Reset runs even without data; it then returns at once.
    if (m_spData.Get()) m_spData->Load(pkSection, pkNode);
    Reset();
}

// With duration 5, a time of 6 gives 1 when looping, 4 and a backward turn for ping-pong, and 5
// for once; a time of -1 gives 4, 1 with a forward turn, or 0.
float CVeskGameObjectAnimationPropertyBase::WrapTime(float fTime) {
    const float fDuration = m_spData->m_fDuration;
    const int32_t iCycle = m_spData->m_iCycleType;
    if (fTime > fDuration) {
        float fOver = fTime - fDuration;
        // An overshoot longer than a whole cycle is dropped, so the time lands exactly on a cycle
        // boundary.
        if (fOver > fDuration) fOver = 0.0f;
        if (iCycle == CVeskGameObjectAnimationPropertyDataBase::CYCLE_PING_PONG) {
            m_bForward = false;
            return fDuration - fOver;
        }
        if (iCycle == CVeskGameObjectAnimationPropertyDataBase::CYCLE_ONCE) return fDuration;
        return fOver;
    }
    if (fTime < 0.0f) {
        float fUnder = -fTime;
        if (fUnder > fDuration) fUnder = 0.0f;
        if (iCycle == CVeskGameObjectAnimationPropertyDataBase::CYCLE_PING_PONG) {
            m_bForward = true;
            return fUnder;
        }
        if (iCycle == CVeskGameObjectAnimationPropertyDataBase::CYCLE_ONCE) return 0.0f;
        return fDuration - fUnder;
    }
    return fTime;
}

// Advance only calls this with a positive duration and at least one key, so neither division can
// be by zero.
void CVeskGameObjectAnimationPropertyBase::PickKeys(float fTime) {
    const float fDuration = m_spData->m_fDuration;
    const int iKeys = m_spData->GetKeyCount();
    if (!m_spData->m_bInterpolate) {
        int iKey = 0;
        if (iKeys != 1) {
            // Without interpolation the duration is cut into one slice per key: 4 keys over 4
            // seconds at time 2.5 gives key 2, and time 4 gives 4, clamped to key 3.
            iKey = static_cast<int>(fTime / fDuration * static_cast<float>(iKeys));
            if (iKey > iKeys - 1) iKey = iKeys - 1;
        }
        m_sCurrentKey = static_cast<int16_t>(iKey);
        m_sNextKey = -1;
        m_fBlend = 0.0f;
        return;
    }
    if (iKeys == 1) {
        m_sCurrentKey = 0;
        m_sNextKey = -1;
        m_fBlend = 0.0f;
        return;
    }
    const int iSegments = iKeys - 1;
    const float fSegment = fDuration / static_cast<float>(iSegments);
    // With 5 keys over 4 seconds each segment lasts 1; time 2.5 gives key 2, next key 3 and blend
    // 0.5.
    const int iKey = static_cast<int>(static_cast<float>(iSegments) * fTime / fDuration);
    // At time equal to the duration iKey already equals the segment count, so both keys are the
    // last one and the blend is 0.
    const int iNext = iKey + 1 < iSegments ? iKey + 1 : iSegments;
    if (m_bForward) {
        m_sCurrentKey = static_cast<int16_t>(iKey);
        m_sNextKey = static_cast<int16_t>(iNext);
        m_fBlend = (fTime - fSegment * static_cast<float>(iKey)) / fSegment;
    } else {
        m_sCurrentKey = static_cast<int16_t>(iNext);
        m_sNextKey = static_cast<int16_t>(iKey);
        // Backwards the pair is swapped and the blend counts from the later key: time 2.5 gives
        // key 3, next key 2 and blend (3 - 2.5) / 1 = 0.5.
        m_fBlend = (fSegment * static_cast<float>(iKey + 1) - fTime) / fSegment;
    }
}

void CVeskGameObjectAnimationPropertyBase::Advance(float fStep) {
    if (!m_bActive || !m_spData.Get() || m_spData->GetKeyCount() <= 0 || !(m_spData->m_fDuration > 0.0f)) return;
    m_fTime = WrapTime(m_bForward ? m_fTime + fStep : m_fTime - fStep);
    PickKeys(m_fTime);
}

bool CVeskGameObjectAnimationPropertyBase::IsFinished() const {
    const CVeskGameObjectAnimationPropertyDataBase* pkData = m_spData.Get();
    if (!pkData || !(pkData->m_fDuration > 0.0f) || pkData->GetKeyCount() <= 0) return true;
    if (pkData->m_iCycleType != CVeskGameObjectAnimationPropertyDataBase::CYCLE_ONCE) return false;
    // Only a play-once property can finish, when it is within END_EPSILON of the end it runs
    // toward.
    return m_bForward ? m_fTime >= pkData->m_fDuration - END_EPSILON : m_fTime < END_EPSILON;
}

int LoopKeyframeControllers(SgAVObject* pkRoot) {
    auto* pkNode = SgDynamicCast<SgNode>(pkRoot);
    if (!pkNode) return 0;
    int iCount = 0;
    const char* pcName = pkNode->GetName();
    // A node without a name, or one named "Scene Root", keeps its controllers as they are, but its
    // children are still searched.
    if (pcName && std::strcmp(pcName, "Scene Root") != 0) {
        if (SgTimeController* pkController = pkNode->GetControllerByType(&SgKeyframeController::ms_RTTI)) {
            // Bits outside kKeepFlagsMask are cleared and kLoopingFlags set; every other bit of
            // the controller's flags stays.
            pkController->SetFlags(static_cast<unsigned short>((pkController->GetFlags() & kKeepFlagsMask) | kLoopingFlags));
            ++iCount;
        }
    }
    // Children that are not nodes add 0 through the cast check at the top.
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) iCount += LoopKeyframeControllers(pkNode->GetAt(i));
    return iCount;
}
