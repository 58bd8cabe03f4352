// The game's database from thirteen damaged table files, in a fresh process each load, beside the
// same tables with 100 records each, every key written:
//   empty          each file claims the most records a table takes and holds none of them;
//   sparse         each file holds that many record sections, each with its "Id" only;
//   duplicate_ids  the same, every record with Id 1;
//   key_lists      the 100-record tables, but ten key lists (the first Media record's four, the
//                  first six ThumbnailPicture records' one each) hold 7.5 million Ids each, 150 MB.
// Each load reports its time, how far resident memory peaked above what the process held before,
// and that peak against the size of the files read. The files are written from the record
// classes' own columns.
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileReader.h"
#include "bench/BenchChild.h"
#include "bench/BenchRatio.h"
#include "game/database/CAppFixedDatabase.h"
#include "game/database/CFixedDatabaseState.h"
#include "tests/support/TempDir.h"

namespace {

using namespace PelvorBench;

constexpr int kBaseRecords = 100;

// The game's tables, each read from the working folder by its file name and parsed as the INI
// cache parses a file: the cache's data roots would look in the user's folder first.
class CFolderDatabase : public CAppFixedDatabase {
public:
    CVeskIniFile* GetTableFile(CFixedTable& kTable) override {
        m_kFiles.emplace_back(new CVeskIniFile(kTable.GetFileName()));
        CVeskIniFileReader kReader(kTable.GetFileName());
        m_kFiles.back()->Parse(kReader);
        return m_kFiles.back().Get();
    }

private:
    std::vector<CVeskRCPtr<CVeskIniFile>> m_kFiles;
};

// A value text for a column of the record's kind; keys name records 1 to 100.
std::string ValueText(const CFixedProperty& kProperty, int iRecord, int iColumn) {
    const CFixedDatabaseState& kKinds = CFixedDatabaseState::Get();
    const VeskString& kKind = kProperty.GetTypeName();
    const int iKey = (iRecord * 7 + iColumn * 13) % kBaseRecords + 1;
    if (kKind == kKinds.m_kStringTypeName) return "Value" + std::to_string(iRecord) + "_" + std::to_string(iColumn) + ".vrf";
    if (kKind == kKinds.m_kIntListTypeName || kKind == kKinds.m_kFKListTypeName) {
        return std::to_string(iKey) + "," + std::to_string(iKey % kBaseRecords + 1) + "," +
               std::to_string((iKey + 50) % kBaseRecords + 1);
    }
    return std::to_string(iKey);
}

enum class Damage { Empty, Sparse, DuplicateIds, KeyLists };

// The key_lists tables: Ids in each long list ("1," each; a file's text must stay within one
// block of the framework's heap, 128 MiB), and the records of each table that hold them.
constexpr size_t kListItems = 7'500'000;
constexpr int kMediaLongRecords = 1;
constexpr int kPictureLongRecords = 6;

struct Folder {
    std::string m_kPath;
    double m_dBytes = 0;
};

struct Tables {
    TempDir m_kDir;
    Folder m_kBase;
    std::map<Damage, Folder> m_kDamaged;
};

Tables& Input() {
    static std::unique_ptr<Tables> tables;
    if (!tables) tables = std::make_unique<Tables>();
    return *tables;
}

// Writes the thirteen files into a folder of their own; the text of a table comes from the
// function (table, its record's columns), else from the 100-record tables.
template <class Text>
Folder WriteTables(const std::string& name, Text&& text) {
    Folder folder{Input().m_kDir / name, 0};
    std::filesystem::create_directories(folder.m_kPath);
    CAppFixedDatabase kDatabase;
    for (int t = 0; t < kDatabase.GetTableCount(); ++t) {
        const CFixedTable& kTable = *kDatabase.GetTable(t);
        const CVeskRCPtr<CFixedRecord> spRecord = kTable.GetRecordType()->CreateRecord();
        const std::string kText = text(kTable, *spRecord);
        folder.m_dBytes += static_cast<double>(kText.size());
        WriteWholeFile(folder.m_kPath + "/" + kTable.GetFileName().GetText(), kText);
    }
    return folder;
}

std::string Head(const CFixedTable& kTable, int iCount) {
    const std::string kName = kTable.GetName().GetText();
    return "[" + kName + "]\r\n" + kName + "Count=" + std::to_string(iCount) + "\r\n";
}

// The first iLongRecords records' key lists hold kListItems Ids each.
std::string BaseTable(const CFixedTable& kTable, const CFixedRecord& kColumns, int iLongRecords = 0) {
    const std::string kName = kTable.GetName().GetText();
    std::string kText = Head(kTable, kBaseRecords);
    for (int r = 0; r < kBaseRecords; ++r) {
        kText += "\r\n[" + kName + std::to_string(r) + "]\r\nId=" + std::to_string(r + 1) + "\r\n";
        for (int p = 1; p < kColumns.GetPropertyCount(); ++p) {
            const CFixedProperty& kProperty = *kColumns.GetProperty(p);
            kText += std::string(kProperty.GetName().GetText()) + "=";
            if (r < iLongRecords && kProperty.GetTypeName() == CFixedDatabaseState::Get().m_kFKListTypeName) {
                for (size_t i = 0; i < kListItems; ++i) kText += "1,";
                kText.pop_back();
            } else {
                kText += ValueText(kProperty, r, p);
            }
            kText += "\r\n";
        }
    }
    return kText;
}

// Records at the cap, each with its "Id" only: its index + 1, or 1 for every record.
std::string IdOnlyTable(const CFixedTable& kTable, bool bSameId) {
    const std::string kName = kTable.GetName().GetText();
    std::string kText = Head(kTable, CFixedTable::kMaxRecords);
    for (int r = 0; r < CFixedTable::kMaxRecords; ++r)
        kText += "\r\n[" + kName + std::to_string(r) + "]\r\nId=" + std::to_string(bSameId ? 1 : r + 1) + "\r\n";
    return kText;
}

std::string KeyListTable(const CFixedTable& kTable, const CFixedRecord& kColumns) {
    const char* pcName = kTable.GetName().GetText();
    const int iLong = strcmp(pcName, "Media") == 0              ? kMediaLongRecords
                      : strcmp(pcName, "ThumbnailPicture") == 0 ? kPictureLongRecords
                                                                : 0;
    return BaseTable(kTable, kColumns, iLong);
}

const Folder& BaseFolder() {
    Tables& tables = Input();
    if (tables.m_kBase.m_kPath.empty()) tables.m_kBase = WriteTables(
        "base", [](const CFixedTable& kTable, const CFixedRecord& kColumns) { return BaseTable(kTable, kColumns); });
    return tables.m_kBase;
}

const Folder& DamagedFolder(Damage eDamage) {
    Tables& tables = Input();
    const auto it = tables.m_kDamaged.find(eDamage);
    if (it != tables.m_kDamaged.end()) return it->second;
    Folder folder;
    switch (eDamage) {
        case Damage::Empty:
            folder = WriteTables("empty", [](const CFixedTable& kTable, const CFixedRecord&) {
                return Head(kTable, CFixedTable::kMaxRecords);
            });
            break;
        case Damage::Sparse:
            folder = WriteTables("sparse", [](const CFixedTable& kTable, const CFixedRecord&) { return IdOnlyTable(kTable, false); });
            break;
        case Damage::DuplicateIds:
            folder = WriteTables("duplicate_ids", [](const CFixedTable& kTable, const CFixedRecord&) { return IdOnlyTable(kTable, true); });
            break;
        case Damage::KeyLists:
            folder = WriteTables("key_lists", KeyListTable);
            break;
    }
    return tables.m_kDamaged[eDamage] = folder;
}

void BM_FixedDatabaseAtTheCap(benchmark::State& state, Damage eDamage) {
    const Folder& kBase = BaseFolder();
    const Folder& kDamaged = DamagedFolder(eDamage);
    double peaks[2] = {0, 0};
    double seconds[2] = {0, 0};
    int loads = 0;
    bool failed = false;
    auto side = [&](const std::string& folder, int index) {
        const ChildResult r = RunInFreshProcess("--child=fixed-database", folder, ".");
        if (!r.m_bOk) failed = true;
        peaks[index] += r.m_dPeakGrowthBytes;
        seconds[index] += r.m_dSeconds;
        loads += index;
        return r.m_bOk ? r.m_dSeconds : 1.0;
    };
    RunAgainstMeasured(
        state, Ratio::Time, [&] { return side(kDamaged.m_kPath, 1); }, [&] { return side(kBase.m_kPath, 0); });
    if (failed) state.SkipWithError("a child process failed");
    if (loads == 0) return;
    state.counters["cap_ms"] = seconds[1] / loads * 1e3;
    state.counters["base_ms"] = seconds[0] / loads * 1e3;
    state.counters["cap_peak_MB"] = peaks[1] / loads / 1e6;
    state.counters["base_peak_MB"] = peaks[0] / loads / 1e6;
    state.counters["files_MB"] = kDamaged.m_dBytes / 1e6;
    if (peaks[0] > 0) state.counters["peak_vs_base"] = peaks[1] / peaks[0];
    state.counters["peak_vs_files"] = peaks[1] / loads / kDamaged.m_dBytes;
}
BENCHMARK_CAPTURE(BM_FixedDatabaseAtTheCap, empty, Damage::Empty)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FixedDatabaseAtTheCap, sparse, Damage::Sparse)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FixedDatabaseAtTheCap, duplicate_ids, Damage::DuplicateIds)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FixedDatabaseAtTheCap, key_lists, Damage::KeyLists)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

namespace PelvorBench {

bool LoadFixedDatabaseTables() {
    // Left loaded: the peak is read after the load, and the process ends without tearing it down.
    auto* pkDatabase = new CFolderDatabase;
    pkDatabase->Load();
    for (int t = 0; t < pkDatabase->GetTableCount(); ++t)
        if (pkDatabase->GetTable(t)->GetRecordCount() == 0) return false;
    return true;
}

}  // namespace PelvorBench
