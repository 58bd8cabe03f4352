/*
 * Implements the Euler rotation kind's table functions. Each record owns three float key arrays,
 * one per axis, and reaches them through the float kinds of the key function tables. Loading
 * checks the axis order and each axis type, and still reads every record when memory fails, so the
 * stream stays in step. Saving writes a lone count of 0 for any axis without a kind, an array or
 * keys. Copying is deep, equality goes axis by axis, and insertion reaches every non-empty axis.
 */
#include "Libraries/SgSDK/animation/SgEulerRotKey.h"

#include "Libraries/SgSDK/animation/SgKeyChannel.h"
#include "Libraries/SgSDK/animation/SgKeyInterpolation.h"
#include "Libraries/SgSDK/animation/SgKeyKindFunctions.h"
#include "Libraries/SgSDK/core/SgStream.h"

namespace K = SgKeyKindFunctions;

namespace {

constexpr const char* RECORD_NAME = "Euler rotation keys";

// The float kind of an axis that can hold keys: linear, Bezier or TCB.
const SgKeyFunctions* AxisKind(unsigned int uiType) {
    // None yields null, so callers treat such an axis as empty. Other types still give null when
    // their table entry was never filled.
    return uiType == SG_KEY_NONE ? nullptr : SgKeyFunctionTables::Find(SG_KEYS_FLOAT, uiType);
}

void LoadRecord(SgStream& kStream, SgEulerRotKey& kKey) {
    const unsigned int uiOrder = kStream.ReadU32();
    // On a read fault the record is left as it was. The caller's loop checks the fault and stops.
    if (kStream.HasReadFault()) return;
    // Orders 0 to 8 pass. A higher order is reported and the rest of the record is not read, so it
    // keeps its earlier order and empty axes.
    if (uiOrder >= SgEulerRotKey::AXIS_ORDER_COUNT) {
        SgReportKeyDamage(kStream, RECORD_NAME, "axis order above 8");
        return;
    }
    kKey.m_uiAxisOrder = uiOrder;
    for (unsigned int uiAxis = 0; uiAxis < SgEulerRotKey::AXIS_COUNT; ++uiAxis) {
        const unsigned int uiCount = kStream.ReadU32();
        if (kStream.HasReadFault()) return;
        // A count of 0 has no type field after it, which matches what SaveKeys writes for an empty
        // axis.
        if (uiCount == 0) continue;
        const unsigned int uiType = kStream.ReadU32();
        if (kStream.HasReadFault()) return;
        // Types 0 to 4 pass this test. None is refused on its own below because a counted axis of
        // type none has no float kind to read its records.
        if (uiType >= SG_KEY_TYPE_COUNT) {
            SgReportKeyDamage(kStream, RECORD_NAME, "axis key type above 4");
            return;
        }
        if (uiType == SG_KEY_NONE) {
            SgReportKeyDamage(kStream, RECORD_NAME, "axis keys of type none");
            return;
        }
        const SgKeyFunctions* pkAxis = AxisKind(uiType);
        if (!pkAxis) {
            SgReportKeyDamage(kStream, RECORD_NAME, "no such axis key kind");
            return;
        }
        // The axis fields are set only after the float kind returns keys, so an axis that failed
        // stays empty.
        SgAnimKey* pkAxisKeys = pkAxis->m_pfnLoadKeys(kStream, uiCount);
        // Without memory the axis stays empty; its records were passed over.
        if (!pkAxisKeys) continue;
        kKey.m_auiNumKeys[uiAxis] = uiCount;
        kKey.m_auiKeyType[uiAxis] = uiType;
        kKey.m_apkKeys[uiAxis] = pkAxisKeys;
    }
}

SgAnimKey* LoadKeys(SgStream& kStream, unsigned int uiCount) {
    // A count of zero, or one that the stream's remaining-size check refuses for records of
    // MIN_FILE_SIZE bytes, gives no array before anything is allocated.
    if (uiCount == 0 || !kStream.CheckRemaining(uiCount, SgEulerRotKey::MIN_FILE_SIZE)) return nullptr;
    SgEulerRotKey* pkKeys = SgMakeKeyArray<SgEulerRotKey>(uiCount);
    for (unsigned int i = 0; i < uiCount && !kStream.HasReadFault(); ++i) {
        if (pkKeys) {
            LoadRecord(kStream, pkKeys[i]);
        } else {
            // Read all the same, so that the stream stays in step with the file.
            SgEulerRotKey kScratch;
            // The scratch record owns whatever axes it read, so they are freed at once.
            LoadRecord(kStream, kScratch);
            kScratch.DeleteAxes();
        }
    }
    // A fault partway through leaves some records with axes. SgDeleteKeys frees those axes and the
    // records together.
    if (pkKeys && kStream.HasReadFault()) {
        SgDeleteKeys(SG_KEYS_ROT, SG_KEY_EULER, pkKeys, uiCount);
        return nullptr;
    }
    return pkKeys;
}

void SaveKeys(SgStream& kStream, const SgAnimKey* pkKeys, unsigned int uiCount) {
    const SgEulerRotKey* pkEuler = static_cast<const SgEulerRotKey*>(pkKeys);
    // A null array writes nothing, not even the axis order.
    for (unsigned int i = 0; pkEuler && i < uiCount; ++i) {
        const SgEulerRotKey& kKey = pkEuler[i];
        kStream.WriteU32(kKey.m_uiAxisOrder);
        for (unsigned int uiAxis = 0; uiAxis < SgEulerRotKey::AXIS_COUNT; ++uiAxis) {
            const SgKeyFunctions* pkAxis = AxisKind(kKey.m_auiKeyType[uiAxis]);
            // Such an axis is written as a count of 0 alone, which LoadRecord reads back as an
            // empty axis.
            if (!pkAxis || !kKey.m_apkKeys[uiAxis] || kKey.m_auiNumKeys[uiAxis] == 0) {
                kStream.WriteU32(0);
                continue;
            }
            kStream.WriteU32(kKey.m_auiNumKeys[uiAxis]);
            kStream.WriteU32(kKey.m_auiKeyType[uiAxis]);
            pkAxis->m_pfnSaveKeys(kStream, kKey.m_apkKeys[uiAxis], kKey.m_auiNumKeys[uiAxis]);
        }
    }
}

// A deep copy: the destination gets axis arrays of its own (its old ones are freed first).
void CopyKey(SgAnimKey* pkDest, const SgAnimKey* pkSource) {
    // Copying onto itself would free the source's axes before reading them, so it returns early.
    if (pkDest == pkSource) return;
    SgEulerRotKey& kDest = *static_cast<SgEulerRotKey*>(pkDest);
    const SgEulerRotKey& kSource = *static_cast<const SgEulerRotKey*>(pkSource);
    kDest.DeleteAxes();
    kDest.m_fTime = kSource.m_fTime;
    kDest.m_uiAxisOrder = kSource.m_uiAxisOrder;
    for (unsigned int uiAxis = 0; uiAxis < SgEulerRotKey::AXIS_COUNT; ++uiAxis) {
        // The lookup caches pointed into the old arrays, so every axis restarts at 0.
        kDest.m_auiLastIndex[uiAxis] = 0;
        const unsigned int uiCount = kSource.m_auiNumKeys[uiAxis];
        const SgKeyFunctions* pkAxis = AxisKind(kSource.m_auiKeyType[uiAxis]);
        if (!pkAxis || uiCount == 0 || !kSource.m_apkKeys[uiAxis]) continue;
        SgAnimKey* pkCopy = pkAxis->m_pfnCreateKeyArray(uiCount);
        // Without memory the axis stays empty, as DeleteAxes left it.
        if (!pkCopy) continue;
        for (unsigned int i = 0; i < uiCount; ++i) {
            pkAxis->m_pfnCopyKey(SgKeyAt(pkCopy, i), SgKeyAt(kSource.m_apkKeys[uiAxis], i));
        }
        kDest.m_auiNumKeys[uiAxis] = uiCount;
        kDest.m_auiKeyType[uiAxis] = kSource.m_auiKeyType[uiAxis];
        kDest.m_apkKeys[uiAxis] = pkCopy;
    }
}

bool IsKeyEqual(const SgAnimKey* pkKey0, const SgAnimKey* pkKey1) {
    const SgEulerRotKey& kA = *static_cast<const SgEulerRotKey*>(pkKey0);
    const SgEulerRotKey& kB = *static_cast<const SgEulerRotKey*>(pkKey1);
    // m_fTime is not compared. Only the order and, for each axis, the count, the type and the keys
    // decide equality.
    if (kA.m_uiAxisOrder != kB.m_uiAxisOrder) return false;
    for (unsigned int uiAxis = 0; uiAxis < SgEulerRotKey::AXIS_COUNT; ++uiAxis) {
        const unsigned int uiCount = kA.m_auiNumKeys[uiAxis];
        if (uiCount != kB.m_auiNumKeys[uiAxis] || kA.m_auiKeyType[uiAxis] != kB.m_auiKeyType[uiAxis]) return false;
        if (uiCount == 0) continue;
        const SgAnimKey* pkA = kA.m_apkKeys[uiAxis];
        const SgAnimKey* pkB = kB.m_apkKeys[uiAxis];
        // With a non-zero count, one side null and the other not means they differ, while both
        // null counts as equal.
        if (!pkA || !pkB) {
            if (pkA != pkB) return false;
            continue;
        }
        const SgKeyFunctions* pkAxis = AxisKind(kA.m_auiKeyType[uiAxis]);
        // An axis whose type has no float kind is judged on its count and type alone.
        for (unsigned int i = 0; pkAxis && i < uiCount; ++i) {
            if (!pkAxis->m_pfnIsKeyEqual(SgKeyAt(pkA, i), SgKeyAt(pkB, i))) return false;
        }
    }
    return true;
}

// An empty array becomes one record with empty axes first; the key goes into every axis that has
// keys. True when any axis took it.
bool InsertKey(float fTime, SgAnimKey*& rpkKeys, unsigned int& ruiCount) {
    // The old block is freed only after the new record exists, so a failed allocation leaves the
    // caller's array as it was. A fresh record's axes are all empty, so the loop below inserts
    // nothing and false is returned.
    if (!rpkKeys || ruiCount == 0) {
        SgEulerRotKey* pkNew = SgMakeKeyArray<SgEulerRotKey>(1);
        if (!pkNew) return false;
        SgKeyArrayBlock::Free(rpkKeys);
        rpkKeys = pkNew;
        ruiCount = 1;
    }
    bool bInserted = false;
    SgEulerRotKey* pkEuler = static_cast<SgEulerRotKey*>(rpkKeys);
    for (unsigned int i = 0; i < ruiCount; ++i) {
        SgEulerRotKey& kKey = pkEuler[i];
        for (unsigned int uiAxis = 0; uiAxis < SgEulerRotKey::AXIS_COUNT; ++uiAxis) {
            const SgKeyFunctions* pkAxis = AxisKind(kKey.m_auiKeyType[uiAxis]);
            if (!pkAxis || !pkAxis->m_pfnInsertKey || !kKey.m_apkKeys[uiAxis] || kKey.m_auiNumKeys[uiAxis] == 0)
                continue;
            // For example, with keys on X only, the result is whatever X's insert reports.
            if (pkAxis->m_pfnInsertKey(fTime, kKey.m_apkKeys[uiAxis], kKey.m_auiNumKeys[uiAxis])) bInserted = true;
        }
    }
    return bInserted;
}

}  // namespace

// Each axis is freed through its own float type, then its three fields are zeroed so the record
// reads as empty afterwards.
void SgEulerRotKey::DeleteAxes() {
    for (unsigned int uiAxis = 0; uiAxis < AXIS_COUNT; ++uiAxis) {
        SgDeleteKeys(SG_KEYS_FLOAT, m_auiKeyType[uiAxis], m_apkKeys[uiAxis], m_auiNumKeys[uiAxis]);
        m_auiNumKeys[uiAxis] = 0;
        m_auiKeyType[uiAxis] = 0;
        m_apkKeys[uiAxis] = nullptr;
    }
}

// Load, save, copy, equality and insert are this kind's own because they must reach into the axes.
// The array functions come from the generic helpers, so DeleteKeyArray frees the records only.
constinit const SgKeyFunctions SgEulerRotKey::ms_kFunctions = {
    .m_pfnLoadKeys = &LoadKeys,
    .m_pfnSaveKeys = &SaveKeys,
    .m_pfnCopyKey = &CopyKey,
    .m_pfnCreateKeyArray = &K::CreateKeyArray<SgEulerRotKey>,
    .m_pfnDeleteKeyArray = &K::DeleteKeyArray,
    .m_pfnInterpolate = &SgEulerRotKeyInterpolate,
    .m_pfnIsKeyEqual = &IsKeyEqual,
    .m_pfnFillDerivedValues = &SgEulerRotKeyFillDerivedValues,
    .m_pfnInsertKey = &InsertKey,
};
