/*
 * Implements the helpers the key tests share. TestKeys owns one key channel and frees it with
 * SgDeleteKeys. TestFillKeys and TestFillEuler create arrays and fill them with predictable
 * values. TestKeyRecord wraps a channel as a stream object so it can be written to and read from a
 * scene file. Ownership moves through Release and Take, so after a move only the receiver holds
 * the array.
 */
#include "tests/Libraries/SgSDK/animation/SgKeyTestSupport.h"

#include "Libraries/SgSDK/animation/SgColorKey.h"
#include "Libraries/SgSDK/animation/SgEulerRotKey.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyChannel.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"
#include "Libraries/SgSDK/core/SgStream.h"

SG_IMPLEMENT_RTTI(TestKeyRecord, SgObject);

// SgDeleteKeys is given the content and type along with the count, so that it uses the channel's
// own kind to delete the keys.
TestKeys::~TestKeys() { SgDeleteKeys(m_uiContent, m_uiType, m_pkKeys, m_uiCount); }

// Hands the array to the caller and forgets it, so the destructor then frees nothing.
SgAnimKey* TestKeys::Release() {
    SgAnimKey* pkKeys = m_pkKeys;
    m_pkKeys = nullptr;
    m_uiCount = 0;
    return pkKeys;
}

namespace {

// uiKind is a kind index. By the layout of the expected table in the table test, 1 to 3 are float
// linear, Bezier and TCB, 6 to 8 are the same for position, 11 to 13 for rotation, and 16 is
// linear colour. Each field gets v plus its own offset, so no two fields of a key hold the same
// value. Other kinds, the Euler one included, are left as they were created.
void FillOne(unsigned int uiKind, SgAnimKey* pkKey, float v) {
    switch (uiKind) {
        case 1:
            static_cast<SgLinFloatKey*>(pkKey)->m_fValue = v;
            break;
        case 2: {
            SgBezFloatKey* pk = static_cast<SgBezFloatKey*>(pkKey);
            pk->m_fValue = v;
            pk->m_fInTan = v + 0.25f;
            pk->m_fOutTan = v + 0.5f;
            break;
        }
        case 3: {
            SgTCBFloatKey* pk = static_cast<SgTCBFloatKey*>(pkKey);
            pk->m_fValue = v;
            pk->m_fTension = v + 0.125f;
            pk->m_fContinuity = v + 0.25f;
            pk->m_fBias = v + 0.375f;
            break;
        }
        case 6:
            static_cast<SgLinPosKey*>(pkKey)->m_kPoint = SgPoint3(v, v + 1.0f, v + 2.0f);
            break;
        case 7: {
            SgBezPosKey* pk = static_cast<SgBezPosKey*>(pkKey);
            pk->m_kPoint = SgPoint3(v, v + 1.0f, v + 2.0f);
            pk->m_kInTan = SgPoint3(v + 3.0f, v + 4.0f, v + 5.0f);
            pk->m_kOutTan = SgPoint3(v + 6.0f, v + 7.0f, v + 8.0f);
            break;
        }
        case 8: {
            SgTCBPosKey* pk = static_cast<SgTCBPosKey*>(pkKey);
            pk->m_kPoint = SgPoint3(v, v + 1.0f, v + 2.0f);
            pk->m_fTension = v + 0.125f;
            pk->m_fContinuity = v + 0.25f;
            pk->m_fBias = v + 0.375f;
            break;
        }
        case 11:
        case 12:
        case 13: {
            // Unit quaternions all on one hemisphere, so that the shortest-arc pass keeps them.
            SgQuaternion kQ;
            kQ.FromAngleAxis(0.1f * v, SgPoint3(0.0f, 0.0f, 1.0f));
            static_cast<SgRotKey*>(pkKey)->m_kQuat = kQ;
            // For TCB rotation, the quaternion shared through SgRotKey is set first, and then the
            // TCB parameters.
            if (uiKind == 13) {
                SgTCBRotKey* pk = static_cast<SgTCBRotKey*>(pkKey);
                pk->m_fTension = v + 0.125f;
                pk->m_fContinuity = v + 0.25f;
                pk->m_fBias = v + 0.375f;
            }
            break;
        }
        case 16:
            static_cast<SgLinColorKey*>(pkKey)->m_kColor = SgColorA(v, v + 0.25f, v + 0.5f, v + 0.75f);
            break;
        default:
            break;
    }
}

}  // namespace

void TestFillKeys(TestKeys& kKeys, const std::vector<float>& kTimes, float fBase) {
    const unsigned int uiCount = static_cast<unsigned int>(kTimes.size());
    kKeys.m_pkKeys = kKeys.Functions().m_pfnCreateKeyArray(uiCount);
    // A null array, from a count of 0 or a none kind, leaves the count at 0, so the loop writes
    // nothing.
    kKeys.m_uiCount = kKeys.m_pkKeys ? uiCount : 0;
    unsigned int i = 0;
    for (float fTime : kTimes) {
        if (i >= kKeys.m_uiCount) break;
        kKeys.At(i)->m_fTime = fTime;
        // Values rise by 10 per key from fBase, so with fBase 4 a lone key holds 4.
        FillOne(SgKeyKindIndex(kKeys.m_uiContent, kKeys.m_uiType), kKeys.At(i), fBase + static_cast<float>(i) * 10.0f);
        ++i;
    }
}

void TestFillEuler(TestKeys& kKeys, unsigned int uiOrder,
                   const std::vector<std::pair<unsigned int, std::vector<float>>>& kAxes) {
    kKeys.m_pkKeys = kKeys.Functions().m_pfnCreateKeyArray(1);
    kKeys.m_uiCount = 1;
    // TestFillEuler fills a single Euler record. Axes with no times keep the null pointer and zero
    // count they were created with.
    SgEulerRotKey& kEuler = TestEuler(kKeys);
    kEuler.m_uiAxisOrder = uiOrder;
    for (unsigned int uiAxis = 0; uiAxis < kAxes.size() && uiAxis < 3; ++uiAxis) {
        const std::vector<float>& kTimes = kAxes[uiAxis].second;
        if (kTimes.empty()) continue;
        const unsigned int uiType = kAxes[uiAxis].first;
        // The axis keys are float keys of the given type, created through the float table.
        const SgKeyFunctions* pkAxis = SgKeyFunctionTables::Find(SG_KEYS_FLOAT, uiType);
        SgAnimKey* pkAxisKeys = pkAxis->m_pfnCreateKeyArray(static_cast<unsigned int>(kTimes.size()));
        for (unsigned int i = 0; i < kTimes.size(); ++i) {
            SgKeyAt(pkAxisKeys, i)->m_fTime = kTimes[i];
            // FillOne receives the axis type as its kind index. The float kinds come first in the
            // layout, so linear, Bezier and TCB reach cases 1 to 3. Each value is 0.5 per axis
            // number plus the key index.
            FillOne(uiType, SgKeyAt(pkAxisKeys, i), 0.5f * static_cast<float>(uiAxis + 1) + static_cast<float>(i));
        }
        kEuler.m_apkKeys[uiAxis] = pkAxisKeys;
        kEuler.m_auiNumKeys[uiAxis] = static_cast<unsigned int>(kTimes.size());
        kEuler.m_auiKeyType[uiAxis] = uiType;
    }
}

SgEulerRotKey& TestEuler(const TestKeys& kKeys, unsigned int i) {
    // Indexes the records as plain SgEulerRotKey elements. This matches the block because each
    // Euler record's stride equals sizeof(SgEulerRotKey), which the array test checks.
    return static_cast<SgEulerRotKey*>(kKeys.m_pkKeys)[i];
}

bool TestKeysEqual(const TestKeys& kA, const TestKeys& kB) {
    if (kA.m_uiCount != kB.m_uiCount) return false;
    const SgKeyFunctions& kFunctions = kA.Functions();
    for (unsigned int i = 0; i < kA.m_uiCount; ++i) {
        // Both channels are compared with kA's IsKeyEqual, so they must be of the same kind.
        if (!kFunctions.m_pfnIsKeyEqual(kA.At(i), kB.At(i))) return false;
    }
    return true;
}

std::vector<float> TestKeyTimes(const SgAnimKey* pkKeys, unsigned int uiCount) {
    std::vector<float> kTimes;
    // A null array gives no times, whatever the count says.
    for (unsigned int i = 0; pkKeys && i < uiCount; ++i) kTimes.push_back(SgKeyAt(pkKeys, i)->m_fTime);
    return kTimes;
}

TestKeyRecord::~TestKeyRecord() { SgDeleteKeys(m_uiContent, m_uiType, m_pkKeys, m_uiCount); }

void TestKeyRecord::RegisterLoader() { SgStream::RegisterLoader(ms_RTTI.GetName(), &CreateObject); }

// Reads the content and count, and stops on a read fault or a zero count, leaving no keys and the
// type unchanged. Otherwise SgLoadKeyRecords sets m_uiType and reads the records. If it returns
// null for a damaged record, the count is set to 0.
void TestKeyRecord::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    m_uiContent = kStream.ReadU32();
    const unsigned int uiCount = kStream.ReadU32();
    if (kStream.HasReadFault() || uiCount == 0) return;
    m_pkKeys = SgLoadKeyRecords(kStream, m_uiContent, uiCount, m_uiType, ms_RTTI.GetName());
    m_uiCount = m_pkKeys ? uiCount : 0;
}

void TestKeyRecord::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    kStream.WriteU32(m_uiContent);
    // A null array is written as count 0, so the type word and records follow only a real array
    // with keys, which matches the early return in LoadBinary.
    kStream.WriteU32(m_pkKeys ? m_uiCount : 0);
    if (m_pkKeys && m_uiCount) SgSaveKeyRecords(kStream, m_uiContent, m_pkKeys, m_uiCount, m_uiType);
}

// Takes ownership: Release empties kKeys, so the record alone deletes the array.
void TestKeyRecord::Take(TestKeys& kKeys) {
    m_uiContent = kKeys.m_uiContent;
    m_uiType = kKeys.m_uiType;
    m_uiCount = kKeys.m_uiCount;
    m_pkKeys = kKeys.Release();
}
