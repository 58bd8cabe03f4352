#include "game/database/CFixedTable.h"

#include <algorithm>
#include <cstring>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniNameIndex.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/database/CFixedDatabaseState.h"
#include "game/database/CFixedPropIntList.h"

CFixedTable::CFixedTable(const VeskString& kName) : m_kName(kName) {}

CFixedTable::~CFixedTable() = default;

namespace {

// The text after the entry's first '=', where the entry holds it.
const char* EntryValueText(const VeskString& kEntry) {
    const char* pcEquals = strchr(kEntry.GetText(), '=');
    return pcEquals ? pcEquals + 1 : "";
}

// Blanks, an optional sign, digits and blanks: a count that reads as it is written.
bool IsWholeNumber(const char* pcText) {
    const auto bBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (bBlank(*pcText)) ++pcText;
    if (*pcText == '+' || *pcText == '-') ++pcText;
    const char* pcDigits = pcText;
    while (*pcText >= '0' && *pcText <= '9') ++pcText;
    if (pcText == pcDigits) return false;
    while (bBlank(*pcText)) ++pcText;
    return *pcText == '\0';
}

}  // namespace

void CFixedTable::Load(CVeskIniFile& kFile, MissingRecords eMissing) {
    const bool bWritten = eMissing == MISSING_WRITTEN_TO_FILE;
    const char* pcName = m_kName.GetText();
    CVeskIniSection* pkTableSection = bWritten ? kFile.GetOrAddSection(pcName) : kFile.FindSection(pcName);
    const VeskString kCountKey = VeskString::Format("%sCount", pcName);
    const VeskString* pkCountEntry = !pkTableSection ? nullptr
                                     : bWritten      ? pkTableSection->GetOrAddStringEntry(kCountKey.GetText(), "0")
                                                     : pkTableSection->FindEntry(kCountKey.GetText());
    const char* pcCountText = pkCountEntry ? EntryValueText(*pkCountEntry) : "0";
    int32_t iCount = CFixedPropInt::ParseValue(pcCountText);
    if (!IsWholeNumber(pcCountText)) {
        // Read as its leading number all the same ("1e9" is 1), but a count that is no plain
        // number is most likely not what its writer meant.
        VeskErrorLog(VeskString::Format("Fixed database: '%s', table %s: [%s] %s=%.40s is not a whole number; "
                                        "the count is read as %d",
                                        kFile.GetPath().GetText(), pcName, pkTableSection->GetName().GetText(),
                                        kCountKey.GetText(), pcCountText, iCount)
                         .GetText());
    }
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
                CVeskRCPtr<CFixedRecord> spRecord;
                if (bWritten) {
                    spRecord = m_spRecordType->CreateRecord();
                } else if (MakeDefaultRecord()) {
                    const CFixedRecord::CSharedDefaults kShared(*m_spDefaultRecord, *pkSection);
                    spRecord = m_spRecordType->CreateRecord();
                }
                if (spRecord.IsNull()) break;
                spRecord->Read(*pkSection, bWritten ? CFixedProperty::MISSING_KEY_ADDED : CFixedProperty::MISSING_KEY_DEFAULT);
                ReportCutLists(*spRecord, *pkSection, kFile);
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

void CFixedTable::ReportCutLists(const CFixedRecord& kRecord, const CVeskIniSection& kSection,
                                 const CVeskIniFile& kFile) const {
    const CFixedDatabaseState& kKinds = CFixedDatabaseState::Get();
    for (int p = 0; p < kRecord.GetPropertyCount(); ++p) {
        const CFixedProperty* pkProperty = kRecord.GetProperty(p);
        const VeskString& kKind = pkProperty->GetTypeName();
        if (kKind != kKinds.m_kIntListTypeName && kKind != kKinds.m_kFKListTypeName) continue;
        if (static_cast<const CFixedPropIntList*>(pkProperty)->GetCount() < CFixedPropIntList::kMaxItems) continue;
        const VeskString* pkEntry = kSection.FindEntry(pkProperty->GetName().GetText());
        const int64_t iItems = pkEntry ? CFixedPropIntList::CountItems(EntryValueText(*pkEntry)) : 0;
        if (iItems <= CFixedPropIntList::kMaxItems) continue;
        VeskErrorLog(VeskString::Format("Fixed database: '%s', table %s: [%s] %s lists %lld items; the first %d are read",
                                        kFile.GetPath().GetText(), m_kName.GetText(), kSection.GetName().GetText(),
                                        pkProperty->GetName().GetText(), static_cast<long long>(iItems),
                                        CFixedPropIntList::kMaxItems)
                         .GetText());
    }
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
    if (!MakeDefaultRecord()) return false;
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

bool CFixedTable::MakeDefaultRecord() {
    if (m_spDefaultRecord.IsValid()) return true;
    m_spDefaultRecord = m_spRecordType->CreateRecord();
    if (m_spDefaultRecord.IsNull()) return false;
    // Read from an empty section rather than trusting the constructor's values to be the
    // defaults.
    CVeskIniSection kNothing(m_kName);
    m_spDefaultRecord->Read(kNothing, CFixedProperty::MISSING_KEY_DEFAULT);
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
