/*
 * Reads a key list as an integer list and keeps a parallel array of bound records, one slot per
 * Id, which binding fills by index.
 */
#include "game/database/CFixedPropFKList.h"

#include "Libraries/vesksupport2/VeskLog.h"
#include "game/database/CFixedDatabaseState.h"

CFixedPropFKList::~CFixedPropFKList() = default;

const VeskString& CFixedPropFKList::GetTypeName() const { return CFixedDatabaseState::Get().m_kFKListTypeName; }

void CFixedPropFKList::Read(CVeskIniSection& kSection, MissingKey eMissing) {
    CFixedPropIntList::Read(kSection, eMissing);
    // Reading again drops the old links, so links from an earlier read never outlive the Ids they
    // matched.
    m_kRecords.Clear(true);
    // Skipped for an empty list; for three Ids, three null slots are inserted at index 0, ready
    // for SetRecordAt.
    if (GetCount() > 0 && !m_kRecords.InsertAt(0, GetCount(), static_cast<CFixedRecord*>(nullptr)))
        VeskLowLevelAbort("out of memory for the links of a key list", __FILE__, __LINE__);
}

void CFixedPropFKList::SetRecordAt(CFixedRecord* pkRecord, int iIndex) {
    // An index outside the list is ignored rather than growing the link array.
    if (iIndex >= 0 && iIndex < m_kRecords.GetCount()) m_kRecords[iIndex] = pkRecord;
}

CFixedRecord* CFixedPropFKList::GetRecordAt(int iIndex) const {
    return iIndex >= 0 && iIndex < m_kRecords.GetCount() ? m_kRecords[iIndex] : nullptr;
}

void CFixedPropFKListType::Create(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName) const {
    out = new CFixedPropFKList(kName);
}
