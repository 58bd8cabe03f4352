/*
 * Walks the base records from this one, returning true on meeting pkType and false at the chain's
 * end.
 */
#include "Libraries/SgSDK/core/SgRuntimeType.h"

bool SgRuntimeType::IsKindOf(const SgRuntimeType* pkType) const {
    for (const SgRuntimeType* pkRecord = this; pkRecord; pkRecord = pkRecord->m_pkBaseType) {
        if (pkRecord == pkType) return true;
    }
    return false;
}
