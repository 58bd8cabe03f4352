// INI files at the size of the game's largest tables (about 5 MB, 6,800 sections): opening and
// parsing beside read() of the file, and key look-ups beside a std::unordered_map of the same
// sections and keys. The text is generated.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileReader.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "bench/BenchRatio.h"
#include "tests/support/TempDir.h"

namespace {

using namespace PelvorBench;

constexpr int kSections = 6800;
constexpr int kKeysPerSection = 27;
constexpr int kQueries = 20000;

// The framework opens files relative to its data roots: the file is read from the working folder.
struct IniInput {
    TempDir m_kDir{true};
    std::string m_kPath;
    std::string m_kText;
    std::vector<std::pair<std::string, std::string>> m_kQueries;
};

std::string SectionName(int s) { return std::string("Vehicle_").append(std::to_string(s)).append("_Setup"); }
std::string KeyName(int k) { return std::string("Parameter").append(std::to_string(k)).append(k % 3 ? "Max" : "Scale"); }

const IniInput& Input() {
    static std::unique_ptr<IniInput> input;
    if (input) return *input;
    input = std::make_unique<IniInput>();
    Lcg random(104);
    std::string& text = input->m_kText;
    text = "// generated tuning table\r\n";
    for (int s = 0; s < kSections; ++s) {
        text.append("\r\n[").append(SectionName(s)).append("]\r\n");
        if (s % 10 == 0) text += "// tuned by hand\r\n";
        for (int k = 0; k < kKeysPerSection; ++k) {
            text.append(KeyName(k)).append(" = ").append(std::to_string(random.Below(100000)));
            if (k % 4 == 0) {
                text.append(".").append(std::to_string(random.Below(1000)));
                text.append(", ").append(std::to_string(random.Below(50)));
            }
            text.append("\r\n");
        }
    }
    input->m_kPath = "table.ini";
    WriteWholeFile(input->m_kDir / input->m_kPath, text);
    for (int q = 0; q < kQueries; ++q) {
        input->m_kQueries.emplace_back(SectionName(static_cast<int>(random.Below(kSections))),
                                       KeyName(static_cast<int>(random.Below(kKeysPerSection))));
    }
    return *input;
}

CVeskRCPtr<CVeskIniFile> OpenIni(const std::string& path) {
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFile(VeskString(path.c_str())));
    CVeskIniFileReader reader{VeskString(path.c_str())};
    file->Parse(reader);
    return file;
}

// Both sides are timed up to the text in memory; freeing it afterwards is not part of the row.
void BM_IniOpenAndParse(benchmark::State& state) {
    const IniInput& input = Input();
    RunAgainstMeasured(
        state, Ratio::Speed,
        [&] {
            CVeskRCPtr<CVeskIniFile> file;
            const double seconds = Seconds([&] { file = OpenIni(input.m_kPath); });
            if (file->GetSectionCount() != kSections) state.SkipWithError("wrong section count");
            return seconds;
        },
        [&] {
            std::string bytes;
            const double seconds = Seconds([&] {
                const int fd = open(input.m_kPath.c_str(), O_RDONLY);
                bytes.resize(input.m_kText.size());
                const ssize_t n = fd >= 0 ? read(fd, bytes.data(), bytes.size()) : -1;
                if (fd >= 0) close(fd);
                if (n != static_cast<ssize_t>(bytes.size())) state.SkipWithError("short read");
                benchmark::DoNotOptimize(bytes.data());
            });
            return seconds;
        });
    state.counters["file_MB"] = static_cast<double>(input.m_kText.size()) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.m_kText.size()));
}
BENCHMARK(BM_IniOpenAndParse)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IniKeyLookup(benchmark::State& state) {
    const IniInput& input = Input();
    CVeskRCPtr<CVeskIniFile> file = OpenIni(input.m_kPath);
    // The same sections and keys with their value texts, spelled as the file spells them.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> map;
    for (int s = 0; s < file->GetSectionCount(); ++s) {
        const CVeskIniSection* section = file->GetSection(s);
        auto& keys = map[section->GetName().GetText()];
        for (int e = 0; e < section->GetEntryCount(); ++e) {
            const std::string entry = section->GetEntry(e)->GetText();
            const size_t eq = entry.find('=');
            keys.emplace(entry.substr(0, eq), entry.substr(eq + 1));
        }
    }
    long long iniSum = 0, mapSum = 0;
    RunAgainst(
        state, Ratio::Time,
        [&] {
            for (const auto& [section, key] : input.m_kQueries) iniSum += file->GetInt(section.c_str(), key.c_str(), -1);
        },
        [&] {
            for (const auto& [section, key] : input.m_kQueries) {
                const auto s = map.find(section);
                const auto k = s == map.end() ? decltype(s->second.end())() : s->second.find(key);
                mapSum += (s != map.end() && k != s->second.end()) ? atoi(k->second.c_str()) : -1;
            }
        });
    if (iniSum != mapSum) state.SkipWithError("the INI file and the map disagree");
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_IniKeyLookup)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
