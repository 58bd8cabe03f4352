#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/database/CFixedDatabase.h"
#include "game/database/CFixedDatabaseState.h"
#include "game/database/CFixedPropFK.h"
#include "game/database/CFixedPropFKList.h"
#include "game/database/CFixedPropIntList.h"
#include "game/database/CFixedPropString.h"
#include "tests/support/TempDir.h"

namespace {

// A record with one column of every kind; both keys point at the table "Part".
class CTestRecord : public CFixedRecord {
public:
    CTestRecord() {
        m_pkCount = Add<CFixedPropIntType>("Count");
        m_pkLabel = Add<CFixedPropStringType>("Label");
        m_pkValues = Add<CFixedPropIntListType>("Values");
        m_pkPart = Add<CFixedPropFKType>("PartId");
        m_pkPart->SetTargetTable("Part");
        m_pkParts = Add<CFixedPropFKListType>("PartIds");
        m_pkParts->SetTargetTable("Part");
    }
    CFixedPropInt* m_pkCount;
    CFixedPropString* m_pkLabel;
    CFixedPropIntList* m_pkValues;
    CFixedPropFK* m_pkPart;
    CFixedPropFKList* m_pkParts;
};

class CTestRecordType : public CFixedRecordType {
public:
    CFixedRecord* CreateRecord() const override { return new CTestRecord; }
};

// Each table reads the in-memory file given for it; a table without one reads an empty file.
class CTestDatabase : public CFixedDatabase {
public:
    CFixedTable* Add(const char* pcName, const char* pcText) {
        CVeskRCPtr<CFixedTable> spTable;
        AddTable(spTable, pcName);
        spTable->SetRecordType(new CTestRecordType);
        m_kFiles.emplace_back(new CVeskIniFakeFile(VeskString(pcName) + ".ini", pcText ? pcText : ""));
        return spTable.Get();
    }
    CVeskIniFile* GetTableFile(CFixedTable& kTable) override {
        for (int i = 0; i < GetTableCount(); ++i)
            if (GetTable(i) == &kTable) return m_kFiles[static_cast<size_t>(i)].Get();
        return nullptr;
    }
    CVeskIniFile& File(int iTable) { return *m_kFiles[static_cast<size_t>(iTable)]; }
    CFixedTable::MissingRecords GetMissingRecords() const override { return m_eMissing; }
    void SetMissingRecords(CFixedTable::MissingRecords eMissing) { m_eMissing = eMissing; }

private:
    std::vector<CVeskRCPtr<CVeskIniFile>> m_kFiles;
    CFixedTable::MissingRecords m_eMissing = CFixedTable::MISSING_WRITTEN_TO_FILE;
};

CTestRecord* At(const CFixedTable& kTable, int i) { return static_cast<CTestRecord*>(kTable.GetRecords()[i].Get()); }

std::vector<int32_t> ValuesOf(const CFixedPropIntList& kList) {
    std::vector<int32_t> kValues;
    for (int i = 0; i < kList.GetCount(); ++i) kValues.push_back(kList.GetAt(i));
    return kValues;
}

// What a look-up by Id answers by walking the table in file order.
int ScanForId(const CFixedTable& kTable, int32_t iId) {
    for (int i = 0; i < kTable.GetRecordCount(); ++i)
        if (kTable.GetRecords()[i]->GetId() == iId) return i;
    return 0;
}

bool HasEveryDefault(const CTestRecord& kRecord) {
    return kRecord.GetId() == 0 && kRecord.m_pkCount->GetValue() == 0 &&
           kRecord.m_pkLabel->GetValue() == VeskString("<no value>") && kRecord.m_pkValues->GetCount() == 0 &&
           kRecord.m_pkPart->GetValue() == 0 && kRecord.m_pkParts->GetCount() == 0;
}

std::vector<std::string> LogLines() {
    std::vector<std::string> kLines;
    const std::string kLog = ReadWholeFile("Error.log");
    for (size_t uiAt = 0, uiEnd; (uiEnd = kLog.find('\n', uiAt)) != std::string::npos; uiAt = uiEnd + 1)
        kLines.push_back(kLog.substr(uiAt, uiEnd - uiAt));
    return kLines;
}

}  // namespace

TEST(CFixedPropInt, ReadsTheNumberAtTheStartOfTheText) {
    const struct {
        const char* pcText;
        int32_t iValue;
    } akCases[] = {
        {"12", 12},        {" -4x", -4},          {"\t+7", 7},           {"x5", 0},
        {"", 0},           {"-", 0},              {"3.9", 3},            {"99999999999", INT32_MAX},
        {"-2147483648", INT32_MIN}, {"-99999999999", INT32_MIN},
    };
    for (const auto& kCase : akCases) EXPECT_EQ(CFixedPropInt::ParseValue(kCase.pcText), kCase.iValue) << kCase.pcText;
}

TEST(CFixedPropIntList, SplitsAtEveryCommaUnlessTheFirstItemIsEmptyOrEmpty) {
    const struct {
        const char* pcText;
        std::vector<int32_t> kValues;
    } akCases[] = {
        {"EMPTY", {}},   {"empty", {}},     {"Empty,4", {}},     {"", {}},      {",5", {}},
        {"3,,5", {3, 0, 5}}, {" -4x", {-4}}, {"5,", {5, 0}},     {"1, 2 ,x", {1, 2, 0}}, {"Emptyish", {0}},
    };
    for (const auto& kCase : akCases) {
        const std::string kText = std::string("[S]\nValues=") + kCase.pcText + "\nKeys=" + kCase.pcText + "\n";
        CVeskIniFakeFile kFile("list.ini", kText.c_str());
        CFixedPropIntList kList("Values");
        kList.Read(*kFile.FindSection("S"));
        EXPECT_EQ(ValuesOf(kList), kCase.kValues) << kCase.pcText;
        // A key list has one unbound link per Id.
        CFixedPropFKList kKeys("Keys");
        kKeys.Read(*kFile.FindSection("S"));
        EXPECT_EQ(ValuesOf(kKeys), kCase.kValues) << kCase.pcText;
        for (int i = 0; i < kKeys.GetCount(); ++i) EXPECT_EQ(kKeys.GetRecordAt(i), nullptr);
    }
}

TEST(CFixedPropIntList, IndicesOutsideTheListGiveNothing) {
    CVeskIniFakeFile kFile("list.ini", "[S]\nKeys=1,2\n");
    CFixedPropFKList kKeys("Keys");
    kKeys.Read(*kFile.FindSection("S"));
    kKeys.SetRecordAt(reinterpret_cast<CFixedRecord*>(&kKeys), 2);
    EXPECT_EQ(kKeys.GetAt(-1), 0);
    EXPECT_EQ(kKeys.GetAt(2), 0);
    EXPECT_EQ(kKeys.GetRecordAt(-1), nullptr);
    EXPECT_EQ(kKeys.GetRecordAt(2), nullptr);
}

TEST(CFixedRecord, ReadingAgainGivesTheSameValues) {
    CVeskIniFakeFile kFile("r.ini", "[R]\nId=4\nValues=1,2\nPartIds=7\n");
    CTestRecord kRecord;
    kRecord.Read(*kFile.FindSection("R"));
    kRecord.Read(*kFile.FindSection("R"));
    EXPECT_EQ(kRecord.GetId(), 4);
    EXPECT_EQ(ValuesOf(*kRecord.m_pkValues), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(kRecord.m_pkParts->GetCount(), 1);
    EXPECT_STREQ(kRecord.GetProperty(0)->GetName().GetText(), "Id");
    EXPECT_EQ(kRecord.GetIdProperty(), kRecord.GetProperty(0));
}

// The table file's cases: missing record sections, lookups that miss, duplicates and letter case.
TEST(CFixedTable, ReadsTheCountAndTheRecordSections) {
    CTestDatabase kDatabase;
    CFixedTable* pkPart = kDatabase.Add("Part",
                                        "[PART]\nPARTCOUNT=3\n"
                                        "[part0]\nid=5\ncount=1\nlabel=first\nvalues=1,2\n"
                                        "[Part2]\nId=5\nCount=9\nLabel=same id\n");
    CFixedTable* pkUser = kDatabase.Add("User",
                                        "[User]\nUserCount=2\n"
                                        "[User0]\nId=1\nPartId=0\nPartIds=5,42,0\n"
                                        "[User1]\nId=2\nPartId=42\nPartIds=Empty\n");
    kDatabase.Load();

    ASSERT_EQ(pkPart->GetRecordCount(), 3);
    EXPECT_EQ(At(*pkPart, 0)->GetId(), 5);
    EXPECT_EQ(At(*pkPart, 0)->m_pkCount->GetValue(), 1);
    EXPECT_STREQ(At(*pkPart, 0)->m_pkLabel->GetValue().GetText(), "first");
    // The record of the missing section "Part1" exists with every default.
    const CTestRecord* pkMissing = At(*pkPart, 1);
    EXPECT_EQ(pkMissing->GetId(), 0);
    EXPECT_EQ(pkMissing->m_pkCount->GetValue(), 0);
    EXPECT_STREQ(pkMissing->m_pkLabel->GetValue().GetText(), "<no value>");
    EXPECT_EQ(pkMissing->m_pkValues->GetCount(), 0);
    EXPECT_EQ(pkMissing->m_pkPart->GetValue(), 0);
    EXPECT_EQ(pkMissing->m_pkParts->GetCount(), 0);

    // Lookups: the first record with the Id, else the first record.
    EXPECT_EQ(pkPart->FindIndexById(5), 0);
    EXPECT_EQ(pkPart->FindIndexById(0), 1);
    EXPECT_EQ(pkPart->FindIndexById(42), 0);
    CVeskRCPtr<CFixedRecord> spRecord;
    kDatabase.GetRecord(spRecord, "Part", 42);
    EXPECT_EQ(spRecord, At(*pkPart, 0));
    pkPart->GetRecordAt(spRecord, 3);
    EXPECT_EQ(spRecord, nullptr);

    // Binding: Id 0 reaches the record whose Id is 0; an unknown Id and a duplicated one reach
    // the first record.
    const CTestRecord* pkFirstUser = At(*pkUser, 0);
    EXPECT_EQ(pkFirstUser->m_pkPart->GetRecord(), At(*pkPart, 1));
    ASSERT_EQ(pkFirstUser->m_pkParts->GetCount(), 3);
    EXPECT_EQ(pkFirstUser->m_pkParts->GetRecordAt(0), At(*pkPart, 0));
    EXPECT_EQ(pkFirstUser->m_pkParts->GetRecordAt(1), At(*pkPart, 0));
    EXPECT_EQ(pkFirstUser->m_pkParts->GetRecordAt(2), At(*pkPart, 1));
    EXPECT_EQ(At(*pkUser, 1)->m_pkPart->GetRecord(), At(*pkPart, 0));
    EXPECT_EQ(At(*pkUser, 1)->m_pkParts->GetCount(), 0);

    // Table names match exactly, sections and keys in any case.
    CVeskRCPtr<CFixedTable> spTable;
    kDatabase.FindTable(spTable, "part");
    EXPECT_EQ(spTable, nullptr);
    kDatabase.FindTable(spTable, "Par");
    EXPECT_EQ(spTable, nullptr);
    kDatabase.FindTable(spTable, "Part");
    EXPECT_EQ(spTable, pkPart);
    kDatabase.GetRecord(spRecord, "user", 1);
    EXPECT_EQ(spRecord, nullptr);
}

TEST(CFixedTable, AnUnknownIdAndIdZeroBindTheFirstRecord) {
    CTestDatabase kDatabase;
    CFixedTable* pkPart = kDatabase.Add("Part", "[Part]\nPartCount=2\n[Part0]\nId=10\n[Part1]\nId=11\n");
    CFixedTable* pkUser = kDatabase.Add("User", "[User]\nUserCount=2\n[User0]\nPartId=0\n[User1]\nPartId=11\n");
    kDatabase.Load();
    EXPECT_EQ(At(*pkUser, 0)->m_pkPart->GetRecord(), At(*pkPart, 0));
    EXPECT_EQ(At(*pkUser, 1)->m_pkPart->GetRecord(), At(*pkPart, 1));
    CVeskRCPtr<CFixedRecord> spRecord;
    pkPart->GetRecordById(spRecord, 99);
    EXPECT_EQ(spRecord, At(*pkPart, 0));
    EXPECT_EQ(spRecord->GetRefCount(), 2);
}

TEST(CFixedTable, MissingKeysAreAddedToTheFileWithTheirDefaults) {
    CTestDatabase kDatabase;
    kDatabase.Add("Part", "[Part]\nPartCount=2\n[Part0]\nId=3\n");
    kDatabase.Add("Empty", nullptr);
    kDatabase.Load();

    CVeskIniSection* pkRecord = kDatabase.File(0).FindSection("Part1");
    ASSERT_NE(pkRecord, nullptr);
    const struct {
        const char* pcKey;
        const char* pcValue;
    } akDefaults[] = {{"Id", "0"}, {"Count", "0"}, {"Label", "<no value>"}, {"Values", "Empty"},
                      {"PartId", "0"}, {"PartIds", "Empty"}};
    ASSERT_EQ(pkRecord->GetEntryCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(VeskIniEntryKey(*pkRecord->GetEntry(i)).GetText(), akDefaults[i].pcKey);
        EXPECT_STREQ(VeskIniEntryValue(*pkRecord->GetEntry(i)).GetText(), akDefaults[i].pcValue);
    }
    EXPECT_EQ(kDatabase.File(0).FindSection("Part0")->GetEntryCount(), 6);
    // A file without the table section gains it with the count 0, and nothing else.
    CVeskIniFile& kEmpty = kDatabase.File(1);
    ASSERT_EQ(kEmpty.GetSectionCount(), 1);
    EXPECT_STREQ(kEmpty.GetSection(0)->GetName().GetText(), "Empty");
    EXPECT_STREQ(kEmpty.GetSection(0)->GetEntry(0)->GetText(), "EmptyCount=0");
    EXPECT_EQ(kDatabase.GetTable(1)->GetRecordCount(), 0);
}

TEST(CFixedTable, CountsBelowOneReadNothing) {
    TempDir kDir(true);
    for (const char* pcCount : {"0", "-3", "none", ""}) {
        CTestDatabase kDatabase;
        const std::string kText = std::string("[Part]\nPartCount=") + pcCount + "\n[Part0]\nId=1\n";
        kDatabase.Add("Part", kText.c_str());
        kDatabase.Load();
        EXPECT_EQ(kDatabase.GetTable(0)->GetRecordCount(), 0) << pcCount;
    }
}

// A table without records and a table that does not exist give null instead of a first record.
TEST(CFixedDatabase, KeysIntoEmptyOrMissingTablesStayNull) {
    CTestDatabase kDatabase;
    CFixedTable* pkPart = kDatabase.Add("Part", "[Part]\nPartCount=0\n");
    CFixedTable* pkUser = kDatabase.Add("User", "[User]\nUserCount=1\n[User0]\nId=1\nPartId=0\nPartIds=0,1\n");
    CFixedTable* pkOrphan = kDatabase.Add("Orphan", "[Orphan]\nOrphanCount=1\n[Orphan0]\nPartId=1\nPartIds=1\n");
    kDatabase.Load();
    // Binding reads the target table when it runs: the orphan's keys first reach a table with
    // records, then one that does not exist, which must clear the links bound before.
    CTestRecord* pkOrphanRecord = At(*pkOrphan, 0);
    pkOrphanRecord->m_pkPart->SetTargetTable("User");
    pkOrphanRecord->m_pkParts->SetTargetTable("User");
    kDatabase.ResolveForeignKeys();
    EXPECT_EQ(pkOrphanRecord->m_pkPart->GetRecord(), At(*pkUser, 0));
    EXPECT_EQ(pkOrphanRecord->m_pkParts->GetRecordAt(0), At(*pkUser, 0));
    pkOrphanRecord->m_pkPart->SetTargetTable("Nowhere");
    pkOrphanRecord->m_pkParts->SetTargetTable("Nowhere");
    kDatabase.ResolveForeignKeys();

    CVeskRCPtr<CFixedRecord> spRecord;
    pkPart->GetRecordById(spRecord, 0);
    EXPECT_EQ(spRecord, nullptr);
    pkPart->GetRecordAt(spRecord, 0);
    EXPECT_EQ(spRecord, nullptr);
    kDatabase.GetRecord(spRecord, "Part", 1);
    EXPECT_EQ(spRecord, nullptr);
    kDatabase.GetRecord(spRecord, "Nowhere", 1);
    EXPECT_EQ(spRecord, nullptr);

    const CTestRecord* pkUserRecord = At(*pkUser, 0);
    EXPECT_EQ(pkUserRecord->m_pkPart->GetRecord(), nullptr);
    ASSERT_EQ(pkUserRecord->m_pkParts->GetCount(), 2);
    EXPECT_EQ(pkUserRecord->m_pkParts->GetRecordAt(0), nullptr);
    EXPECT_EQ(pkUserRecord->m_pkParts->GetRecordAt(1), nullptr);
    EXPECT_EQ(pkOrphanRecord->m_pkPart->GetRecord(), nullptr);
    EXPECT_EQ(pkOrphanRecord->m_pkParts->GetRecordAt(0), nullptr);
}

TEST(CFixedTable, ACountAboveTheArrayLimitStopsThereWithOneLogLine) {
    TempDir kDir(true);
    VeskLogResetForTests();
    CTestDatabase kDatabase;
    CFixedTable* pkPart = kDatabase.Add("Part", "[Part]\nPartCount=100000\n[Part65535]\nId=7\n");
    kDatabase.Load();
    EXPECT_EQ(pkPart->GetRecordCount(), CFixedTable::kMaxRecords);
    EXPECT_EQ(At(*pkPart, 0)->GetId(), 0);
    EXPECT_EQ(kDatabase.File(0).FindSection("Part65534") != nullptr, true);
    const std::string kLog = ReadWholeFile("Error.log");
    EXPECT_EQ(kLog, "Fixed database: 'Part.ini', table Part: PartCount=100000 is above 65535; 65535 records read\n");
    VeskLogResetForTests();
}

// A file that claims the most records and holds almost none: every record it lacks is there with
// its defaults and binds its keys as before, whether the database writes such records into the
// in-memory file or only reports them.
TEST(CFixedTable, RecordsTheFileDoesNotHoldHaveEveryDefaultAndBindAsBefore) {
    const struct {
        CFixedTable::MissingRecords eMissing;
        int32_t iCount;
    } akModes[] = {{CFixedTable::MISSING_REPORTED, CFixedTable::kMaxRecords},
                   {CFixedTable::MISSING_WRITTEN_TO_FILE, 3000}};
    for (const auto& kMode : akModes) {
        SCOPED_TRACE(kMode.eMissing);
        TempDir kDir(true);
        VeskLogResetForTests();
        const int32_t iLast = kMode.iCount - 1;
        const std::string kCount = std::to_string(kMode.iCount);
        // "Part8" is held but empty, which reads like a missing section.
        const std::string kPartText = "[Part]\nPartCount=" + kCount + "\n[Part7]\nId=7\nCount=3\n[part" +
                                      std::to_string(iLast) + "]\nId=9\n[Part8]\n";
        const std::string kUserText = "[User]\nUserCount=" + kCount + "\n[User3]\nId=1\nPartId=9\nPartIds=7,0,9,42\n";
        CTestDatabase kDatabase;
        kDatabase.SetMissingRecords(kMode.eMissing);
        CFixedTable* pkPart = kDatabase.Add("Part", kPartText.c_str());
        CFixedTable* pkUser = kDatabase.Add("User", kUserText.c_str());
        kDatabase.Load();

        ASSERT_EQ(pkPart->GetRecordCount(), kMode.iCount);
        ASSERT_EQ(pkUser->GetRecordCount(), kMode.iCount);
        const CTestRecord* pkFirstPart = At(*pkPart, 0);
        int iDefaultParts = 0;
        for (int i = 0; i < kMode.iCount; ++i) iDefaultParts += HasEveryDefault(*At(*pkPart, i)) ? 1 : 0;
        EXPECT_EQ(iDefaultParts, kMode.iCount - 2);
        EXPECT_EQ(At(*pkPart, 7)->m_pkCount->GetValue(), 3);
        EXPECT_EQ(At(*pkPart, iLast)->GetId(), 9);
        EXPECT_TRUE(HasEveryDefault(*At(*pkPart, 8)));

        int iDefaultUsers = 0;
        for (int i = 0; i < kMode.iCount; ++i) {
            const CTestRecord& kUser = *At(*pkUser, i);
            if (i == 3) continue;
            iDefaultUsers += HasEveryDefault(kUser) && kUser.m_pkPart->GetRecord() == pkFirstPart ? 1 : 0;
        }
        EXPECT_EQ(iDefaultUsers, kMode.iCount - 1);
        const CTestRecord& kUser = *At(*pkUser, 3);
        EXPECT_EQ(kUser.m_pkPart->GetRecord(), At(*pkPart, iLast));
        ASSERT_EQ(kUser.m_pkParts->GetCount(), 4);
        EXPECT_EQ(kUser.m_pkParts->GetRecordAt(0), At(*pkPart, 7));
        EXPECT_EQ(kUser.m_pkParts->GetRecordAt(1), pkFirstPart);
        EXPECT_EQ(kUser.m_pkParts->GetRecordAt(2), At(*pkPart, iLast));
        EXPECT_EQ(kUser.m_pkParts->GetRecordAt(3), pkFirstPart);

        if (kMode.eMissing == CFixedTable::MISSING_REPORTED) {
            // Nothing is added to the files but the sections they had; one line a table says how
            // many records each lacks.
            EXPECT_EQ(kDatabase.File(0).GetSectionCount(), 4);
            EXPECT_EQ(kDatabase.File(0).FindSection("Part8")->GetEntryCount(), 0);
            EXPECT_EQ(kDatabase.File(1).GetSectionCount(), 2);
            EXPECT_EQ(LogLines(), (std::vector<std::string>{
                                      "Fixed database: 'Part.ini', table Part: 65533 of its 65535 records are not in "
                                      "the file; each has every value at its default",
                                      "Fixed database: 'User.ini', table User: 65534 of its 65535 records are not in "
                                      "the file; each has every value at its default"}));
        } else {
            EXPECT_EQ(kDatabase.File(0).GetSectionCount(), kMode.iCount + 1);
            EXPECT_EQ(kDatabase.File(0).FindSection("Part8")->GetEntryCount(), 6);
            EXPECT_STREQ(kDatabase.File(1).FindSection(("User" + std::to_string(iLast)).c_str())->GetString("PartIds", "").GetText(),
                         "Empty");
            EXPECT_EQ(LogLines(), std::vector<std::string>{});
        }
        VeskLogResetForTests();
    }
}

// Look-ups by Id and key bindings go through an index; they must answer as the walk in file order
// did: the first of duplicate Ids, the first record for an Id no record has. Record sections are
// found as a look-up of "Part%d" finds them: letters in any case, the index in plain decimal, the
// first of two sections of one name.
TEST(CFixedTable, TheIdIndexAnswersAsAScanInFileOrder) {
    const char* const pcPart =
        "[Part]\nPartCount=14\n"
        "[Part0]\nId=5\n[PART1]\nId=3\n[Part01]\nId=77\n[Part2]\nId=5\n[Part4]\nId=-2\n[Part5]\nId=3\n"
        "[Part6]\nId=2147483647\n[Part+7]\nId=78\n[Part7]\nId=-2147483648\n[Part8]\nId=0\n[Part8]\nId=79\n"
        "[Part9]\n[Part10]\nId=7\n[Part11]\nId=3\n[Part99999999999]\nId=80\n[Part12]\nCount=4\n";
    const std::vector<int32_t> kProbes = {5,  3, 0, -2, 2147483647, -2147483648, 7, 1, 4, 6, 99,
                                          -1, 77, 78, 79, 80, 2147483646, -2147483647};
    std::string kIds;
    for (int32_t iId : kProbes) kIds += (kIds.empty() ? "" : ",") + std::to_string(iId);
    const std::string kUser = "[User]\nUserCount=1\n[User0]\nPartIds=" + kIds + "\n";

    for (const auto eMissing : {CFixedTable::MISSING_REPORTED, CFixedTable::MISSING_WRITTEN_TO_FILE}) {
        SCOPED_TRACE(eMissing);
        TempDir kDir(true);
        VeskLogResetForTests();
        CTestDatabase kDatabase;
        kDatabase.SetMissingRecords(eMissing);
        CFixedTable* pkPart = kDatabase.Add("Part", pcPart);
        CFixedTable* pkUser = kDatabase.Add("User", kUser.c_str());
        // What each record's section look-up finds before the load adds anything.
        std::vector<int32_t> kSectionIds;
        for (int i = 0; i < 14; ++i) {
            const CVeskIniSection* pkSection = kDatabase.File(0).FindSection(("Part" + std::to_string(i)).c_str());
            kSectionIds.push_back(pkSection ? pkSection->GetInt("Id", 0) : 0);
        }
        kDatabase.Load();

        ASSERT_EQ(pkPart->GetRecordCount(), 14);
        for (int i = 0; i < 14; ++i) EXPECT_EQ(At(*pkPart, i)->GetId(), kSectionIds[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(At(*pkPart, 12)->m_pkCount->GetValue(), 4);
        // Records 3, 9 and 13 are not in the file: one record stands for all three.
        EXPECT_EQ(At(*pkPart, 3), pkPart->GetDefaultRecord());
        EXPECT_EQ(At(*pkPart, 9), pkPart->GetDefaultRecord());
        EXPECT_EQ(At(*pkPart, 13), pkPart->GetDefaultRecord());

        const CFixedPropFKList& kLinks = *At(*pkUser, 0)->m_pkParts;
        ASSERT_EQ(kLinks.GetCount(), static_cast<int>(kProbes.size()));
        for (size_t p = 0; p < kProbes.size(); ++p) {
            const int32_t iId = kProbes[p];
            const int iExpected = ScanForId(*pkPart, iId);
            EXPECT_EQ(pkPart->FindIndexById(iId), iExpected) << iId;
            CVeskRCPtr<CFixedRecord> spRecord;
            kDatabase.GetRecord(spRecord, "Part", iId);
            EXPECT_EQ(spRecord, At(*pkPart, iExpected)) << iId;
            EXPECT_EQ(kLinks.GetRecordAt(static_cast<int>(p)), At(*pkPart, iExpected)) << iId;
        }
        // The first Id 0 is a missing record's, ahead of the record that says Id=0.
        EXPECT_EQ(pkPart->FindIndexById(0), 3);
        EXPECT_EQ(pkPart->FindIndexById(3), 1);
        EXPECT_EQ(pkPart->FindIndexById(5), 0);
        VeskLogResetForTests();
    }
}

// Damaged tables as the game reads them (nothing written into the in-memory files): records that
// hold few keys, records that share one Id, a key list of many Ids and counts that are no plain
// numbers. The values are the defaults and the Ids the file gives; the in-memory files keep the
// sections and keys they were read with, the records share the default record's properties for
// the keys they lack, a key list keeps at most its first 65535 Ids in the room of those, and a
// count that is no whole number or a list cut short leaves one line.
TEST(CFixedTable, DamagedTablesReadTheirDefaultsAndKeepTheFileAsItWasRead) {
    constexpr int kRecords = 3000;
    constexpr int kListItems = 200000;
    std::string kSparse = "[Part]\nPartCount=" + std::to_string(kRecords) + "\n";
    std::string kSameIds = kSparse;
    for (int i = 0; i < kRecords; ++i) {
        kSparse += "[Part" + std::to_string(i) + "]\nId=" + std::to_string(i + 1) + "\n";
        kSameIds += "[Part" + std::to_string(i) + "]\nId=1\n";
    }
    std::string kLongList = "[User]\nUserCount=1\n[User0]\nId=1\nPartIds=";
    for (int i = 0; i < kListItems; ++i) kLongList += i % 2 ? "1," : "2,";
    kLongList += "2\n";
    const struct {
        const char* pcName;
        std::string kPart;
        std::string kUser;
        int iParts;
        std::vector<std::string> kLog;
    } akCases[] = {
        {"records with their Id only", kSparse, "[User]\nUserCount=1\n[User0]\nId=1\nPartId=2\nPartIds=3\n", kRecords, {}},
        {"records that share one Id", kSameIds, "[User]\nUserCount=1\n[User0]\nId=1\nPartId=1\nPartIds=1,2\n", kRecords, {}},
        {"a key list of many Ids", "[Part]\nPartCount=2\n[Part0]\nId=1\n[Part1]\nId=2\n", kLongList, 2,
         {"Fixed database: 'User.ini', table User: [User0] PartIds lists 200001 items; the first 65535 are read"}},
        {"a count with an exponent", "[Part]\nPartCount=1e9\n[Part0]\nId=1\n", "", 1,
         {"Fixed database: 'Part.ini', table Part: [Part] PartCount=1e9 is not a whole number; the count is read as 1"}},
        {"a count in other letters, with blanks", "[PART]\npartcount= 2 \n[Part0]\nId=1\n[part1]\nId=2\n", "[User]\nUserCount=0x10\n", 2,
         {"Fixed database: 'User.ini', table User: [User] UserCount=0x10 is not a whole number; the count is read as 0"}},
        {"no table section", "[Part0]\nId=1\n", "", 0, {}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        TempDir kDir(true);
        VeskLogResetForTests();
        CTestDatabase kDatabase;
        kDatabase.SetMissingRecords(CFixedTable::MISSING_REPORTED);
        CFixedTable* pkPart = kDatabase.Add("Part", kCase.kPart.c_str());
        CFixedTable* pkUser = kDatabase.Add("User", kCase.kUser.c_str());
        // What the files hold before the load.
        std::vector<int> kEntries[2];
        for (int f = 0; f < 2; ++f)
            for (int s = 0; s < kDatabase.File(f).GetSectionCount(); ++s)
                kEntries[f].push_back(kDatabase.File(f).GetSection(s)->GetEntryCount());
        kDatabase.Load();

        for (int f = 0; f < 2; ++f) {
            std::vector<int> kAfter;
            for (int s = 0; s < kDatabase.File(f).GetSectionCount(); ++s)
                kAfter.push_back(kDatabase.File(f).GetSection(s)->GetEntryCount());
            EXPECT_EQ(kAfter, kEntries[f]) << "file " << f;
        }
        ASSERT_EQ(pkPart->GetRecordCount(), kCase.iParts);
        for (int i = 0; i < kCase.iParts; ++i) {
            const CTestRecord& kPart = *At(*pkPart, i);
            const int32_t iId = kCase.kPart == kSameIds ? 1 : i + 1;
            EXPECT_EQ(kPart.GetId(), iId);
            EXPECT_EQ(kPart.m_pkCount->GetValue(), 0);
            // Every missing text is the one default text, not a copy a record.
            EXPECT_EQ(kPart.m_pkLabel->GetValue().GetText(), CFixedDatabaseState::Get().m_kNoValue.GetText());
            EXPECT_EQ(kPart.m_pkValues->GetCount(), 0);
            EXPECT_EQ(kPart.m_pkPart->GetValue(), 0);
            EXPECT_EQ(kPart.m_pkParts->GetCount(), 0);
            EXPECT_EQ(kPart.m_pkPart->GetRecord(), At(*pkPart, 0));
            // Each key the record lacks is the default record's property; its Id is its own.
            for (int p = 1; p < kPart.GetPropertyCount(); ++p)
                EXPECT_EQ(kPart.GetProperty(p), pkPart->GetDefaultRecord()->GetProperty(p)) << p;
            EXPECT_NE(kPart.GetIdProperty(), pkPart->GetDefaultRecord()->GetIdProperty());
            if (testing::Test::HasFailure()) break;
        }
        if (pkPart->GetRecordCount() > 1) {
            EXPECT_EQ(pkPart->FindIndexById(1), 0);
            EXPECT_EQ(pkPart->FindIndexById(2), kCase.kPart == kSameIds ? 0 : 1);
        }
        if (pkUser->GetRecordCount() == 1 && pkPart->GetRecordCount() > 0) {
            const CTestRecord& kUser = *At(*pkUser, 0);
            EXPECT_EQ(kUser.m_pkPart->GetRecord(), At(*pkPart, pkPart->FindIndexById(kUser.m_pkPart->GetValue())));
            const CFixedPropFKList& kKeys = *kUser.m_pkParts;
            for (int i = 0; i < kKeys.GetCount(); ++i) {
                ASSERT_EQ(kKeys.GetRecordAt(i), At(*pkPart, pkPart->FindIndexById(kKeys.GetAt(i)))) << i;
            }
            // The list's Ids take the room of its items, not what growing by doubling leaves.
            const int iCount = kKeys.GetCount();
            EXPECT_LE(kKeys.GetValues().GetCapacity(), iCount + 1024);
            if (kCase.kUser == kLongList) {
                ASSERT_EQ(iCount, CFixedPropIntList::kMaxItems);
                EXPECT_EQ(kKeys.GetAt(0), 2);
                EXPECT_EQ(kKeys.GetAt(1), 1);
                EXPECT_EQ(kKeys.GetAt(iCount - 1), 2);
            }
        }
        EXPECT_EQ(LogLines(), kCase.kLog);
        VeskLogResetForTests();
    }
}
