// The game's database from thirteen table files that each claim the most records a table takes
// and hold none of them, beside the same tables with 100 records each, every key written. Both
// load in a fresh process: the time of the load, and how far resident memory peaked above what
// the process held before. The files are written from the record classes' own columns.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "bench/BenchChild.h"
#include "bench/BenchRatio.h"
#include "game/database/CAppFixedDatabase.h"
#include "game/database/CFixedDatabaseState.h"
#include "tests/support/TempDir.h"

namespace {

using namespace PelvorBench;

constexpr int kBaseRecords = 100;

// The game's tables, each read from the working folder by its file name: the INI cache's data
// roots would look in the user's folder first.
class CFolderDatabase : public CAppFixedDatabase {
public:
    CVeskIniFile* GetTableFile(CFixedTable& kTable) override {
        const std::string kText = ReadWholeFile(kTable.GetFileName().GetText());
        m_kFiles.emplace_back(new CVeskIniFakeFile(kTable.GetFileName(), VeskString(kText.c_str())));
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

struct Tables {
    TempDir m_kDir;
    std::string m_kCap;
    std::string m_kBase;
};

const Tables& Input() {
    static std::unique_ptr<Tables> tables;
    if (tables) return *tables;
    tables = std::make_unique<Tables>();
    tables->m_kCap = tables->m_kDir / "cap";
    tables->m_kBase = tables->m_kDir / "base";
    std::filesystem::create_directories(tables->m_kCap);
    std::filesystem::create_directories(tables->m_kBase);
    CAppFixedDatabase kDatabase;
    for (int t = 0; t < kDatabase.GetTableCount(); ++t) {
        const CFixedTable& kTable = *kDatabase.GetTable(t);
        const std::string kName = kTable.GetName().GetText();
        const std::string kFile = kTable.GetFileName().GetText();
        const std::string kHead = "[" + kName + "]\r\n" + kName + "Count=";
        WriteWholeFile(tables->m_kCap + "/" + kFile, kHead + std::to_string(CFixedTable::kMaxRecords) + "\r\n");
        std::string kText = kHead + std::to_string(kBaseRecords) + "\r\n";
        const CVeskRCPtr<CFixedRecord> spRecord = kTable.GetRecordType()->CreateRecord();
        for (int r = 0; r < kBaseRecords; ++r) {
            kText += "\r\n[" + kName + std::to_string(r) + "]\r\nId=" + std::to_string(r + 1) + "\r\n";
            for (int p = 1; p < spRecord->GetPropertyCount(); ++p) {
                const CFixedProperty& kProperty = *spRecord->GetProperty(p);
                kText += std::string(kProperty.GetName().GetText()) + "=" + ValueText(kProperty, r, p) + "\r\n";
            }
        }
        WriteWholeFile(tables->m_kBase + "/" + kFile, kText);
    }
    return *tables;
}

void BM_FixedDatabaseAtTheCap(benchmark::State& state) {
    const Tables& tables = Input();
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
        state, Ratio::Time, [&] { return side(tables.m_kCap, 1); }, [&] { return side(tables.m_kBase, 0); });
    if (failed) state.SkipWithError("a child process failed");
    if (loads == 0) return;
    state.counters["cap_ms"] = seconds[1] / loads * 1e3;
    state.counters["base_ms"] = seconds[0] / loads * 1e3;
    state.counters["cap_peak_MB"] = peaks[1] / loads / 1e6;
    state.counters["base_peak_MB"] = peaks[0] / loads / 1e6;
    if (peaks[0] > 0) state.counters["peak_vs_base"] = peaks[1] / peaks[0];
}
BENCHMARK(BM_FixedDatabaseAtTheCap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
