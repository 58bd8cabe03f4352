#include "game/database/CFixedTable.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"

CFixedTable::CFixedTable(const VeskString& kName) : m_kName(kName) {}

CFixedTable::~CFixedTable() = default;

void CFixedTable::Load(CVeskIniFile& kFile) {
    const char* pcName = m_kName.GetText();
    CVeskIniSection* pkTableSection = kFile.GetOrAddSection(pcName);
    const VeskString kCountKey = VeskString::Format("%sCount", pcName);
    const VeskString* pkCountEntry = pkTableSection->GetOrAddStringEntry(kCountKey.GetText(), "0");
    int32_t iCount = CFixedPropInt::ParseValue(VeskIniEntryValue(*pkCountEntry).GetText());
    if (iCount > kMaxRecords) {
        VeskErrorLog(VeskString::Format("Fixed database: '%s', table %s: %s=%d is above %d; %d records read",
                                        kFile.GetPath().GetText(), pcName, kCountKey.GetText(), iCount, kMaxRecords,
                                        kMaxRecords)
                         .GetText());
        iCount = kMaxRecords;
    }
    if (iCount <= 0 || m_spRecordType.IsNull()) return;
    for (int32_t i = 0; i < iCount; ++i) {
        const CVeskRCPtr<CFixedRecord> spRecord = m_spRecordType->CreateRecord();
        if (spRecord.IsNull()) return;
        const VeskString kSection = VeskString::Format("%s%d", pcName, i);
        spRecord->Read(*kFile.GetOrAddSection(kSection.GetText()));
        if (!m_kRecords.Add(spRecord)) VeskLowLevelAbort("out of memory for a table's records", __FILE__, __LINE__);
    }
}

void CFixedTable::GetRecordAt(CVeskRCPtr<CFixedRecord>& out, int iIndex) const {
    out = iIndex >= 0 && iIndex < m_kRecords.GetCount() ? m_kRecords[iIndex].Get() : nullptr;
}

int CFixedTable::FindIndexById(int32_t iId) const {
    for (int i = 0; i < m_kRecords.GetCount(); ++i)
        if (m_kRecords[i]->GetId() == iId) return i;
    return 0;
}

void CFixedTable::GetRecordById(CVeskRCPtr<CFixedRecord>& out, int32_t iId) const { GetRecordAt(out, FindIndexById(iId)); }
