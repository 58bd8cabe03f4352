#include "game/database/CFixedTable.h"

#include <algorithm>
#include <cstring>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniNameIndex.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"

CFixedTable::CFixedTable(const VeskString& kName) : m_kName(kName) {}

CFixedTable::~CFixedTable() = default;

void CFixedTable::Load(CVeskIniFile& kFile, MissingRecords eMissing) {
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
    if (iCount > 0 && m_spRecordType.IsValid()) {
        if (!m_kRecords.Reserve(m_kRecords.GetCount() + iCount))
            VeskLowLevelAbort("out of memory for a table's records", __FILE__, __LINE__);
        std::vector<std::pair<int32_t, CVeskIniSection*>> kHeld;
        FindRecordSections(kHeld, kFile, iCount);
        int32_t iMissing = 0;
        size_t uiHeld = 0;
        for (int32_t i = 0; i < iCount;) {
            CVeskIniSection* pkSection = uiHeld < kHeld.size() && kHeld[uiHeld].first == i ? kHeld[uiHeld++].second : nullptr;
            if (pkSection && pkSection->GetEntryCount() > 0) {
                const CVeskRCPtr<CFixedRecord> spRecord = m_spRecordType->CreateRecord();
                if (spRecord.IsNull()) break;
                spRecord->Read(*pkSection);
                if (!m_kRecords.Add(spRecord)) VeskLowLevelAbort("out of memory for a table's records", __FILE__, __LINE__);
                ++i;
                continue;
            }
            // An empty section stands for its own record only; without one, every record up to
            // the next section the file holds is missing.
            const int32_t iEnd = pkSection ? i + 1 : uiHeld < kHeld.size() ? kHeld[uiHeld].first : iCount;
            if (!AddMissingRecords(kFile, i, iEnd, pkSection, eMissing)) break;
            iMissing += iEnd - i;
            i = iEnd;
        }
        if (eMissing == MISSING_REPORTED && iMissing > 0) {
            VeskErrorLog(VeskString::Format("Fixed database: '%s', table %s: %d of its %d records are not in the "
                                            "file; each has every value at its default",
                                            kFile.GetPath().GetText(), pcName, iMissing, iCount)
                             .GetText());
        }
    }
    IndexIds();
}

void CFixedTable::FindRecordSections(std::vector<std::pair<int32_t, CVeskIniSection*>>& kHeld,
                                     const CVeskIniFile& kFile, int32_t iCount) const {
    // One pass over the file's sections instead of a look-up by name for every record: a file may
    // claim the most records and hold none of them. A section counts as the look-up of the name
    // "%s%d" makes of the table name and the index would find it: the first section of that name,
    // letters in any case, the index in plain decimal.
    kHeld.clear();
    const CVeskIniName kTable{m_kName.GetText(), static_cast<int>(strlen(m_kName.GetText()))};
    for (int s = 0; s < kFile.GetSectionCount(); ++s) {
        CVeskIniSection* pkSection = kFile.GetSection(s);
        const char* pcText = pkSection->GetName().GetText();
        const int iLength = pkSection->GetNameLength();
        if (iLength <= kTable.iLength || !CVeskIniNameIndex::Equal({pcText, kTable.iLength}, kTable)) continue;
        const char* pcDigit = pcText + kTable.iLength;
        const char* const pcEnd = pcText + iLength;
        if (*pcDigit == '0' && pcDigit + 1 != pcEnd) continue;
        int64_t iIndex = 0;
        for (; pcDigit != pcEnd && *pcDigit >= '0' && *pcDigit <= '9' && iIndex < iCount; ++pcDigit)
            iIndex = iIndex * 10 + (*pcDigit - '0');
        if (pcDigit != pcEnd || iIndex >= iCount) continue;
        kHeld.emplace_back(static_cast<int32_t>(iIndex), pkSection);
    }
    // In index order, the first in the file of each index.
    std::stable_sort(kHeld.begin(), kHeld.end(), [](const auto& kA, const auto& kB) { return kA.first < kB.first; });
    kHeld.erase(std::unique(kHeld.begin(), kHeld.end(), [](const auto& kA, const auto& kB) { return kA.first == kB.first; }),
                kHeld.end());
}

bool CFixedTable::AddMissingRecords(CVeskIniFile& kFile, int32_t iFirst, int32_t iEnd, CVeskIniSection* pkEmpty,
                                    MissingRecords eMissing) {
    if (m_spDefaultRecord.IsNull()) {
        m_spDefaultRecord = m_spRecordType->CreateRecord();
        if (m_spDefaultRecord.IsNull()) return false;
        // Read from a section of its own rather than trusting the constructor's values to be the
        // defaults.
        CVeskIniSection kNothing(m_kName);
        m_spDefaultRecord->Read(kNothing);
    }
    if (eMissing == MISSING_WRITTEN_TO_FILE) {
        // Reading an empty section appends its keys and gives the values the record holds.
        const char* pcName = m_kName.GetText();
        for (int32_t i = iFirst; i < iEnd; ++i)
            m_spDefaultRecord->Read(pkEmpty ? *pkEmpty : *kFile.GetOrAddSection(VeskString::Format("%s%d", pcName, i).GetText()));
    }
    if (!m_kRecords.InsertAt(m_kRecords.GetCount(), iEnd - iFirst, m_spDefaultRecord))
        VeskLowLevelAbort("out of memory for a table's records", __FILE__, __LINE__);
    return true;
}

void CFixedTable::IndexIds() {
    m_kFirstIndexById.clear();
    bool bDefaultIndexed = false;
    for (int i = 0; i < m_kRecords.GetCount(); ++i) {
        const CFixedRecord* pkRecord = m_kRecords[i].Get();
        // Only the first slot of the shared record can be the first with its Id.
        if (pkRecord == m_spDefaultRecord.Get()) {
            if (bDefaultIndexed) continue;
            bDefaultIndexed = true;
        }
        m_kFirstIndexById.emplace_back(pkRecord->GetId(), i);
    }
    // Sorted by Id and then by index, the first pair of each Id holds the record a scan in file
    // order would meet first.
    std::sort(m_kFirstIndexById.begin(), m_kFirstIndexById.end());
    const auto itEnd = std::unique(m_kFirstIndexById.begin(), m_kFirstIndexById.end(),
                                   [](const auto& kA, const auto& kB) { return kA.first == kB.first; });
    m_kFirstIndexById.erase(itEnd, m_kFirstIndexById.end());
}

void CFixedTable::GetRecordAt(CVeskRCPtr<CFixedRecord>& out, int iIndex) const {
    out = iIndex >= 0 && iIndex < m_kRecords.GetCount() ? m_kRecords[iIndex].Get() : nullptr;
}

int CFixedTable::FindIndexById(int32_t iId) const {
    const auto it = std::lower_bound(m_kFirstIndexById.begin(), m_kFirstIndexById.end(), iId,
                                     [](const std::pair<int32_t, int>& kEntry, int32_t iKey) { return kEntry.first < iKey; });
    return it != m_kFirstIndexById.end() && it->first == iId ? it->second : 0;
}

void CFixedTable::GetRecordById(CVeskRCPtr<CFixedRecord>& out, int32_t iId) const { GetRecordAt(out, FindIndexById(iId)); }
