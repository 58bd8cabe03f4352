#pragma once
// A table of the fixed database: records of one class read from one INI file. For a table named T
// the file holds the record count as key "TCount" of section "T", and record i in section "Ti";
// a record whose section is missing is still made, with every value at its default.
//
// Such records cannot differ from one another, and the records are read-only once loaded, so every
// record the file does not hold is one shared record: a file that claims the most records and
// holds none costs a pointer a record, not a record a record.
#include <cstdint>
#include <utility>
#include <vector>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/database/CFixedRecord.h"
#include "game/database/CFixedRecordType.h"

class CVeskIniFile;
class CVeskIniSection;

class CFixedTable : public CVeskRC {
public:
    // A count above this is cut to it: the count comes from a data file.
    static constexpr int32_t kMaxRecords = 65535;

    // What a record the file does not hold (no section, or an empty one), and a key that a held
    // record lacks, leave behind.
    enum MissingRecords {
        // The record's section, the missing key, the table's section and its count key are
        // appended to the in-memory file with their defaults, so that a later reader of the cached
        // file or a save of it sees them.
        MISSING_WRITTEN_TO_FILE,
        // Nothing is appended: a missing key reads as its default, and the table logs once how
        // many of its records the file lacks. The file then costs what its own text costs, however
        // few keys its records hold.
        MISSING_REPORTED,
    };

    explicit CFixedTable(const VeskString& kName);
    ~CFixedTable() override;

    const VeskString& GetName() const { return m_kName; }
    void SetRecordType(CFixedRecordType* pkType) { m_spRecordType = pkType; }
    CFixedRecordType* GetRecordType() const { return m_spRecordType.Get(); }
    void SetFileName(const VeskString& kFileName) { m_kFileName = kFileName; }
    const VeskString& GetFileName() const { return m_kFileName; }

    // Appends the file's records; the file is never saved from here. A count that is no plain
    // whole number is read as its leading number, and a list cut at its most items, each with one
    // "Error.log" line.
    void Load(CVeskIniFile& kFile, MissingRecords eMissing = MISSING_WRITTEN_TO_FILE);

    const CVeskArray<CVeskRCPtr<CFixedRecord>>& GetRecords() const { return m_kRecords; }
    int GetRecordCount() const { return m_kRecords.GetCount(); }
    // The record that stands for every record the file does not hold, or null until one is needed.
    // Records read without writing into the file also share its properties for the keys they
    // lack.
    CFixedRecord* GetDefaultRecord() const { return m_spDefaultRecord.Get(); }
    // The record at the index; null outside the table.
    void GetRecordAt(CVeskRCPtr<CFixedRecord>& out, int iIndex) const;
    // Index of the first record with the Id, else 0: an unknown Id stands for the first record.
    int FindIndexById(int32_t iId) const;
    // The record at FindIndexById; null when the table has no records.
    void GetRecordById(CVeskRCPtr<CFixedRecord>& out, int32_t iId) const;

private:
    // The record indices below the count that have a section in the file, each with its section,
    // in index order.
    void FindRecordSections(std::vector<std::pair<int32_t, CVeskIniSection*>>& kHeld, const CVeskIniFile& kFile,
                            int32_t iCount) const;
    // Appends the shared record for the records iFirst up to iEnd, which the file does not hold
    // (pkEmpty: the one empty section that stands for them, else none); false when no record could
    // be made.
    bool AddMissingRecords(CVeskIniFile& kFile, int32_t iFirst, int32_t iEnd, CVeskIniSection* pkEmpty,
                           MissingRecords eMissing);
    // One "Error.log" line for each list of the record whose text lists more items than a list
    // holds.
    void ReportCutLists(const CFixedRecord& kRecord, const CVeskIniSection& kSection, const CVeskIniFile& kFile) const;
    // Makes the shared record with every value at its default, once; false when none could be made.
    bool MakeDefaultRecord();
    void IndexIds();

    VeskString m_kName;
    CVeskArray<CVeskRCPtr<CFixedRecord>> m_kRecords;
    CVeskRCPtr<CFixedRecordType> m_spRecordType;
    VeskString m_kFileName;
    CVeskRCPtr<CFixedRecord> m_spDefaultRecord;
    // Each Id with the index of its first record, sorted by Id.
    std::vector<std::pair<int32_t, int>> m_kFirstIndexById;
};
