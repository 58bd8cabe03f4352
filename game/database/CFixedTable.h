#pragma once
// A table of the fixed database: records of one class read from one INI file. For a table named T
// the file holds the record count as key "TCount" of section "T", and record i in section "Ti";
// a record whose section is missing is still made, with every value at its default.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/database/CFixedRecord.h"
#include "game/database/CFixedRecordType.h"

class CVeskIniFile;

class CFixedTable : public CVeskRC {
public:
    // A count above this is cut to it: each record costs a section in the cached file, and the
    // count comes from a data file.
    static constexpr int32_t kMaxRecords = 65535;

    explicit CFixedTable(const VeskString& kName);
    ~CFixedTable() override;

    const VeskString& GetName() const { return m_kName; }
    void SetRecordType(CFixedRecordType* pkType) { m_spRecordType = pkType; }
    CFixedRecordType* GetRecordType() const { return m_spRecordType.Get(); }
    void SetFileName(const VeskString& kFileName) { m_kFileName = kFileName; }
    const VeskString& GetFileName() const { return m_kFileName; }

    // Appends the file's records. The count key and missing record sections and keys are added
    // to the in-memory file with their defaults; the file is never saved from here.
    void Load(CVeskIniFile& kFile);

    const CVeskArray<CVeskRCPtr<CFixedRecord>>& GetRecords() const { return m_kRecords; }
    int GetRecordCount() const { return m_kRecords.GetCount(); }
    // The record at the index; null outside the table.
    void GetRecordAt(CVeskRCPtr<CFixedRecord>& out, int iIndex) const;
    // Index of the first record with the Id, else 0: an unknown Id stands for the first record.
    int FindIndexById(int32_t iId) const;
    // The record at FindIndexById; null when the table has no records.
    void GetRecordById(CVeskRCPtr<CFixedRecord>& out, int32_t iId) const;

private:
    VeskString m_kName;
    CVeskArray<CVeskRCPtr<CFixedRecord>> m_kRecords;
    CVeskRCPtr<CFixedRecordType> m_spRecordType;
    VeskString m_kFileName;
};
